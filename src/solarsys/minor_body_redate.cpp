// Re-dating comet and asteroid tracks.
#include "solarsys/minor_body_redate.h"

#include <cstddef>
#include <vector>

#include "settings/astro_time.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_messages.h"

// Replaces the points of one track or of all by computing a fresh set for each from the orbital
// elements kept in its header. Each set is built aside and swapped in only when complete, so one
// failure neither harms that track nor stops the others. Failures are noted inside the loop and
// shown after it.
int RedateMinorBodyTracks(int32_t slot, int year, int month, double day, int hour, int minute, int useUt)
{
    const int32_t count = static_cast<int32_t>(g_minorBodyTracks.size());
    if (slot >= count || slot < -1)
        return 0;
    const double start = JulianDateFromCalendar(year, month, day, hour, minute, 0, useUt != 0 ? 1 : 0, 0);
    const int32_t first = slot < 0 ? 0 : slot;
    // With no tracks and slot -1, last is -1, the loop does not run and the result is 1; slot 0
    // would already have returned 0.
    const int32_t last = slot < 0 ? count - 1 : slot;
    double step = 0.0;
    int all = 1;
    for (int32_t s = first; s <= last; ++s) {
        MinorBodyTrack& track = g_minorBodyTracks[static_cast<size_t>(s)];
        if (track.points.size() >= 2)
            step = track.points[1].jd - track.points[0].jd;
        const int32_t points = static_cast<int32_t>(track.points.size());
        std::vector<TrackPoint> fresh;
        // Stays 0 for a header of neither kind, which is then treated as a failed track.
        int ok = 0;
        if (track.header.kind == kMinorComet) {
            const CometElements e = CometElementsOfTrack(track.header);
            ok = ComputeMinorBodyTrack(kMinorComet, start, step, points, &e, nullptr, &fresh);
        } else if (track.header.kind == kMinorAsteroid) {
            const AsteroidElements e = AsteroidElementsOfTrack(track.header);
            ok = ComputeMinorBodyTrack(kMinorAsteroid, start, step, points, nullptr, &e, &fresh);
        }
        // Half a track would mix the old dates with the new: the old points stay until all are computed.
        if (ok != 0 && static_cast<int32_t>(fresh.size()) == points) {
            track.points = std::move(fresh);
        } else {
            all = 0;
            NoteSolarMessage("Unable to compute coordinates.\nCheck validity of orbital elements.");
        }
    }
    ShowPendingSolarMessage();
    return all;
}
