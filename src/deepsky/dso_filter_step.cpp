// Steps of the deep-sky faint limit out of Auto Filter mode and back.
#include "deepsky/dso_filter_step.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "deepsky/dso_flags.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_settings.h"
#include "deepsky/dso_tables.h"
#include "settings/chart_state.h"

namespace {

constexpr int32_t kAutoFilterMode = 0;    // ViewParams.dsoFilterMode "Auto Filter"
constexpr int32_t kFullDatabaseMode = 1;  // "Show Full Database"
constexpr int32_t kUnknownMagTypes = kDsoGroupMarker;   // the flags of types 0-20

using UnknownMagFlags = int32_t[kUnknownMagTypes];

// What the first step out of Auto Filter mode replaced, and what the steps
// left, so that Auto Filter mode can be given back its own settings.
struct StepMemory {
    bool held = false;
    int32_t faintBefore = 0;
    UnknownMagFlags unknownBefore = {};
    int32_t faintLeft = 0;
    UnknownMagFlags unknownLeft = {};
};
StepMemory g_stepMemory;

int32_t* UnknownMagFlagsInUse() { return ViewParams.dsoTypeShown; }

// True when Auto Filter mode at the current field hides the object by its
// display class alone: the class is shown in the other modes but is below
// the field's class. Auxiliary objects follow the field only in their
// "Filter using Primary mode" setting, as the plotter has it.
bool HiddenByFieldClass(int32_t table, const DsoRecord& r)
{
    if (table == kTableAuxiliary && ViewParams.auxDsoMode != 1)
        return false;
    const int32_t displayClass = DsoDisplayClassOf(r.identity);
    return displayClass != 0 && displayClass < g_fieldSizeClass;
}

// Clears hidden[type] for each type of which an object without magnitude is
// drawn by the flags in use but hidden by Auto Filter mode at this field.
// Bright nebulae of the auxiliary and MAC tables are drawn whatever their
// magnitude, so the flags do not reach them.
void NoteHiddenUnknownMagnitudes(int32_t table, const DsoRecord& r, bool* hidden)
{
    if (r.magnitude != 0)
        return;
    const int32_t type = DsoTypeOf(r.typeByte);
    if (type < 0 || type >= kUnknownMagTypes || hidden[type])
        return;
    if (table != kTablePrimary && type == kDsoBrightNebula)
        return;
    if (DsoShowUnknownMag(type) != 0 && DsoPassesDrawnRules(table, r) && HiddenByFieldClass(table, r))
        hidden[type] = true;
}

// Per type 0-20, whether Auto Filter mode hides any object of the type
// without magnitude at the current field among the loaded tables.
void FindHiddenUnknownMagnitudes(bool* hidden)
{
    for (int32_t i = 0; g_dsoTable && i < g_dsoCount; ++i)
        NoteHiddenUnknownMagnitudes(kTablePrimary, g_dsoTable[i], hidden);
    for (int32_t i = 0; g_macTable && i < g_macCount; ++i)
        NoteHiddenUnknownMagnitudes(kTableMac, g_macTable[i], hidden);
    for (int32_t i = 0; g_auxDsoTable && i < g_auxDsoCount; ++i)
        NoteHiddenUnknownMagnitudes(kTableAuxiliary, g_auxDsoTable[i].base, hidden);
}

bool SameFlags(const int32_t* a, const int32_t* b)
{
    return std::memcmp(a, b, sizeof(UnknownMagFlags)) == 0;
}

// True while the faint limit and the flags are those the steps left: no
// view was loaded and no filter was set in the dialog since.
bool StepSettingsInForce()
{
    return g_stepMemory.held && ViewParams.dsoFilterHigh == g_stepMemory.faintLeft &&
           SameFlags(UnknownMagFlagsInUse(), g_stepMemory.unknownLeft);
}

}  // namespace

int32_t DsoAutoFilterFaintLimit(int32_t fieldSizeClass)
{
    const int32_t row = kMaxDisplayClass - fieldSizeClass;   // class 8 is row 0
    if (row < 0)
        return kDsoClassFaintestMag[0];
    if (row >= static_cast<int32_t>(std::size(kDsoClassFaintestMag)))
        return kDsoStepFaintCeiling;
    return kDsoClassFaintestMag[row];
}

int32_t DsoFaintLimitInUse()
{
    if (ViewParams.dsoFilterMode != kAutoFilterMode)
        return ViewParams.dsoFilterHigh;
    return std::min(ViewParams.dsoFilterHigh, DsoAutoFilterFaintLimit(g_fieldSizeClass));
}

void StepDsoFaintLimit(int32_t change)
{
    const int32_t from = DsoFaintLimitInUse();
    int32_t* unknown = UnknownMagFlagsInUse();
    if (!StepSettingsInForce())
        g_stepMemory = StepMemory{};
    if (ViewParams.dsoFilterMode == kAutoFilterMode) {
        // Without this the full database would show every object without a
        // magnitude that the field's classes kept off the chart: on a wide
        // chart thousands of nebulae, none of which the automatic mode drew.
        g_stepMemory.held = true;
        g_stepMemory.faintBefore = ViewParams.dsoFilterHigh;
        std::memcpy(g_stepMemory.unknownBefore, unknown, sizeof(UnknownMagFlags));
        bool hidden[kUnknownMagTypes] = {};
        FindHiddenUnknownMagnitudes(hidden);
        for (int32_t type = 0; type < kUnknownMagTypes; ++type)
            if (hidden[type])
                unknown[type] = 0;
    }
    ViewParams.dsoFilterMode = kFullDatabaseMode;
    ViewParams.dsoFilterHigh = std::clamp(from + change, kDsoStepFaintFloor, kDsoStepFaintCeiling);
    if (g_stepMemory.held) {
        g_stepMemory.faintLeft = ViewParams.dsoFilterHigh;
        std::memcpy(g_stepMemory.unknownLeft, unknown, sizeof(UnknownMagFlags));
    }
    UpdateDsoDrawnFlags(kTableAll, -1);
}

void RestoreDsoSettingsForAutoFilter()
{
    if (StepSettingsInForce()) {
        ViewParams.dsoFilterHigh = g_stepMemory.faintBefore;
        std::memcpy(UnknownMagFlagsInUse(), g_stepMemory.unknownBefore, sizeof(UnknownMagFlags));
    }
    g_stepMemory = StepMemory{};
}

void ResetDsoFilterStep() { g_stepMemory = StepMemory{}; }
