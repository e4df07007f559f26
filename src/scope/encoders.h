// The encoder boxes (Tangent family, BBox, MicroGuider III): two shaft
// encoder counts turned into instrument angles and, with the single-point
// reference of an equatorial mount, into a sky position; the query outside
// the poll and the resolution commands of the Encoder System Setup dialog.
// The two-star alignment lives in alignment.h.
//
// Globals (defined in encoders.cpp):
//   g_encoderCountA/B            counts after mapping, 0 .. resolution - 1
//   g_encoderDegPerCountA/B      360 / resolution (set at every connect)
//   g_encoderArcsecPerCountB     1296000 / resolution B
//   g_encoderSecPerCountA        86400 / resolution A
//   g_encoderAltZero             count B that points at the zenith, kAltZeroUnset until set
//   g_alignRefTick               tick of the alignment reference time
//   g_encoderRefCountA/B, g_encoderRefRa/Dec   the single-point reference
//   g_encoderLastCountA          count A at the last position update (clock-driven mounts)
#pragma once

#include <cstdint>
#include <string>

#include "scope/scope_link.h"

inline constexpr int32_t kAltZeroUnset = 9999;
// Sidereal seconds per clock second.
inline constexpr double kSiderealRate = 1.002738;

// Mount types of the Encoder System Setup dialog (GlobalParams.encoderMount).
enum EncoderMount : int32_t {
    kMountDobsonian = 0,
    kMountDobsonianPlatform = 1,
    kMountEquatorialDriven = 2,
    kMountEquatorialUndriven = 3,
};

// Initial Telescope Position choices (GlobalParams.scopeInitialPosition).
enum InitialPosition : int32_t {
    kInitialVertical = 0,
    kInitialLevel = 1,
    kInitialDecZero = 2,
};

extern int32_t g_encoderCountA;
extern int32_t g_encoderCountB;
extern double g_encoderDegPerCountA;
extern double g_encoderDegPerCountB;
extern double g_encoderArcsecPerCountB;
extern double g_encoderSecPerCountA;
extern int32_t g_encoderAltZero;
extern uint32_t g_alignRefTick;
extern int32_t g_encoderRefCountA;
extern int32_t g_encoderRefCountB;
extern float g_encoderRefRa;
extern int32_t g_encoderRefDec;
extern int32_t g_encoderLastCountA;

// 1 for the device types that report encoder counts (5, 6, 7).
bool IsEncoderBoxType(int32_t type);

// The scale factors from the two resolutions (a resolution below 1 counts as 1).
void ComputeEncoderScales();

// One raw count into 0 .. resolution - 1: minus the box's lowest count,
// limited, and turned round when the axis is reversed.
int32_t MapEncoderCount(int32_t raw, int32_t minimum, int32_t resolution, int32_t reversed);
// g_encoderRawA/B into g_encoderCountA/B with the GlobalParams settings.
void MapEncoderCounts();

// A "Q" reply: two six-character signed counts around one separator byte
// (at least 13 bytes). false when a field is not a number.
[[nodiscard]] bool ParseEncoderCounts(const char* reply, int32_t length, int32_t* countA, int32_t* countB);

// One encoder query outside the poll (QueryScopeReply); maps the counts on
// success. kScopeOk, kScopeWriteFailed, kScopeBadReply or a port result.
[[nodiscard]] ScopeStatus QueryEncoders();

// Instrument angles (degrees) of the current counts: A 0..360, B -90..90;
// past the zenith the tube has flipped and A turns by 180.
void CountsToInstrumentAngles(double* angleA, double* angleB);

// The zenith count from the current count B and the angle the tube makes in
// the chosen initial position (degrees).
void SetAltitudeZero(int32_t initialPosition, double angle);

// Sidereal seconds since a tick of the clock.
double SiderealSecondsSince(uint32_t tick);

// Single-point transform of the current counts into g_scopeRa/g_scopeDec.
void EquatorialCountsToSky();

// Takes the current counts as the single-point reference for the chart
// centre, puts the telescope there and marks the system aligned.
void ResetEncoderReference();

// After a poll or query: the sky position of the current counts (single
// point or two stars), the local sync, and the telescope's horizontal or
// instrument angles. Does nothing while the system is not aligned.
void UpdateEncoderPosition();

// The resolution commands: BBox/Tangent form "Z\t+NNNNN\t+NNNNN\r" (a '-'
// marks a reversed axis) and MicroGuider form "RNNNNN\tNNNNN\r".
std::string FormatTangentResolution(int32_t resA, int32_t reverseA, int32_t resB, int32_t reverseB);
std::string FormatMicroGuiderResolution(int32_t resA, int32_t resB);

// Asks a BBox for its resolution ("H"); sets both resolutions and reverse
// flags. kScopeOk or the exchange's code.
[[nodiscard]] ScopeStatus ReadEncoderResolution();
// Sends the GlobalParams resolution in the Tangent form (reply '*').
[[nodiscard]] ScopeStatus SetEncoderResolution();
// Sends the GlobalParams resolution in the MicroGuider form (reply 'R').
[[nodiscard]] ScopeStatus SetMicroGuiderResolution();
