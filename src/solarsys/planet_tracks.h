// Planet tracks: the Sun, Moon, planets and Pluto over a span, up to 100
// positions per body, computed into planets.trk and drawn from it.
//
// planets.trk (program folder, little-endian, 35,075 bytes):
//   offset  size   content
//   0       75     PlanetTrackHeader (g_planetTrackParams, stored_settings.h):
//                  int32 year, month, day, hour, minute, time zone (0 local,
//                  1 UT); float64 Sun step days, char decimals; float64 Moon
//                  step days, char; float64 planets step days, char; int32
//                  Sun, Moon, planets step hours; int32 Sun, Moon, planets
//                  points (1-100)
//   75      3500   body 0 (Sun): 100 points of 35 bytes; bodies 1-9 follow
// A point is the first 35 bytes of a planets.pos record: float64 jd, float32
// ra, int32 dec, float32 magnitude, uint8 illumination, float32 earth and
// sun distances, int16 elongation, float32 semidiameter. Only the first
// `points` records of a block are positions; the rest repeat the last one. A
// body that cannot be computed has ra -1 and is not drawn. A file of another
// size, whose counts or steps are out of range or whose points are not sound
// places (IsSoundStoredPlace), is damaged: the first reader to meet it
// renames it planets.trk.bad (planets.trk.bad2, ... when an older kept copy
// has that name: settings/damaged_file.h) and says which once; it then
// counts as missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/stored_settings.h"
#include "solarsys/solar_bodies.h"

class DeviceContext;

inline constexpr char kPlanetTracksFileName[] = "planets.trk";
inline constexpr int32_t kPlanetTrackHeaderSize = 75;
inline constexpr int32_t kPlanetTrackPointSize = 35;
inline constexpr int32_t kPlanetTrackBlockPoints = 100;
inline constexpr int32_t kPlanetTracksFileSize = 35075;
// The first kept copy's name, and what is said when a damaged file is kept
// under it.
inline constexpr char kPlanetTracksSetAsideName[] = "planets.trk.bad";
inline constexpr char kPlanetTracksDamagedMessage[] =
    "The track file planets.trk is damaged; it was set aside as planets.trk.bad.";
inline constexpr char kPlanetTracksDamagedKeptMessage[] =
    "The track file planets.trk is damaged and could not be set aside; it was left as it is.";

void EncodePlanetTrackHeader(const PlanetTrackHeader& h, uint8_t out[kPlanetTrackHeaderSize]);
PlanetTrackHeader DecodePlanetTrackHeader(const uint8_t in[kPlanetTrackHeaderSize]);

// Checks a planets.trk image: its size, the point counts (1-100), the steps
// (finite, not negative) and every point a reader takes (the first `points`
// of each block, IsSoundStoredPlace). Fills the header when it is sound.
[[nodiscard]] bool CheckPlanetTracksFile(const std::vector<uint8_t>& bytes, PlanetTrackHeader* header);

enum PlanetTracksFileStatus : int32_t {
    kPlanetTracksOk = 0,
    kPlanetTracksMissing = 1,   // no file, or it cannot be read
    kPlanetTracksDamaged = 2,   // failed CheckPlanetTracksFile; renamed to a free kept-copy name
    kPlanetTracksDamagedKept = 3,   // failed the check and could not be renamed
};
// Reads and checks planets.trk of the program folder into bytes and header.
// A damaged file is renamed to the first free kept-copy name
// (kPlanetTracksSetAsideName unless an older copy holds it), which keptAs
// receives when given; the caller says PlanetTracksDamageText. bytes is
// empty unless Ok.
[[nodiscard]] PlanetTracksFileStatus ReadPlanetTracksFile(std::vector<uint8_t>* bytes, PlanetTrackHeader* header,
                                                          std::string* keptAs = nullptr);
// What to say of a damaged file: that it was set aside as keptAs, or the
// kept message; "" for the other statuses.
std::string PlanetTracksDamageText(PlanetTracksFileStatus status, const std::string& keptAs);

// The positions a body's block holds: the header's Sun, Moon or planets count.
int32_t PlanetTrackPointCount(const PlanetTrackHeader& h, int32_t body);
// Point k (0-99) of body (0-9) in a planets.trk image that
// CheckPlanetTracksFile has passed. A semidiameter that is negative, not a
// number or above an hour of arc is damage and reads as 0.
SolarBodyRecord DecodePlanetTrackPoint(const std::vector<uint8_t>& bytes, int32_t body, int32_t k);

// Computes planets.trk from g_planetTrackParams, written atomically; the Sun
// is computed for every point. 1 written, 0 when the file could not be
// written (after "Error opening file  PLANETS.TRK").
[[nodiscard]] int ComputePlanetTracksFile();

// ReadPlanetTrackPoint and PlotPlanetTracks share one checked copy of
// planets.trk, read again only when the file's stamp (ProgramFileWatch) or
// ComputePlanetTracksFile says it changed.

// The first track point of a body: 1 with its place, 0 when planets.trk is
// missing, damaged (set aside, and said) or the body was not computed.
[[nodiscard]] int ReadPlanetTrackPoint(int32_t body, float* ra, int32_t* dec);

// Point k (0-99) of body (0-9) as stored: 1 with the record, 0 for a body or
// point outside the file or when planets.trk is missing or damaged (said as
// ReadPlanetTrackPoint says it).
[[nodiscard]] int ReadPlanetTrackRecord(int32_t body, int32_t k, SolarBodyRecord* record);

// Draws the tracks of the bodies whose ViewParams.planetTrackFlags is set;
// loads the file's header into g_planetTrackParams. Appends screen hits.
void PlotPlanetTracks(DeviceContext* dc, int device);
