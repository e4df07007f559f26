// The general colour chooser of the colour buttons: the system's colour
// dialog with the 16 custom colours kept in custcolors.dat.
#pragma once

#include "platform/colour_ref.h"

class QWidget;

// What the top byte (the palette flag) of a chosen colour becomes.
enum class ChosenColourFlag {
    kPalette,        // always the palette-relative flag
    kKeepStarting,   // the flag byte of the colour the chooser started from
};

// Runs the colour chooser (through RunModalDialog, so tests script it) over
// owner (may be null), starting at *colour, with the custom colours of
// custcolors.dat when the file can be read. On OK *colour receives the chosen
// colour with its flag byte as flag says, and, when saveCustomColours,
// custcolors.dat is written with the chooser's 16 custom colours (palette
// flag set; silently skipped when it cannot be written); on Cancel nothing
// changes. Returns 1 on OK, 0 on Cancel.
int ChooseColourFor(QWidget* owner, COLORREF* colour, ChosenColourFlag flag, bool saveCustomColours);

// The chooser of the colour buttons: no owner, the palette flag set, the
// custom colours saved.
int ChooseColour(COLORREF* colour);
// The same; saveCustomColours false leaves custcolors.dat alone (the USNO
// star colour button reads the file but does not write it).
int ChooseColourWith(COLORREF* colour, bool saveCustomColours);
// The chooser of the settings dialogs' colour buttons: over owner, the chosen
// colour keeps the flag byte of the one it replaces, the custom colours saved.
int ChooseColour(QWidget* owner, COLORREF* colour);
