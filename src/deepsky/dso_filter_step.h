// The toolbar's steps of the deep-sky faint limit, and what they do on the
// way out of Auto Filter mode and back.
//
// In Auto Filter mode the field decides: an object shows while its display
// class (identity bits 10-13) is at least g_fieldSizeClass, and the data
// builder gives an object with a magnitude the class of the faintest
// magnitude it reaches (kDsoClassFaintestMag). A step leaves Auto Filter mode
// for "Show Full Database", where only the magnitude window and the
// unknown-magnitude flags decide, so the step starts from the limit the
// automatic mode had for the field and carries over what it hid among the
// objects without a magnitude. The Auto switch puts back the settings the
// steps replaced.
#pragma once

#include <cstdint>

// The faintest magnitude (tenths) of the objects that display classes 8 down
// to 2 take by their magnitude; fainter ones take class 1. The data builder
// assigns the classes by this table.
inline constexpr int32_t kDsoClassFaintestMag[] = {50, 70, 85, 95, 110, 125, 135};

// Bounds of ViewParams.dsoFilterHigh that the steps keep (tenths).
inline constexpr int32_t kDsoStepFaintFloor = 0;
inline constexpr int32_t kDsoStepFaintCeiling = 250;

// The faint limit (tenths) that Auto Filter mode shows for a field of
// display class fieldSizeClass (1-8, g_fieldSizeClass): the faintest
// magnitude of the classes it shows, kDsoStepFaintCeiling for class 1 and
// below. The stored faint limit, which Auto Filter mode applies as well,
// is not taken into account here.
[[nodiscard]] int32_t DsoAutoFilterFaintLimit(int32_t fieldSizeClass);

// The faint limit in use for the current chart: in Auto Filter mode
// (ViewParams.dsoFilterMode 0) the smaller of ViewParams.dsoFilterHigh and
// DsoAutoFilterFaintLimit(g_fieldSizeClass); else ViewParams.dsoFilterHigh.
[[nodiscard]] int32_t DsoFaintLimitInUse();

// One step of the faint limit by change tenths (the toolbar's Increase and
// Decrease, ViewParams.dsoMagStep or its negative): the limit in use plus
// the change, held to kDsoStepFaintFloor..kDsoStepFaintCeiling, becomes
// ViewParams.dsoFilterHigh and the mode becomes 1 ("Show Full Database").
// Leaving Auto Filter mode it also clears the unknown-magnitude flag of each
// type of which Auto Filter mode hides an object without magnitude at this
// field (in any loaded table, among the objects the other filters pass), and
// remembers the faint limit and flags it replaced. Recomputes the drawn
// flags of all tables.
void StepDsoFaintLimit(int32_t change);

// Called as Auto Filter mode is chosen again (before the mode changes): when
// the faint limit and the unknown-magnitude flags are still those the steps
// left, the values the first step replaced are put back. A view loaded or a
// filter set in the dialog since then is kept as it is. The caller sets the
// mode and recomputes the drawn flags.
void RestoreDsoSettingsForAutoFilter();

// Forgets the remembered settings (start-up and tests).
void ResetDsoFilterStep();
