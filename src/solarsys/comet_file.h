// comet.txt, the comet table and the comet trail.
//
// comet.txt (program folder, Windows-1252 text, CRLF written, LF or CRLF
// read): one comet per line, the line number from 0 is the comet's index.
// Columns from 0:
//
//   columns   width  field                                 read as
//   0-29      30     name                                  text, trailing non-printing removed
//   30-41     12     provisional designation               text, trailing non-printing removed
//   42-45     4      perihelion year (1800 to 2300)        int16, left-aligned
//   47-48     2      perihelion month (1-12)               int16
//   50-57     8      perihelion day with fraction (0-32)   float
//   59-69     11     perihelion distance q, au (>= 0)      double
//   71-80     10     eccentricity e (0 to 3)               double
//   82-92     11     argument of perihelion, degrees       double, 0-360
//   94-104    11     longitude of the ascending node, deg  double, 0-360
//   106-116   11     inclination, degrees                  double, 0-180
//   118-123   6      magnitude parameter G                 float; blank (118-122) unknown
//   125       1      "X": the comet is not active          any other: active
//   126-130   5      magnitude parameter K                 float; blank unknown
//   132-138   7      equinox of the angles, years          float, 1800-2100
//   140-      rest   remarks                               not read
//
// Every other column is blank; numbers end in the last column of their field
// except the year. The computation reads the file once; a line that fails a
// check, or whose orbit cannot be solved, keeps its table entry marked not
// active and not available (ra -1) and the computation goes on, reporting
// the first failure once.
//
// Globals (user-interface thread): g_cometTable and g_cometNames, one entry
// per line, g_cometCount lines; the animation trail g_cometTrail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solarsys/minor_body.h"

inline constexpr char kCometFileName[] = "comet.txt";
inline constexpr size_t kCometActiveColumn = 125;   // "X": not active
inline constexpr int32_t kCometLineColumns = 140;     // columns before the remarks
inline constexpr int32_t kCometTrailStep = 500;       // entries allocated at a time
inline constexpr int16_t kCometNotPlotted = -999;
inline constexpr int16_t kCometYearMin = 1800;
inline constexpr int16_t kCometYearMax = 2300;

struct CometNameRecord {
    char name[31] = {};          // trimmed, NUL-terminated
    char designation[13] = {};
};

struct CometRecord {
    uint8_t active = 0;          // 1 active, 0 not (also for a comet that could not be computed)
    int16_t index = 0;           // line number
    double jd = 0.0;             // Julian date (UT) of the position
    float ra = -1.0f;            // seconds of time, J2000; negative: not available
    int32_t dec = 0;             // arc seconds, J2000
    float magnitude = kUnknownMagnitude;   // below -99.9 unknown
    uint8_t illuminatedPercent = 0;
    float earthDistance = 0.0f;  // au
    float sunDistance = 0.0f;    // au
    int16_t elongation = -9999;  // 0.1 degree
    int16_t x = kCometNotPlotted;   // plot position of the last comet drawing
    int16_t y = kCometNotPlotted;
};

extern std::vector<CometRecord> g_cometTable;
extern std::vector<CometNameRecord> g_cometNames;
extern int32_t g_cometCount;            // lines of comet.txt at the last computation
extern std::vector<CometRecord> g_cometTrail;   // animation trail; empty with no trail
extern int32_t g_cometTrailCount;
extern int32_t g_cometTrailCapacity;
extern int32_t g_cometTrailLimit;       // comet count x 500 when the trail was made
extern int32_t g_cometTrailFull;
extern int32_t g_cometTrailExists;

enum CometLineStatus : int32_t {
    kCometLineOk = 0,
    kCometLineBad = 1,       // a field failed; the message says which
};

// Parses one line (without its line end). On kCometLineOk fills elements
// (angles reduced to J2000 when the equinox is not 2000) and the trimmed
// name and designation; otherwise *message is the text for the user.
[[nodiscard]] CometLineStatus ParseCometLine(const std::string& line, CometElements* elements,
                                             CometNameRecord* names, const char** message);

enum CometWriteStatus : int32_t {
    kCometWriteOk = 0,
    kCometWriteTooLong = 1,   // a field does not fit its columns
};

// Writes one line of comet.txt (without the line end): name and designation
// (UTF-8 is not converted here: pass Windows-1252 bytes), the perihelion
// date, the angles as given (equinox of the elements), G and K (values
// below -99 written blank), the active mark and the remarks. Numbers are
// written with up to the given decimals, trimmed to fit their fields.
[[nodiscard]] CometWriteStatus FormatCometLine(const CometElements& elements, const char* remarks,
                                               std::string* line);

// Reads every line of comet.txt. False when the file cannot be opened or read.
[[nodiscard]] bool ReadCometFileLines(std::vector<std::string>* lines);

// Rewrites comet.txt whole with lines (each ended by CRLF), through the
// atomic writer: on any failure the old file is untouched. A missing file is
// created in the program folder.
[[nodiscard]] bool WriteCometFileLines(const std::vector<std::string>& lines);

// Sets the activation mark of one line: column 125 "X" (not active) or a
// blank (active); a shorter line is padded with blanks to reach it.
void SetCometLineActive(std::string* line, bool active);

// True when the line's column 125 does not hold "X".
bool CometLineActive(const std::string& line);

// Reads line index (from 0) of comet.txt: 1 when read and every field passed,
// else 0 (a missing file or line says nothing; a bad field notes its message).
[[nodiscard]] int ReadCometElements(int32_t index, char name[31], char designation[13],
                                    CometElements* elements);

// Recomputes every comet for jd (UT; negative: the current Julian date).
// redraw: closes the data boxes and redraws when comets are shown. trail:
// appends the positions to the animation trail (0 frees it). A missing file
// leaves the tables as they were and shows "Error opening file COMET.TXT".
// A line that does not read shows its message once per change of the file:
// recomputing the same lines again (animation, the minute timer) says nothing.
void ComputeCometPositions(double jd, int32_t redraw, int32_t trail);

// The comet's place; warns when the magnitude filter would hide it. 1 when
// the comet exists and has a place, else 0.
[[nodiscard]] int GetCometPosition(int32_t index, float* ra, int32_t* dec);

// Frees the animation trail (empty, counts 0).
void FreeCometTrail();

// Frees the tables and the trail.
void ResetCometState();

// Hooks the comet computation calls upward (closing data boxes and the
// redraw); empty in tests.
struct CometHooksRecord {
    void (*closeInfoWindows)() = nullptr;
    void (*redrawChart)() = nullptr;
};
extern CometHooksRecord g_cometHooks;
