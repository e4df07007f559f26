// Comet and asteroid tracks: up to 20 tracks of 1 to 50 positions at equal
// steps, kept in astcom.trk between runs and drawn as chains of symbols with
// joining lines and rotated labels.
//
// astcom.trk (program folder, little-endian): int32 track count (1-20; 0 is
// an empty file), then per track its 164-byte TrackHeader followed by
// pointCount TrackPoints of 31 bytes.
//
// TrackHeader (164 bytes):
//   offset size type       comet track (kind 1)        asteroid track (kind 2)
//   0      31   char[31]   name, NUL-filled            name (18 characters)
//   31     13   char[13]   designation                 empty
//   44     4    int32      0                           number
//   48     4    int32      pointCount 1-50             same
//   52     4    int32      kind 1                      kind 2
//   56     4    int32      0                           element file layout
//   60     2    int16      perihelion year             epoch year
//   62     2    int16      perihelion month            epoch month
//   64     4    float32    perihelion day              epoch day
//   68     8    float64    q, au                       0
//   76     8    float64    perihelion Julian date      0
//   84     8    float64    0                           M, degrees
//   92     8    float64    0                           a, au
//   100    8    float64    e                           e
//   108    8    float64    omega, degrees J2000        same
//   116    8    float64    node, degrees J2000         same
//   124    8    float64    i, degrees J2000            same
//   132    4    float32    equinox                     equinox
//   136    4    float32    G                           H
//   140    4    float32    K                           G
//   144    12   int16[6]   0                           codes 1-6
//   156    4    float32    0                           B-V
//   160    4    float32    0                           diameter, km
// TrackPoint (31 bytes): float64 jd (UT) 0, float32 ra (seconds of time) 8,
// int32 dec (arc seconds) 12, float32 magnitude 16, uint8 illumination 20,
// float32 earth distance 21, float32 sun distance 25, int16 elongation 29.
//
// Globals (user-interface thread): g_minorBodyTracks in slot order;
// g_trackCount always equals its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solarsys/minor_body.h"

class DeviceContext;

inline constexpr int32_t kMaxMinorBodyTracks = 20;
inline constexpr int32_t kMaxTrackPoints = 50;
inline constexpr int32_t kTrackHeaderSize = 164;
inline constexpr int32_t kTrackPointSize = 31;
inline constexpr char kTracksFileName[] = "astcom.trk";
// The first name a damaged astcom.trk is kept under (then astcom.trk.bad2, ...).
inline constexpr char kTracksSetAsideName[] = "astcom.trk.bad";

struct TrackHeader {
    char name[31] = {};
    char designation[13] = {};
    int32_t number = 0;
    int32_t pointCount = 0;
    int32_t kind = 0;            // kMinorComet or kMinorAsteroid
    int32_t layout = 0;          // asteroid element file layout
    int16_t year = 0;            // perihelion (comet) or epoch (asteroid)
    int16_t month = 0;
    float day = 0.0f;
    double q = 0.0;
    double perihelionJd = 0.0;
    double M = 0.0;
    double a = 0.0;
    double e = 0.0;
    double omega = 0.0;
    double node = 0.0;
    double i = 0.0;
    float equinox = 2000.0f;
    float magnitude1 = 0.0f;     // comet G, asteroid H
    float magnitude2 = 0.0f;     // comet K, asteroid G
    int16_t codes[6] = {};
    float bv = 0.0f;
    float diameter = 0.0f;
};

struct TrackPoint {
    double jd = 0.0;
    float ra = -1.0f;
    int32_t dec = 0;
    float magnitude = kUnknownMagnitude;
    uint8_t illuminatedPercent = 0;
    float earthDistance = 0.0f;
    float sunDistance = 0.0f;
    int16_t elongation = -9999;
};

struct MinorBodyTrack {
    TrackHeader header;
    std::vector<TrackPoint> points;   // pointCount entries
};

extern std::vector<MinorBodyTrack> g_minorBodyTracks;
extern int32_t g_trackCount;   // the number of tracks (g_minorBodyTracks.size())

void EncodeTrackHeader(const TrackHeader& h, uint8_t out[kTrackHeaderSize]);
TrackHeader DecodeTrackHeader(const uint8_t in[kTrackHeaderSize]);
void EncodeTrackPoint(const TrackPoint& p, uint8_t out[kTrackPointSize]);
TrackPoint DecodeTrackPoint(const uint8_t in[kTrackPointSize]);

// The header of a comet or asteroid track from its elements (angles J2000).
TrackHeader CometTrackHeader(const CometElements& e, const char* name, const char* designation, int32_t points);
TrackHeader AsteroidTrackHeader(const AsteroidElements& e, const char* name, int32_t layout, int32_t points);
// A track's title in its list and its listing: "name (number)" for a
// numbered asteroid, else the name and the designation two blanks apart,
// leading and trailing blanks removed.
std::string TrackTitle(const TrackHeader& h);
// The elements a track was computed from.
CometElements CometElementsOfTrack(const TrackHeader& h);
AsteroidElements AsteroidElementsOfTrack(const TrackHeader& h);

enum TracksFileStatus : int32_t {
    kTracksFileOk = 0,
    kTracksFileEmpty = 1,     // no tracks (a count of 0 or less)
    kTracksFileDamaged = 2,   // short, a count above 20, a point count outside 1-50, a kind not 1 or 2
                              // or a point that is not a sound place (IsSoundStoredPlace), or longer
                              // than 20 tracks of 50 points can be
    kTracksFileUnreadable = 3,   // there but not a regular file this user can read: left as it is and
                                 // not written in this run
};

// The most bytes astcom.trk can hold: 20 tracks of 50 points.
inline constexpr size_t kLargestTracksFile =
    4 + static_cast<size_t>(kMaxMinorBodyTracks) * (kTrackHeaderSize + kMaxTrackPoints * kTrackPointSize);

// The one codec of astcom.trk.
[[nodiscard]] TracksFileStatus DecodeTracksFile(const std::vector<uint8_t>& bytes, std::vector<MinorBodyTrack>* tracks);
std::vector<uint8_t> EncodeTracksFile(const std::vector<MinorBodyTrack>& tracks);

// Reads astcom.trk into g_minorBodyTracks. A damaged file is renamed to the
// first free kept-copy name (astcom.trk.bad, astcom.trk.bad2, ...), kept for
// the user, and noted as a message naming it; no tracks then. A file that
// is there but cannot be read is named once and left as it is, and no save
// of this run writes over it.
TracksFileStatus LoadTracksFile();

// Writes astcom.trk atomically (at exit); 1 written, 0 failed after showing
// "Error writing Ephemerides to file.", or 0 when astcom.trk is there but
// could not be read (said once, the file left as it is).
[[nodiscard]] int SaveTracksFile();

// Fills points with count positions from startJd every stepDays for the
// comet or asteroid (the other pointer null). 0 when a position cannot be
// computed (points then holds those computed before it).
[[nodiscard]] int ComputeMinorBodyTrack(int32_t kind, double startJd, double stepDays, int32_t count,
                                        const CometElements* comet, const AsteroidElements* asteroid,
                                        std::vector<TrackPoint>* points);

// Puts a complete track in place of the one with the same name, designation,
// number and kind, or after the others. Returns its slot, or -1 when 20 tracks
// exist already or the track is not complete (nothing changes then).
int PlaceMinorBodyTrack(MinorBodyTrack track);

enum TrackBuildStatus : int32_t {
    kTrackBuilt = 0,
    kTrackNotFound = 1,      // the comet line or asteroid record cannot be read
    kTrackNotComputed = 2,   // "Unable to compute coordinates.\nCheck validity of orbital elements."
    kTrackNoRoom = 3,        // 20 tracks exist already
};

// Creates or replaces the track of comet line index (kind 1) or asteroid
// record index of the selected element file (kind 2): count points (1-50)
// from startJd (UT) every stepDays. A complete track replaces its namesake or
// is added; then Show Tracks is switched on, the chart centred on the first
// point and redrawn, and the solar-system data box opened at the centre.
// Anything short of a complete track changes nothing.
[[nodiscard]] TrackBuildStatus BuildMinorBodyTrack(int32_t kind, int32_t index, double startJd, double stepDays,
                                                   int32_t count);

// Removes the track of a slot; later tracks move down one slot.
void RemoveMinorBodyTrack(int32_t slot);

// Draws every track (Show Tracks on); appends the screen hits of its points.
void PlotMinorBodyTracks(DeviceContext* dc, int device);

void ResetMinorBodyTracks();
