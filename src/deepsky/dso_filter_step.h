// The toolbar's steps of the deep-sky faint limit.
//
// A step always works on the stored limit: it sets "Show Full Database"
// (ViewParams.dsoFilterMode 1) and moves ViewParams.dsoFilterHigh by the
// step, held to 0..25.0. Nothing else changes, and nothing is remembered:
// the mode is kept with the settings part of a view file and the limit with
// its view part, so a step that depended on anything else (the field's
// automatic limit, settings to be given back later) could not be carried
// across a saving exit. The Auto switch only changes the mode back. Auto
// Filter mode applies the stored limit too (its field classes and the
// stored limit both decide), so after steps it shows the same chart as
// before as long as the stored limit is not brighter than the objects it
// showed: Decrease steps past an object's magnitude hide that object in
// Auto Filter mode as well.
#pragma once

#include <cstdint>

// Bounds of ViewParams.dsoFilterHigh that the steps keep (tenths).
inline constexpr int32_t kDsoStepFaintFloor = 0;
inline constexpr int32_t kDsoStepFaintCeiling = 250;

// One step of the faint limit by change tenths (the toolbar's Increase and
// Decrease, ViewParams.dsoMagStep or its negative): ViewParams.dsoFilterMode
// becomes 1 and ViewParams.dsoFilterHigh plus the change, held to
// kDsoStepFaintFloor..kDsoStepFaintCeiling, the new limit. The
// unknown-magnitude flags are left as they are. Recomputes the drawn flags
// of all tables.
void StepDsoFaintLimit(int32_t change);
