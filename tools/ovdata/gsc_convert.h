// Converts a copy of the Guide Star Catalog 1.1 / 1.2 region tables into the
// program's GSC zone files (00.gsc to 71.gsc) and gscreg.bin.
//
// Input: the region files found under a folder (any depth), each named by its
// region number ("0001.gsc", "N0000/1234.GSC"), a FITS file whose ASCII table
// extension (XTENSION = 'TABLE') has the columns GSC_ID, RA_DEG, DEC_DEG,
// POS_ERR, MAG, MAG_ERR, MAG_BAND and CLASS (others are ignored).
// Output, into outFolder: the 72 zone files (stars sorted by right ascension,
// zone z holding declinations from 90 - 2.5 z degrees southwards) and
// gscreg.bin (8 bytes a region at 8 (region - 1): int16 lowest and highest
// right ascension in minutes of time, int16 lower and upper declination in
// arc minutes, from the region's stars).
//
// A value that does not fit its record field (star number above 16383,
// position error above 51.1", magnitude outside 0-25.5, magnitude error
// above 1.5, band above 15, class above 7, a region above 16383, a place off
// the sky) refuses the conversion with a message naming file, row and column.
#pragma once

#include <string>

#include "builder.h"

[[nodiscard]] BuildStatus ConvertGscRegions(const std::string& inFolder, const std::string& outFolder,
                                            std::string* message);
