// The general colour chooser of the colour buttons: the system's colour
// dialog with the 16 custom colours kept in custcolors.dat.
#pragma once

#include "platform/colour_ref.h"

// Runs the colour chooser (through RunModalDialog, so tests script it)
// starting at *colour, with the custom colours of custcolors.dat when the file
// can be read. On OK *colour receives the chosen colour (palette-relative
// flag kept) and custcolors.dat is written with the chooser's 16 custom
// colours (silently skipped when it cannot be written); on Cancel nothing
// changes. Returns 1 on OK, 0 on Cancel.
int ChooseColour(COLORREF* colour);
// The same; saveCustomColours false leaves custcolors.dat alone (the USNO
// star colour button reads the file but does not write it).
int ChooseColourWith(COLORREF* colour, bool saveCustomColours);
