// The text of the ephemeris listings (the shell writes and opens them):
// the Sun, Moon and planets at the time of their last computation, the comets
// of the comet table, and every point of the planet tracks in planets.trk.
//
// Texts are Windows-1252 bytes with "\n" line ends (the degree sign 0xB0).
// Reads g_solarBodies, g_cometTable / g_cometNames, planets.trk and the
// coordinate notations and clock settings of ViewParams. The local date of
// a line carries the local year.
#pragma once

#include <cstdint>
#include <string>

std::string SolarSystemEphemerisText();
// With an empty comet table the header takes the chart time.
std::string CometEphemerisText();
// Bodies, comets and track points that were not computed are left out.
// Empty with *failure set ("Error opening file planets.trk", or the set-aside
// message when planets.trk is damaged: planet_tracks.h) when it cannot be listed.
std::string PlanetTrackEphemerisText(std::string* failure);
// The points of the comet or asteroid track in slot, or of every track for
// -1: a title line per track, one line per point, an empty line after each.
std::string TrackEphemerisText(int32_t slot);
