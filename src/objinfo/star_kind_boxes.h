// Box texts of the double-star, variable-star and USNO-A2.0 kinds: the
// pickers copy the picked record here and call the writer, which rewrites
// the kind's box file and returns its line count (0 when the file cannot be
// written). Every box ends with the four horizon lines (box_text.h). The
// double, GCVS and NSV writers also prepare the lines Add to Observing List
// appends (g_doubleStarListExtraLine and g_doubleStarListLine,
// g_variableListLine, g_nsvListLine in objinfo_globals.h).
#pragma once

#include <cstdint>

#include "stars/double_star_files.h"
#include "stars/variable_star_files.h"

// The records the double, GCVS and NSV pickers read back from their files.
extern WdsRecord g_wdsRecord;
extern GcvsRecord g_gcvsRecord;
extern NsvRecord g_nsvRecord;

// "wdsbox.txt" from g_wdsRecord (15 lines). The argument is not used.
[[nodiscard]] int32_t WriteWdsBox(int32_t unused);
// kind 3: "gcvsbox.txt" from g_gcvsRecord (14 lines; the epoch and period of
// g_gcvsRecord are left squeezed, blanks last); kind 4: "nsvbox.txt" from
// g_nsvRecord (12 lines).
[[nodiscard]] int32_t WriteVariableStarBox(int32_t unused, int32_t kind);
// "a2box.txt" from the g_usnoList entry g_pickedA2StarIndex (9 lines); 0 when
// no entry is picked.
[[nodiscard]] int32_t WriteA2Box(int32_t unused);
