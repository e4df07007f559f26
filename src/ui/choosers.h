// The colour and font choosers of the settings dialogs.
//
// ChooseColour(owner, colour) (settings/choose_colour.h) runs the colour
// button procedure: a non-native colour dialog starting at the current
// colour, with the 16 custom colours of custcolors.dat, which are written
// back only after OK. ChooseChartFont
// lets the user pick one of a device's 25 chart fonts and stores it in the
// device's font file.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"
#include "platform/gdi_types.h"
#include "settings/choose_colour.h"

class QFont;
class QWidget;

// The font record a chosen QFont stands for: weight and italic from the
// font, no underline or strike-out, height minus the pixel size (a point
// size is converted at the screen's logical dots per inch) held to
// kMaxFontRecordSize, the face name cut to 31 bytes.
LogFont LogFontFromChosenFont(const QFont& font, double logicalDpi);

// Lets the user choose font index (0-24) of device (0-2). On OK the record
// is written to the device's font file and replaces the font in use; a new
// font 0 also makes font 15 (font 0 underlined). 1 changed, 0 cancelled or
// out of range.
int32_t ChooseChartFont(QWidget* owner, int32_t index, int32_t device);
