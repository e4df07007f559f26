// The ephemeris listings of the SolarSys hub: ephem.txt (the Sun, Moon and
// planets at the time of their last computation, or the comets of the comet
// table) and planetephem.txt (every point of the planet tracks in
// planets.trk). Each is rewritten whole in the program folder and opened in
// the desktop's text editor (platform/desktop_open.h); the program does not
// wait for it.
//
// The listings are read only by people: they are written as UTF-8 with CR LF
// line ends, so an editor shows the degree sign. Reads g_solarBodies,
// g_cometTable / g_cometNames, planets.trk and the notation and clock
// settings of ViewParams.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kEphemerisFileName[] = "ephem.txt";
inline constexpr char kPlanetEphemerisFileName[] = "planetephem.txt";

// Each returns true when the listing was written and handed to the editor,
// false after its message ("Error opening file ..." naming the file).
bool WriteSolarSystemEphemeris();
bool WriteCometEphemeris();
bool WritePlanetTrackEphemeris();
// The points of one comet or asteroid track (slot), or of all (-1), into
// ephem.txt; false after "Error opening Ephemerides file.".
bool WriteTrackEphemerides(int32_t slot);
