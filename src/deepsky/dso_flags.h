// Visibility flags of the deep-sky tables and single-target mode.
//
// The display settings are folded into per-object bits whenever a setting or
// a table changes, so the plotter and the label pass only test bits:
// UpdateDsoDrawnFlags sets the drawn flag (type byte bit 0) from the type,
// group, magnitude and catalogue filters; UpdateDsoLabelFlags sets identity
// bit 2 from the label options; MarkSingleTargetDso puts bit 5 on the one
// object of Single Target DSO mode. Tables not loaded are skipped.
#pragma once

#include <cstdint>

#include "deepsky/dso_records.h"

// table: 0 primary, 1 auxiliary, 2 MAC, 3 all three (DsoTableSelector);
// index: a record number, or -1 for every record of the tables named.
void UpdateDsoDrawnFlags(int32_t table, int32_t index);
void UpdateDsoLabelFlags(int32_t table, int32_t index);

// The rules for one record, as the updates apply them. table is 0, 1 or 2.
// Types 22 to 31 are never drawn or labelled; a group marker (type 21) is
// drawn while group markers are shown and passes the magnitude test when it
// has no magnitude.
bool DsoPassesDrawnRules(int32_t table, const DsoRecord& record);
bool DsoPassesLabelRules(const DsoRecord& record);

// Clears identity bit 5 in all tables and sets it on the object named by
// GlobalParams.singleTargetDso. Returns 0 when no object is chosen (the
// identity is 1), else 1.
int32_t MarkSingleTargetDso();
