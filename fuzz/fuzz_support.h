// Shared pieces of the file-reader fuzz targets and of the regression test
// that replays the inputs which once failed.
//
// A fuzz input is one or more files in one byte string: the first byte picks
// what the target does with them (the reader, and through it the program's
// use of the data); each file but the last follows as a 32-bit little-endian
// length and its bytes; the last file takes the rest. A length that runs past
// the end takes what is there. Seeds are packed the same way (PackFuzzInput).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The unpacked input: the selector byte and fileCount files.
struct FuzzInput {
    uint8_t selector = 0;
    std::vector<std::vector<uint8_t>> files;
};

// Splits data into the selector and fileCount files (missing ones empty).
FuzzInput UnpackFuzzInput(const uint8_t* data, size_t size, int fileCount);

// The inverse of UnpackFuzzInput.
std::vector<uint8_t> PackFuzzInput(uint8_t selector, const std::vector<std::vector<uint8_t>>& files);

// Replaces the file name (relative: the program folder, the current folder)
// with bytes; removes it when bytes is empty and removeWhenEmpty is set. The
// copies an earlier input's damaged file was kept as (NAME.bad, NAME.bad2,
// ...) go first, so no input inherits them.
void PutFuzzFile(const std::string& name, const std::vector<uint8_t>& bytes, bool removeWhenEmpty = false);

// Removes the files a previous input left in the program folder, with their
// kept copies.
void RemoveFuzzFiles(const std::vector<std::string>& names);

// Puts small planet series files (a few terms per record, written by the
// series writer) in the program folder unless they are there: the Sun's
// place, which every comet and asteroid position needs, comes from them.
void PutSmallPlanetSeries();

// Fresh globals with the default styles and fonts, and a screen chart of
// 400 x 300 pixels at the centre and field given (arc seconds); false when
// the chart could not be laid out.
bool LayOutFuzzChart(float centreRa, int32_t centreDec, float fieldArcsec);

// One chart of a target's table of charts, the selector picking among them.
struct FuzzChart {
    float ra;        // seconds of time
    int32_t dec;     // arc seconds
    float field;     // arc seconds
};

inline bool LayOutFuzzChart(const FuzzChart& chart)
{
    return LayOutFuzzChart(chart.ra, chart.dec, chart.field);
}

// One target: its name (the folder of its regression inputs and seeds) and
// its body. A body returns 0 (libFuzzer's rule) and must not leak state into
// the next input: it starts from fresh globals.
struct FuzzTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

int FuzzStarFiles(const uint8_t* data, size_t size);
int FuzzDeepskyFiles(const uint8_t* data, size_t size);
int FuzzConstellationFiles(const uint8_t* data, size_t size);
int FuzzSolarsysFiles(const uint8_t* data, size_t size);
int FuzzViewFile(const uint8_t* data, size_t size);
int FuzzGlobalParams(const uint8_t* data, size_t size);
int FuzzSmallSettings(const uint8_t* data, size_t size);
int FuzzFontColour(const uint8_t* data, size_t size);
int FuzzDirsLists(const uint8_t* data, size_t size);
int FuzzSurveyBitmap(const uint8_t* data, size_t size);
int FuzzDsoLabels(const uint8_t* data, size_t size);
int FuzzMinorBodies(const uint8_t* data, size_t size);
int FuzzPlanetDrawing(const uint8_t* data, size_t size);
int FuzzMoreStarFiles(const uint8_t* data, size_t size);
int FuzzSurveyFiles(const uint8_t* data, size_t size);
// The survey target's FITS seeds (selector 0), each of the kind the reader
// takes it as (1 simple coordinates, 2 plate solution).
struct SurveyFitsSeed {
    const char* name;
    int kind;
    std::vector<uint8_t> file;
};
std::vector<SurveyFitsSeed> SurveyFitsSeeds();
int FuzzBindingFiles(const uint8_t* data, size_t size);
int FuzzUserData(const uint8_t* data, size_t size);
int FuzzObjinfoFiles(const uint8_t* data, size_t size);
int FuzzScopeReplies(const uint8_t* data, size_t size);
int FuzzStarLists(const uint8_t* data, size_t size);

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"star_files", FuzzStarFiles},
    {"deepsky_files", FuzzDeepskyFiles},
    {"constellation_files", FuzzConstellationFiles},
    {"solarsys_files", FuzzSolarsysFiles},
    {"view_file", FuzzViewFile},
    {"global_params", FuzzGlobalParams},
    {"small_settings", FuzzSmallSettings},
    {"font_colour", FuzzFontColour},
    {"dirs_lists", FuzzDirsLists},
    {"survey_bitmap", FuzzSurveyBitmap},
    {"dso_labels", FuzzDsoLabels},
    {"minor_bodies", FuzzMinorBodies},
    {"planet_drawing", FuzzPlanetDrawing},
    {"more_star_files", FuzzMoreStarFiles},
    {"survey_files", FuzzSurveyFiles},
    {"binding_files", FuzzBindingFiles},
    {"user_data", FuzzUserData},
    {"objinfo_files", FuzzObjinfoFiles},
    {"scope_replies", FuzzScopeReplies},
    {"star_lists", FuzzStarLists},
};
