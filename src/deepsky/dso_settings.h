// The deep-sky display settings as the deep-sky database reads them.
//
// The settings records name some fields after their place in the view file
// (docs/ARCHITECTURE.md lists the aliases); the deep-sky code reads them
// through these accessors under the names it uses for them.
#pragma once

#include <cstdint>

#include "settings/global_params.h"
#include "settings/view_params.h"

// The designation display style 1-4 (selects "decode%d.lis").
inline int32_t& DsoDesignationStyle() { return ViewParams.designationListSet; }

// Per object type 0-20: 1 = the type is drawn.
inline int32_t DsoTypeFilter(int32_t type) { return ViewParams.dsoTypeFilter[type]; }
// Per object type 0-20: 1 = objects of the type without a magnitude are drawn.
inline int32_t DsoShowUnknownMag(int32_t type) { return ViewParams.dsoTypeShown[type]; }
// Per object type 0-21: 1 = labelled.
inline int32_t DsoLabelType(int32_t type) { return ViewParams.dsoLabelCatalog[type]; }
// Bit mask of the six groups shown in "Show Group(s) Only".
inline int32_t DsoGroupMask() { return ViewParams.auxDsoFilterMode; }
// Label objects without a magnitude.
inline int32_t DsoLabelUnknownMag() { return ViewParams.dsoLabelAllMags; }
// Label objects without a size.
inline int32_t DsoLabelUnknownSize() { return ViewParams.dsoLabelAllSizes; }
// Label magnitude range, tenths.
inline int32_t DsoLabelBrightMag() { return ViewParams.dsoLabelMagBright; }
inline int32_t DsoLabelFaintMag() { return ViewParams.dsoLabelFaintMag; }
