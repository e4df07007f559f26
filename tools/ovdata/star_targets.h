// The star files of the data builder (sources in star_sources.h):
//
// target     writes                                        from
// hippos     hipp_pos.bin, spect.lis,                      the 118,216 stars of d3-celestial stars.14.json;
//            STARDATA/hipp_data.bin, STARDATA/hipp_ids.bin colour classes from the spectral types of the
//                                                          zone catalogues' Hipparcos records (by HIP),
//                                                          else from B-V; parallaxes from the same records,
//                                                          proper motions from hip_pm.dat, SAO and HD
//                                                          numbers from cross-id.dat
// brtstar    brtstar.bin                                   the 25,113 brightest of those stars
// tychopos   tycho_pos.bin                                 the Hipparcos stars, the non-Hipparcos stars of
//                                                          zone catalogue levels 0-2 and all of level 3
//                                                          (Tycho stars to about V 10.5), colour from B-V
// tycho2pos  STARDATA/tycho2_pos.bin                       the Tycho-2 stars of the astrometry index (VT;
//                                                          no TYC numbers or BT in that source) that have
//                                                          no star of tycho_pos.bin within 3"
// tychoids   STARDATA/tycho_ids.bin                        Hipparcos stars with an SAO or HD number
// starnames  starname.bin, fbdes.bin, fbdesl.bin           proper names (western star_names.fab), Bayer
//                                                          letters and Flamsteed numbers (name.fab);
//                                                          fbdesl.bin keeps the stars with Bayer letters
// starindex  STARDATA/sao.idx, hd.idx, hipparcos.idx       cross-id.dat and the Hipparcos places
// comnames   fbdbox.bin, comnames.bin                      cross-id.dat, name.fab, star_names.fab, and
//                                                          the deep-sky files nsonames.lbx, dsodata.bin,
//                                                          dsoindex.bin
// tychodata  STARDATA/tycho_data.bin                       the Hipparcos data of tycho_pos.bin's stars
// namelist   starname.lbx                                  western star_names.fab at the Hipparcos places
//
// STARDATA is the star catalogue folder as the program's default settings
// name it, inside the output folder.
#pragma once

#include "builder.h"

#include <string>
#include <vector>

#include "objinfo/catalogue_lookups.h"
#include "stars/star_pos_files.h"

inline constexpr char kStarCatalogSubfolder[] = "STARDATA";

// Path of a file of the star catalogue folder (stars/default) of stellarium-data.
std::string StarSourcePath(const BuildContext& ctx, const std::string& name);

// Creates the star catalogue folder in the output folder; false, with the
// message, when it cannot.
bool MakeStarCatalogFolder(const BuildContext& ctx, std::string* message);

BuildStatus BuildHipparcosFiles(const BuildContext& ctx, std::string* message);
BuildStatus BuildBrightStarTable(const BuildContext& ctx, std::string* message);
BuildStatus BuildTychoPosFile(const BuildContext& ctx, std::string* message);
BuildStatus BuildTycho2PosFile(const BuildContext& ctx, std::string* message);
BuildStatus BuildTychoIdsFile(const BuildContext& ctx, std::string* message);
BuildStatus BuildStarNameFiles(const BuildContext& ctx, std::string* message);
// starindex: STARDATA/sao.idx, hd.idx (positions by SAO and HD number from
// cross-id.dat and the Hipparcos places) and hipparcos.idx (hipp_pos.bin
// record by HIP number).
BuildStatus BuildStarIndexFiles(const BuildContext& ctx, std::string* message);
// comnames: fbdbox.bin (names and Bayer / Flamsteed designations by SAO
// number, the 255 brightest names) and comnames.bin (star proper names, then
// the common names of the deep-sky name list, nsonames.lbx, at the places of
// their objects' records in dsodata.bin; the deep-sky files are built first
// when the output folder lacks them).
BuildStatus BuildNameIndexFiles(const BuildContext& ctx, std::string* message);
// Appends to common the names of the output folder's deep-sky name list with
// their objects' places, in the list's order. A name whose normalised form
// already stands for an entry of common (a star, or a name earlier in the
// list) is left out; *report ("; ..." for the log line, "" when there is
// nothing to say) counts those and the list lines naming no object.
[[nodiscard]] BuildStatus AddDeepSkyCommonNames(const BuildContext& ctx, std::vector<CommonNameEntry>* common,
                                                std::string* report);
// tychodata: STARDATA/tycho_data.bin, one record per tycho_pos.bin record.
BuildStatus BuildTychoDataFile(const BuildContext& ctx, std::string* message);
// namelist: starname.lbx, the name list the program shows under "&Star
// Names...": one line per named Hipparcos star, sorted by name.
BuildStatus BuildStarNameList(const BuildContext& ctx, std::string* message);

// One line of starname.lbx (81 characters): the name from column 1 (cut to
// 30 characters; Windows-1252), "HIP %d" from column 33, the magnitude
// "%5.1f" from column 45 (tenths; blank at -900 and below), and the position in
// columns 61-80 as the Object List writes it.
std::string StarNameListLine(const std::string& name, int32_t hip, int32_t magnitudeTenths, int32_t ra,
                             int32_t dec);

// A Tycho-2 star with a tycho_pos.bin star this close (arc seconds) is the
// same star: the Tycho-2 plotter draws on top of tycho_pos.bin's stars, so
// tycho2_pos.bin holds only the stars that file lacks.
inline constexpr double kTycho2CounterpartArcsec = 3.0;

// Removes from tycho2 every star with a counterpart in tychoPos; returns the
// number removed. Positions are compared as the files store them.
size_t KeepTycho2Additions(const std::vector<StarPosRecord>& tychoPos, std::vector<Tycho2PosRecord>* tycho2);
