// The small start-up and settings files.
#include "settings/startup_files.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "platform/ui_metrics.h"
#include "settings/ccd_list_file.h"
#include "settings/damaged_file.h"
#include "settings/field_io.h"
#include "settings/init_hooks.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"

namespace {

constexpr int32_t kSmallFileVersion = 500000;
constexpr size_t kMaxDirLine = 259;
constexpr const char* kDataDirsFile = "dirs.txt";
constexpr const char* kDbInitFile = "dbinit.ovp";
constexpr const char* kWindowLayoutFile = "datawins.ovp";
constexpr size_t kWindowLayoutBytes = 324;

// What the list filter dialogs can give: a bright magnitude limit of 0.0 and
// a faint one of 0.1 up to 25.0, in tenths; a lower size limit of 0 and an
// upper one of 0.1 up to 10000; right ascension 0-24h in hundredths of a
// second; declination +-90 degrees in tenths of an arc second; the four
// Ignore flags (the two words after them are always 0); one to six groups.
constexpr int32_t kDbInitMaxMagnitude = 250;
constexpr float kDbInitMinUpperSize = 0.1f;
constexpr float kDbInitMaxSize = 10000.0f;
constexpr int32_t kDbInitFullRa = 8640000;
constexpr int32_t kDbInitPoleDec = 3240000;
constexpr size_t kDbInitIgnoreFlags = 4;
constexpr int kDbInitGroups = 6;

struct DirLine {
    char* setting;
    const char* beforeReading;
    const char* whenMissing;
    int focus;
};

DirLine* DirLines()
{
    static DirLine lines[3] = {
        // A GSC line that is missing names no GSC folder: nothing is asked
        // about a folder the user never gave.
        {g_dirGscData, "LGSC", "", kFocusGscDir},
        {g_starCatalogDir, "STARDATA", "StarData", kFocusStarDir},
        {g_thumbnailsPath, "thumbnails/thumbnails.dat", "images/thumbnails.dat", kFocusThumbnails},
    };
    return lines;
}

void SetPath(char* dst, const std::string& value)
{
    std::memset(dst, 0, kStoredPathLength + 1);
    std::strncpy(dst, value.c_str(), kStoredPathLength);
}

bool FolderUsable(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

// The "drive" of a directory: for an absolute path its first folder must be
// usable; a relative path lies in the program folder, which always is.
bool DriveUsable(const char* dir)
{
    if (dir[0] != '/')
        return true;
    std::string top = "/";
    for (const char* p = dir + 1; *p != '\0' && *p != '/'; ++p)
        top.push_back(*p);
    return FolderUsable(top);
}

bool FilePresent(const std::string& folder, const char* name)
{
    const std::string found = FindFileNoCase(folder, name);
    if (found.empty())
        return false;
    return ProbeFileForReading(found) == FileReadState::kReadable;
}

bool AskUseAnyway(const char* what)
{
    const std::string text = std::string(what) + " data not found on drive specified.\nUse anyway?";
    return ShowMessage(text, kButtonsYesNo, kIconWarning) != kAnswerNo;
}

template <class Io>
void DbInitFields(Io& io)
{
    io.I32(g_dsoListMagMin);
    io.I32(g_dsoListMagMax);
    io.F32(g_dsoListSizeMin);
    io.F32(g_dsoListSizeMax);
    io.I32(g_dsoFilterRaMin);
    io.I32(g_dsoFilterRaMax);
    io.I32(g_dsoListDecMin);
    io.I32(g_dsoListDecMax);
    io.I16(g_dsoListIncludeUnknownMag);
    io.I16(g_dsoListIncludeUnknownSize);
    for (int16_t& v : g_dsoFilterIgnore)
        io.I16(v);
    for (int16_t& v : g_dsoListTypeOn)
        io.I16(v);
    for (int16_t& v : g_dsoListCatalogueOn)
        io.I16(v);
    io.U32(g_dsoGroupListMask);
    for (int16_t& v : g_dsoConstFilter)
        io.I16(v);
}

template <class Io>
void WindowLayoutFields(Io& io)
{
    for (int32_t* w : {&g_starLegendPos.x, &g_starLegendPos.y, &g_dsoLegendPos.x, &g_dsoLegendPos.y,
                       &g_rotateWinPos.x, &g_rotateWinPos.y, &g_rotateWinHeight, &g_rotateWinWidth})
        io.I32(*w);
    for (DataBoxSettings& d : g_dataBoxSettings) {
        io.I32(d.x);
        io.I32(d.y);
        io.I32(d.enabled);
        if constexpr (Io::kReading) {
            if (io.ok() && d.enabled == -1)
                d.enabled = 1;
        }
    }
}

void FitWindowPos(WindowPos& p, int32_t sw, int32_t sh)
{
    if (p.x < 0 || p.x > sw || p.y < 0 || p.y > sh)
        p = WindowPos{};
}

} // namespace

void CheckThumbnails()
{
    g_thumbnailsValid = 0;
    g_thumbnails1000 = 0;
    std::FILE* f = OpenFileForReading(g_thumbnailsPath);
    if (!f)
        return;
    uint8_t head[14];
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    if (!read)
        return;
    const int16_t a = GetI16(head + 2);
    const int16_t b = GetI16(head + 4);
    if ((a == 500 && b == 500) || (a == 1000 && b == 1000))
        g_thumbnailsValid = 1;
    if (a == 1000 && b == 1000)
        g_thumbnails1000 = 1;
}

namespace {

// The path a dirs.txt line holds, in this system's form; false when the line
// cannot be one: too long, holding a control character (a NUL cuts a path
// short, a line of binary bytes is none), or too long once converted.
bool DirLinePath(const std::string& line, std::string* path)
{
    if (line.size() > kMaxDirLine)
        return false;
    for (char c : line) {
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    *path = LocalPathFromStored(PathFromStoredText(line));
    return path->size() <= static_cast<size_t>(kStoredPathLength);
}

}  // namespace

int ReadDataDirs(int* focusControl)
{
    DirLine* lines = DirLines();
    for (int i = 0; i < 3; ++i)
        SetPath(lines[i].setting, lines[i].beforeReading);
    g_gscRegionLayout = 0;
    std::FILE* f = OpenFileForReading(kDataDirsFile);
    if (!f) {
        // Missing: the first start, nothing to say. There but unreadable:
        // named once and left as it is; the paths set above serve this run
        // and WriteDataDirs never replaces it.
        return TellWhenSettingsFileUnreadable(kDataDirsFile, "data folder file") ? 1 : 0;
    }
    // A line longer than any path is passed over past what a path can hold.
    LineReader reader(f, kMaxDirLine + 1);
    int result = 1;
    std::string faults;   // what was wrong, said once for the whole file
    auto fault = [&](int i, const char* what) {
        if (result == 1)
            *focusControl = lines[i].focus;
        result = 0;
        faults += FormatText("%sline %d %s", faults.empty() ? "" : "; ", i + 1, what);
        SetPath(lines[i].setting, lines[i].whenMissing);
    };
    for (int i = 0; i < 3; ++i) {
        std::string line;
        const int64_t lineStart = reader.bytesRead();
        if (!reader.ReadLine(&line)) {
            // Only the missing line takes its fallback; the lines after it
            // keep the values set before reading, so the dialog shows them.
            fault(i, "is missing");
            break;
        }
        // A line that the file's end cuts off before the last line is a
        // path cut short, not a path; the last line may lack its end.
        const bool ended = reader.bytesRead() - lineStart > static_cast<int64_t>(line.size());
        if (!ended && i < 2) {
            fault(i, "is cut short");
            continue;
        }
        std::string path;
        if (!DirLinePath(line, &path)) {
            fault(i, "is not a path");
            continue;
        }
        SetPath(lines[i].setting, path);
    }
    std::fclose(f);
    if (result == 0) {
        (void)ShowMessage("The data folder file dirs.txt is damaged (" + faults +
                              ").\nPlease check the data folders.",
                          kButtonsOk, kIconWarning);
    } else if (!FolderUsable(g_starCatalogDir)) {
        // A path that reads well but leads nowhere usable (a changed byte, a
        // moved folder, a file or a folder without permission in its place):
        // without it no star name or catalogue number is found. Told here,
        // at the start only: the data check also runs at the Directory Paths
        // dialog's OK, which says nothing of it.
        (void)ShowMessage("The star data folder " + PathToCp1252Text(g_starCatalogDir) +
                              " cannot be opened: it is missing, not a folder or not readable.\n"
                              "Please check the data folders.",
                          kButtonsOk, kIconWarning);
    }
    return result;
}

int WriteDataDirs()
{
    if (SettingsFileUnreadable(kDataDirsFile))
        return 0;
    std::vector<uint8_t> bytes;
    for (const char* dir : {g_dirGscData, g_starCatalogDir, g_thumbnailsPath}) {
        bytes.insert(bytes.end(), dir, dir + std::strlen(dir));
        bytes.insert(bytes.end(), kTextLineEnd, kTextLineEnd + 2);
    }
    return WriteFileAtomically(kDataDirsFile, bytes) == kWriteOk ? 1 : 0;
}

namespace {

// The GSC zone files 00.gsc to 71.gsc.
constexpr int kGscZoneFileCount = 72;

// Whether folder holds a readable zone file, its name in any case. One
// listing of the folder, rather than a case-folding lookup per zone name
// (72 listings of a folder without zone files).
bool AnyGscZoneFile(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entry(folder.empty() ? std::string(".") : folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != 6 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
            !std::isdigit(static_cast<unsigned char>(name[1])) ||
            (name[0] - '0') * 10 + (name[1] - '0') >= kGscZoneFileCount || name[2] != '.' ||
            strcasecmp(name.c_str() + 3, "gsc") != 0)
            continue;
        if (ProbeFileForReading(entry->path().string()) == FileReadState::kReadable)
            return true;
    }
    return false;
}

} // namespace

int CheckDataFiles(int* focusControl)
{
    *focusControl = kFocusDsoData;
    g_haveStarDataB = FilePresent(".", "brtstar.bin") ? 1 : 0;
    g_wdsFilePresent = FilePresent(g_starCatalogDir, "wds.bin") ? 1 : 0;
    g_nsvFilePresent = FilePresent(g_starCatalogDir, "nsv.bin") ? 1 : 0;
    g_haveGcvsData = FilePresent(g_starCatalogDir, "gcvs.bin") ? 1 : 0;
    g_gscZoneFilesPresent = AnyGscZoneFile(g_dirGscData) ? 1 : 0;
    g_tychoPosPresent = FilePresent(".", "tycho_pos.bin") ? 1 : 0;
    g_hipparcosFilePresent = FilePresent(".", "hipp_pos.bin") ? 1 : 0;
    const bool dsoPresent = FilePresent(".", "dsodata.bin");
    CheckThumbnails();
    if (!g_thumbnailsValid && g_initHooks.enableMenuItem)
        g_initHooks.enableMenuItem(kCmdAutoThumbnails, 0);

    const struct {
        const char* dir;
        int focus;
    } drives[2] = {{g_dirGscData, kFocusGscDir}, {g_starCatalogDir, kFocusStarDir}};
    for (const auto& d : drives) {
        if (!DriveUsable(d.dir)) {
            char text[96];
            std::snprintf(text, sizeof text, "Drive %c is invalid.\nSpecify a different drive.", d.dir[0]);
            (void)ShowMessage(text, kButtonsOk, kIconWarning);
            *focusControl = d.focus;
            return 0;
        }
    }
    if (!g_tychoPosPresent && !g_hipparcosFilePresent) {
        *focusControl = kFocusStarDir;
        if (!AskUseAnyway("Star"))
            return 0;
    }
    if (!dsoPresent) {
        *focusControl = kFocusDsoData;
        if (!AskUseAnyway("DSO"))
            return 0;
    }
    // No GSC folder given (an empty line): nothing to ask about.
    if (g_dirGscData[0] != '\0' && !FolderUsable(g_dirGscData)) {
        *focusControl = kFocusGscDir;
        if (!AskUseAnyway("GSC"))
            return 0;
    }
    return 1;
}

namespace {

bool DbInitValuesSound()
{
    auto flags = [](const int16_t* v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (v[i] != 0 && v[i] != 1)
                return false;
        return true;
    };
    auto within = [](auto v, auto low, auto high) { return v >= low && v <= high; };
    auto size = [](float v, float low) { return std::isfinite(v) && v >= low && v <= kDbInitMaxSize; };
    bool unusedIgnoreWordsClear = true;
    for (size_t i = kDbInitIgnoreFlags; i < std::size(g_dsoFilterIgnore); ++i)
        unusedIgnoreWordsClear = unusedIgnoreWordsClear && g_dsoFilterIgnore[i] == 0;
    return within(g_dsoListMagMin, 0, kDbInitMaxMagnitude) && within(g_dsoListMagMax, 1, kDbInitMaxMagnitude) &&
           size(g_dsoListSizeMin, 0.0f) && size(g_dsoListSizeMax, kDbInitMinUpperSize) &&
           within(g_dsoFilterRaMin, 0, kDbInitFullRa) && within(g_dsoFilterRaMax, 0, kDbInitFullRa) &&
           within(g_dsoListDecMin, -kDbInitPoleDec, kDbInitPoleDec) &&
           within(g_dsoListDecMax, -kDbInitPoleDec, kDbInitPoleDec) && flags(&g_dsoListIncludeUnknownMag, 1) &&
           flags(&g_dsoListIncludeUnknownSize, 1) && flags(g_dsoFilterIgnore, kDbInitIgnoreFlags) &&
           unusedIgnoreWordsClear && flags(g_dsoListTypeOn, std::size(g_dsoListTypeOn)) &&
           flags(g_dsoListCatalogueOn, std::size(g_dsoListCatalogueOn)) &&
           within(g_dsoGroupListMask, 1u, (1u << kDbInitGroups) - 1) &&
           flags(g_dsoConstFilter, std::size(g_dsoConstFilter));
}

}  // namespace

DbInitResult ReadDbInit()
{
    if (TellWhenSettingsFileUnreadable(kDbInitFile, "database filter file"))
        return kDbInitUnreadable;
    std::vector<uint8_t> bytes;
    bool longer = false;
    FieldWriter full;
    full.FixedI32(kSmallFileVersion);
    DbInitFields(full);
    if (!ReadFileAtMost(kDbInitFile, full.bytes().size(), &bytes, &longer))
        return kDbInitMissing;
    // A file of another length or version, or holding a value no filter
    // dialog gives, is damaged: none of it is loaded, so the settings stay
    // whole (the defaults at start-up) rather than half the file's.
    if (bytes.size() < full.bytes().size() || longer)
        return kDbInitShort;
    FieldReader r(bytes.data(), bytes.size());
    int32_t version = 0;
    r.I32(version);
    if (!r.ok() || version != kSmallFileVersion)
        return kDbInitShort;
    // The settings in force are kept to go back to when the file's values
    // turn out unsound.
    FieldWriter before;
    DbInitFields(before);
    DbInitFields(r);
    if (!r.ok() || !DbInitValuesSound()) {
        FieldReader back(before.bytes().data(), before.bytes().size());
        DbInitFields(back);
        return kDbInitShort;
    }
    g_dsoListCatalogueFilterActive = 0;
    for (int i = 0; i < 157; ++i)
        if (i != 93 && g_dsoListCatalogueOn[i] == 0)
            g_dsoListCatalogueFilterActive = 1;
    return kDbInitOk;
}

DbInitResult WriteDbInitDefaults()
{
    // A file that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(kDbInitFile))
        return kDbInitUnreadable;
    FieldWriter w;
    w.FixedI32(kSmallFileVersion);
    DbInitFields(w);
    switch (WriteFileAtomically(kDbInitFile, w.bytes())) {
    case kWriteOk:
        return kDbInitOk;
    case kWriteCannotCreate:
        return kDbInitMissing;
    default:
        return kDbInitShort;
    }
}

int ReadDataWindowLayout()
{
    if (TellWhenSettingsFileUnreadable(kWindowLayoutFile, "window layout file"))
        return 0;
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (!ReadFileAtMost(kWindowLayoutFile, kWindowLayoutBytes, &bytes, &longer) || longer)
        return 0;
    FieldReader r(bytes.data(), bytes.size());
    int32_t version = 0;
    r.I32(version);
    if (!r.ok() || version != kSmallFileVersion)
        return 0;
    WindowLayoutFields(r);
    if (!r.ok())
        return 0;
    const int32_t sw = UiMetrics.screenWidth;
    const int32_t sh = UiMetrics.screenHeight;
    FitWindowPos(g_starLegendPos, sw, sh);
    FitWindowPos(g_dsoLegendPos, sw, sh);
    for (DataBoxSettings& d : g_dataBoxSettings) {
        if (d.x < 0 || d.x > sw || d.y < 0 || d.y > sh) {
            d.x = -1;
            d.y = -1;
        }
    }
    if (g_rotateWinPos.x < 0 || int64_t{g_rotateWinPos.x} + g_rotateWinWidth > sw ||
        g_rotateWinPos.y < 0 || int64_t{g_rotateWinPos.y} + g_rotateWinHeight > sh) {
        g_rotateWinPos = WindowPos{};
        g_rotateWinHeight = -1;
        g_rotateWinWidth = -1;
    }
    return 1;
}

int WriteDataWindowLayout()
{
    if (SettingsFileUnreadable(kWindowLayoutFile))
        return 0;
    FieldWriter w;
    g_fileVersion = kSmallFileVersion;
    w.I32(g_fileVersion);
    WindowLayoutFields(w);
    w.FixedI32Run(-1, 48);
    return WriteFileAtomically(kWindowLayoutFile, w.bytes()) == kWriteOk ? 1 : 0;
}

void ReadCcdListAtStartup()
{
    g_ccdDescription[0] = '\0';
    g_ccdUnits = 0;
    g_ccdSelectedFrame = 0;
    g_ccdValueB = 0.272f;
    g_ccdChipHalfHeight = 0.181f;
    g_ccdGuiderHalfWidth = g_ccdGuideA = g_ccdValueC = -1.0f;
    g_ccdShowGuiderChip = 0;
    g_ccdShowGuiderAnnulus = 0;
    g_ccdGuiderPosition = 2;

    // A list that is there but cannot be read is named once; it reads as
    // none, and WriteCcdList leaves it as it is: the default list serves
    // this run.
    (void)TellWhenSettingsFileUnreadable("ccd.lis", "CCD frame list");
    CcdListRecord list;
    int frames = 0;
    const CcdListResult result = ReadCcdList("ccd.lis", &list, &frames);
    // A missing, foreign or damaged file (a selection or unit outside the
    // list, or no whole record for the selected frame) is replaced.
    if ((result != kCcdListOk && result != kCcdListShort) || frames <= list.selectedFrame) {
        WriteDefaultCcdList();
        return;
    }
    ApplyCcdList(list);
}

void WriteDefaultCcdList()
{
    const CcdListRecord list = DefaultCcdList();
    (void)WriteCcdList("ccd.lis", list);
    // The defaults are in force, as after reading the file.
    ApplyCcdList(list);
}

namespace {

std::string CountOfLines(int64_t n)
{
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

}  // namespace

CometTidyResult TidyCometFile()
{
    // There but unreadable (a folder or pipe in its place too): named once
    // and left as it is.
    if (TellWhenSettingsFileUnreadable(kCometTidyFile, "comet file"))
        return kCometTidyUnreadable;
    std::FILE* f = OpenFileForReading(kCometTidyFile);
    if (!f)
        return kCometTidyNoFile;
    LineReader reader(f, kCometTidyMaxLineBytes);
    std::vector<uint8_t> kept;
    std::string line;
    int64_t dropped = 0;
    int64_t cut = 0;
    constexpr size_t kShortestKept = 118;   // characters with the line end
    while (reader.ReadLine(&line)) {
        if (line.size() + 1 >= kShortestKept) {
            cut += reader.lastLineCut() ? 1 : 0;
            kept.insert(kept.end(), line.begin(), line.end());
            kept.insert(kept.end(), kTextLineEnd, kTextLineEnd + 2);
        } else {
            ++dropped;
        }
    }
    const bool readError = reader.error();
    std::fclose(f);
    if (readError)
        return kCometTidyFailed;
    // A file of whole comet lines is left as it is.
    if (dropped == 0 && cut == 0)
        return kCometTidyDone;
    std::string what;
    if (dropped > 0)
        what = CountOfLines(dropped) + " shorter than a comet record " + (dropped == 1 ? "was" : "were") + " removed";
    if (cut > 0)
        what += (what.empty() ? "" : " and ") + CountOfLines(cut) + " longer than " +
                std::to_string(kCometTidyMaxLineBytes) + " characters " + (cut == 1 ? "was" : "were") + " cut";
    const std::string head = std::string(kCometTidyFile) + ": " + what + ", but ";
    // The tidied file is finished beside comet.txt while the old one is
    // still in place (it takes the old one's permissions); only then is the
    // old one kept aside and the new one renamed into its place.
    AtomicFileWriter writer(kCometTidyFile);
    std::FILE* out = writer.Open();
    const bool finished = out != nullptr &&
                          (kept.empty() || std::fwrite(kept.data(), 1, kept.size(), out) == kept.size()) &&
                          writer.Finish() == kWriteOk;
    if (!finished) {
        (void)ShowMessage(head + "the tidied file could not be written; the old file was left as it is.",
                          kButtonsOk, kIconWarning);
        return kCometTidyFailed;
    }
    const std::string keptAs = KeepDamagedFile(kCometTidyFile);
    if (keptAs.empty()) {
        (void)ShowMessage(head + "the old file could not be kept; it was left as it is.", kButtonsOk, kIconWarning);
        return kCometTidyFailed;
    }
    if (writer.Commit() != kWriteOk) {
        // The old file goes back under its own name.
        const bool back = ReplaceFileByRename(keptAs, kCometTidyFile);
        (void)ShowMessage(head + "the tidied file could not be put in its place; " +
                              (back ? std::string("the old file was left as it is.")
                                    : "the old file is kept as " + keptAs + "."),
                          kButtonsOk, kIconWarning);
        return kCometTidyFailed;
    }
    (void)ShowMessage(std::string(kCometTidyFile) + ": " + what + "; the old file was kept as " + keptAs + ".",
                      kButtonsOk, kIconWarning);
    return kCometTidyDone;
}
