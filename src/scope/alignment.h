// Two-star alignment of an encoder box: the rotation between the sky and
// the instrument found from two stars the user centred, the transforms
// both ways, the star alignment and re-alignment procedures over align.lis,
// and Local Sync for every device type.
//
// The alignment is computed into a copy and committed only when it is
// usable, so a failed (re-)alignment leaves the previous one working, and
// the reference time moves only with a committed alignment.
//
// Globals: g_alignment (the committed alignment; defined in alignment.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scope/scope_link.h"

inline constexpr int32_t kMaxAlignStars = 6;

// Matrices are [row][column]; columns 0 and 1 hold the two stars' unit
// vectors, column 2 their normalised cross product.
struct AlignmentState {
    double sky[3][3] = {};
    double instrument[3][3] = {};
    double skyToInstrument[3][3] = {};
    double instrumentToSky[3][3] = {};
    double starA[kMaxAlignStars] = {};      // instrument angles, degrees
    double starB[kMaxAlignStars] = {};
    double starRa[kMaxAlignStars] = {};     // seconds of time, as at the alignment's reference time
    double starDec[kMaxAlignStars] = {};    // arc seconds
};

extern AlignmentState g_alignment;

enum AlignStatus : int32_t {
    kAlignOk = 0,
    kAlignDegenerate = 1,   // the stars give no usable alignment
};

// Unit vectors of a sky position (RA s, Dec arc s) and of instrument angles (degrees).
void SkyVector(double ra, double dec, double v[3]);
void InstrumentVector(double a, double b, double v[3]);
// The two angles of a direction (degrees): first 0..360 (1000 along the
// axis), second -90..90.
void VectorToAngles(const double v[3], double* first, double* second);
double Determinant3(const double m[3][3]);
// Great-circle distance of two positions given as angles in degrees, arc seconds.
double HaversineDegrees(double a1, double b1, double a2, double b2);

// Stores a star's angles, position and vectors as column (star) of state.
void StoreAlignStar(AlignmentState* state, int32_t star, double a, double b, double ra, double dec);
// Computes the transforms from the first two columns. On kAlignDegenerate
// state is left exactly as it was.
[[nodiscard]] AlignStatus ComputeTwoStarAlignment(AlignmentState* state);
// |sky separation - instrument separation| of the two stars, degrees.
double ComputeAlignmentWarp(const AlignmentState& state);

// Instrument angles to sky (RA s 0..86400, Dec arc s) with the committed
// alignment, elapsed sidereal seconds added to the RA.
void InstrumentToSky(double a, double b, double elapsed, float* ra, int32_t* dec);
// Sky to instrument angles (degrees), elapsed sidereal seconds taken off the RA.
void SkyToInstrument(double ra, double dec, double elapsed, double* a, double* b);

// One align.lis line: the name (first 29 columns) and the position. false
// when fewer than seven fields or the position is out of range.
struct AlignStar {
    std::string name;   // trimmed, at most 17 characters
    double ra = 0.0;    // seconds of time
    double dec = 0.0;   // arc seconds
};
[[nodiscard]] bool ParseAlignLine(const std::string& line, AlignStar* star);
// The lines of align.lis in the current folder (each cut to 79
// characters, at most the first kMaxAlignListLines of them, so that a wrong
// or damaged file cannot fill memory or the dialog's list); false when it
// cannot be opened or read.
inline constexpr size_t kMaxAlignListLines = 10000;
[[nodiscard]] bool ReadAlignList(std::vector<std::string>* lines);

// The procedures of the Scope menu; each reports its own failures.
// RunStarAlignment returns 1 when a new alignment was committed.
[[nodiscard]] int32_t RunStarAlignment();
[[nodiscard]] int32_t RunReAlignment();
void RunLocalSync();
