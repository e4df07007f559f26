// The double-star and variable-star files of the data builder.
//
// target     writes                                     from (stellarium-data stars/default)
// doubles    STARDATA/wds.bin, STARDATA/wds.idx,        wds_hip_part.dat (one measure per Hipparcos
//            STARDATA/ads.idx, wdscat.lis               primary: year, angle, separation) joined by HIP
//                                                       to the Hipparcos places (d3-celestial) and to
//                                                       the discoverer designations of extra_name.fab;
//                                                       the companion's magnitude from the star of
//                                                       tycho_pos.bin or tycho2_pos.bin standing where
//                                                       the measure points (double_companions.h)
// variables  STARDATA/gcvs.bin, STARDATA/gcvs.idx       gcvs_hip_part.dat (the GCVS variables that are
//                                                       Hipparcos stars), at the Hipparcos places
//
// What these public sources lack: the WDS rows carry no components, first
// measures, magnitudes of the companion or ADS numbers (ads.idx holds -1 for
// every ADS number); a companion the star files do not hold (a pair closer
// than they resolve, or one too faint) keeps an unknown magnitude; the GCVS part covers only Hipparcos stars; there is no
// public NSV file, so no nsv.bin is written. A user who has the full
// catalogues in these formats puts them in the star catalogue folder.
//
// Designations: extra_name.fab gives each star one or more designations
// "CODE_NUMBER" (or "SYMBOL_NUMBER", "H_5_79"). A Greek symbol becomes its
// discoverer code by DiscovererCodeOfSymbol; the index key is made as the
// lookup makes it from typed text (blanks dropped, upper case, the first three
// characters before the first digit, the digits as the number), so "H 5 79"
// is code H, number 579, and ΣI 1 (STFA) is STF 1. The record shows one
// designation chosen by DesignationRank; wds.idx points every designation of
// the star at the record. A key already taken by another star keeps the
// first; the build message counts and names those collisions.
#pragma once

#include "builder.h"

#include <cstdint>
#include <string>

// The WDS discoverer code of a Greek symbol prefix as the source writes it
// (UTF-8): Σ STF, ΣI STFA, ΟΣ STT, ΟΣΣ STTA, β BU, Δ DUN, φ FIN, λ SEE; an
// ASCII code is returned upper-cased; any other text (the source's Lβ and βG,
// whose catalogues are not known here) gives "": such a designation is not
// indexed, and a record with no other keeps a blank designation.
std::string DiscovererCodeOfSymbol(const std::string& utf8);

// Preference of a full discoverer code for the designation a record shows,
// lowest first: STF, STT, BU, H, HJ, then the other codes of at most three
// letters, then the longer codes (whose three-letter cut may be shared).
int32_t DesignationRank(const std::string& code);

// The GCVS abbreviation of a Greek letter (UTF-8, "α" alf ... "ω" ome), with
// the catalogue's full stop after the two-letter ones ("mu.", "nu.", "pi."),
// so that nu Pav ("NU." in gcvs.idx) and NU Pav ("NU") stay two keys; ""
// for any other text.
std::string GcvsGreekAbbreviation(const std::string& utf8);

BuildStatus BuildDoubleStarFiles(const BuildContext& ctx, std::string* message);
BuildStatus BuildVariableStarFiles(const BuildContext& ctx, std::string* message);
