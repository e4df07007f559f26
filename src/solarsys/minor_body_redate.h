// Re-dating comet and asteroid tracks: new points from a new start, with
// each track's own spacing and number of points. User-interface thread only.
#pragma once

#include <cstdint>

// Recomputes the points of the track in slot (or of every track for -1) from
// the start given (local time, or UT with useUt 1). A track's step is the
// time between its first two points; a one-point track takes the step of the
// track handled before it (0 for the first). A track that cannot be computed
// keeps its old points whole and "Unable to compute coordinates.\nCheck
// validity of orbital elements." is shown once; returns 1 when every track
// handled was recomputed, else 0.
int RedateMinorBodyTracks(int32_t slot, int year, int month, double day, int hour, int minute, int useUt);
