// The star data box, starbox.txt: the GSC star of the plotted list (GSC
// mode) and the catalogue star the picker found (Tycho, Hipparcos or
// Tycho-2), each from its files, then the horizon lines. Also prepares the
// star's observing-list lines (g_singleStarListExtraLine, g_singleStarListLine).
//
// Reads g_pickedStarIndex, g_catalogStarPicked and kind 1's selectionA
// (source) and selectionB (record number); the position files, tycho_data.bin
// or hipp_data.bin, tycho_ids.bin or hipp_ids.bin, fbdbox.bin and spect.lis.
// Missing or short files give the lines' fallback forms.
#pragma once

#include <cstdint>

// reset: 0 for every caller (the list lines start empty). Returns the lines
// written, 0 when starbox.txt cannot be written.
int32_t WriteStarBox(int32_t reset);
