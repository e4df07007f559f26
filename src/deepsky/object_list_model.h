// The Object List's rules that need no window: reading a line's position,
// where Locate puts the chart centre, how observing-list file lines become
// list lines and how a flag reaches the file, the clipboard text, the pages
// of a printed list and the name rule of a saved observing list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// List modes of the Object List.
enum ObjectListMode : int32_t {
    kListPlottedDsos = 0,
    kListDoubleStars = 2,
    kListVariableStars = 3,
    kListObservingFile = 10,
    kListDatabase = 11,
    kListAuxFiltered = 12,
    kListAuxAll = 13,
    kListGroups = 14,
};

inline constexpr int32_t kListLineMaxChars = 499;       // what a list line may hold
inline constexpr int32_t kObservingListPieceChars = 199; // a longer file line continues on the next list line
inline constexpr int32_t kRaDayHundredths = 8640000;    // 24 h in 0.01 s
inline constexpr int32_t kDecPoleTenths = 3240000;      // 90 degrees in 0.1"

// The six numbers of columns 61-80 ("%d %d %f %d %d %d") and the sign
// character at column 72. False unless all six were read.
struct ListLinePosition {
    int32_t hours = 0;
    int32_t minutes = 0;
    float seconds = 0.0f;
    int32_t degrees = 0;
    int32_t arcMinutes = 0;
    int32_t arcSeconds = 0;
    bool negative = false;   // "-" at column 72
};
[[nodiscard]] bool ParseListLinePosition(const std::string& line, ListLinePosition* position);

// The position of list line index: RA in 0.01 s of time, Dec in 0.1 arc
// second. A line without a position (fewer than six numbers or shorter than
// 81 characters) stands for the line after it; both -1 when neither has one
// or the index is outside the list. The Dec sign comes from column 72, so
// "-00 30 00" is -18000.
void FindListLinePosition(const std::vector<std::string>& lines, int32_t index, int32_t* ra, int32_t* dec);

// The chart centre Locate sets for a found position: RA in whole seconds
// (halves up), Dec in arc seconds truncated toward zero. False (nothing to
// do) for RA outside 0-8640001 or Dec outside +-3240000.
[[nodiscard]] bool ListLocateCentre(int32_t ra, int32_t dec, float* centreRa, int32_t* centreDec);

// The centre a name-list line gives: RA in float seconds, Dec in arc
// seconds. False without six numbers or for a position past the day or a
// pole (RA outside 0-86400.01 s, Dec outside +-324000").
[[nodiscard]] bool NameListCentre(const std::string& line, float* centreRa, int32_t* centreDec);

// Observing-list file lines as the list shows them: each file line becomes
// one list line, or several of at most 199 characters when it is longer.
// origin[i] is the file line list line i came from.
void SplitObservingListLines(const std::vector<std::string>& fileLines, std::vector<std::string>* listLines,
                             std::vector<int32_t>* origin);

// Puts flag ('*' or ' ') in column 0 of line fileLine (0-based; lines end at
// LF) of the file at path, rewriting the file atomically; every other byte
// stays as it was.
enum ObservingFlagStatus : int32_t {
    kFlagWritten = 0,
    kFlagCannotOpen = 1,     // the file could not be read
    kFlagNoSuchLine = 2,     // the file has fewer lines, or the line is empty: nothing written
    kFlagWriteFailed = 3,    // the rewrite failed; the file is unchanged
};
[[nodiscard]] ObservingFlagStatus FlagObservingListFileLine(const std::string& path, int32_t fileLine, char flag);

// True when a line holds only blanks, NULs and line breaks (nothing to flag).
[[nodiscard]] bool IsBlankListLine(const std::string& line);

// The clipboard text of a list: every line followed by CR LF.
std::string ListClipboardText(const std::vector<std::string>& lines);

// Pages of a printed list. Lines per page = page height / line height - 2,
// at least 1 (a line taller than the page, or no height at all, still
// prints one line a page); pages = lines / lines per page, rounded up.
struct ListPrintPlan {
    int32_t linesPerPage = 1;
    int32_t pages = 0;
};
ListPrintPlan PlanListPages(int32_t lineCount, int32_t pageHeight, int32_t lineHeight);

// The order in which pages (0-based) go to the printer: collated copies
// print the whole run once per copy (0 1 0 1), uncollated ones each page
// copies times in a row (0 0 1 1). copies below 1 count as 1.
std::vector<int32_t> ListPrintPageOrder(int32_t pages, int32_t copies, bool collate);

// True when a chosen save name is an observing list: the first four
// characters of its extension, upper-cased, read ".OBS" (.obs, .Obs, .OBSX).
[[nodiscard]] bool IsObservingListName(const std::string& path);

// True for the list modes whose save dialog offers the observing-list filter.
[[nodiscard]] bool ListModeSavesObservingList(int32_t listMode);
