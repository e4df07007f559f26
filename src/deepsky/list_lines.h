// Fixed-column text lines of the object lists: the double-star, GCVS and NSV
// lines of the Object List and of observing-list files, the position field
// every such line ends with, and the one-line summary of a deep-sky object
// that the modification log keeps.
//
// Every line with a position is exactly 81 characters long:
//   column 0       flag column ("*" flagged, blank otherwise)
//   columns 61-80  "%02d %02d %04.1f %c%02d %02d %02d": RA hours, minutes,
//                  seconds with one decimal; Dec sign at column 72, degrees,
//                  arc minutes, arc seconds
// Record text fields are copied byte for byte, except that control bytes and
// NULs become blanks, so a damaged record cannot shorten a line. Numbers
// that do not fit their columns are cut to their width.
//
// The builders are pure: they read only their arguments and write only the
// caller's buffer.
#pragma once

#include <cstdint>

#include "deepsky/dso_records.h"
#include "stars/double_star_files.h"
#include "stars/variable_star_files.h"

inline constexpr int32_t kListLineLength = 81;             // a line with a position
inline constexpr int32_t kListLineBytes = kListLineLength + 1;
inline constexpr int32_t kListPositionColumn = 61;         // columns 61-80
inline constexpr int32_t kListDecSignColumn = 72;
inline constexpr int32_t kListPositionChars = 20;
inline constexpr int32_t kDoubleDesignationLineBytes = 100;
inline constexpr int32_t kDsoSummaryLineBytes = 180;

inline constexpr char kDoubleStarListHeading[] =
    "Desig   Cmpnts  PMag SMag   Sep1  Sep2 PA1 PA2 Yr1  Yr2  Sp      RA        Dec";
inline constexpr char kGcvsListTitle[] = "GCVS Variables";
inline constexpr char kGcvsListHeading[] =
    " Desig       Max    Min   S   Type        Period        M-m      RA       Dec";
inline constexpr char kNsvListTitle[] = "NSV Variables";
inline constexpr char kNsvListHeading[] =
    " Desig                Max      Min    S   Type    Sp             RA        Dec";

// The 20-character position field (and its NUL) of RA (0.01 s of time) and
// Dec (0.1 arc second). Seconds of RA that round to 60.0 carry into the
// minutes and hours (24 h wraps to 0); the Dec is rounded to whole arc
// seconds with carries; the sign is "-" for dec < 0, else "+". Values
// outside 0-8640000 and +-3240000 are held to those limits.
void FormatListPosition(int32_t ra, int32_t dec, char out[kListPositionChars + 1]);

// The double star's Object List line (81 characters).
void FormatDoubleStarListBoxLine(char out[kListLineBytes], const WdsRecord& record);

// The double star's observing-list form: the designation line (ends after
// the components) and the 81-character data line.
void FormatDoubleStarListLine(const WdsRecord& record, char designationLine[kDoubleDesignationLineBytes],
                              char dataLine[kListLineBytes]);

// The GCVS star's Object List line and its observing-list line (81 each).
void FormatVariableStarListBoxLine(char out[kListLineBytes], const GcvsRecord& record);
void FormatVariableStarListLine(const GcvsRecord& record, char out[kListLineBytes]);

// The NSV star's Object List line and its observing-list line (81 each).
void FormatNsvListBoxLine(char out[kListLineBytes], const NsvRecord& record);
void FormatNsvListLine(const NsvRecord& record, char out[kListLineBytes]);

// The summary line of a deep-sky object: type code, magnitude and band,
// size (or the two redshifts of a quasar), position angle, extra value,
// class text, radial velocity, RA, Dec and source name. The number of
// decimals a redshift carries comes from record bytes; it is held to 0-9.
// A type above 21 reads "????"; a source index without a name "Unknown".
// At most kDsoSummaryLineBytes - 1 characters.
void FormatDsoSummaryLine(char out[kDsoSummaryLineBytes], const DsoDetailRecord& detail);
