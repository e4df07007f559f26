/*
 * Turns the last solar system pick, g_ssPickKind and g_ssPickIndex, into the text of its data box,
 * so a picker must have set both before WriteSolarSystemBox runs. BuildBox finds the entry in the
 * table, trail or file that the kind stands for, copies it into one common set of values and
 * refuses a place that is not on the sky. One of two layouts then adds the lines: one for comets,
 * asteroids and track points, the other for the Sun, Moon and planets. Rise, set and transit come
 * from a fixed place, except for the Sun and Moon, whose altitude is sampled through the local
 * day. The file is written only when the whole text could be built.
 */
#include "objinfo/solar_system_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/coord_utils.h"
#include "chart/text_helpers.h"
#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/moon_position.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/sun_position.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int kPlaces[6] = {5, 3, 1, 4, 2, 0};
// Degrees: 34 arc minutes below the horizon, the usual allowance for refraction at rising and
// setting.
constexpr double kStandardAltitude = -0.5667;
// Values for g_ssBoxKind, stored together with g_ssBoxIndex only while g_keepLockedObjectCentred
// is on. Asteroids, trails and track points leave both globals alone.
constexpr int32_t kLockedComet = 1;
constexpr int32_t kLockedBody = 3;

// What a box shows of one entry, gathered from whichever record holds it.
struct BodyValues {
    // The struct is filled by position from the different record types, so a field added or moved
    // here must be added or moved in each of those initialisers too.
    double jd = 0.0;
    float ra = 0.0f;             // seconds of time
    int32_t dec = 0;             // arc seconds
    float magnitude = 0.0f;
    uint8_t illuminated = 0;
    // In AU, except for the Moon, whose distance is in kilometres.
    float earthDistance = 0.0f;
    float sunDistance = 0.0f;
    // Tenths of a degree. The default prints as dashes in both layouts: it is negative for the
    // one, and its absolute value is above 1800 for the other.
    int16_t elongation = -9999;
    // Arc seconds; 0 for comets, asteroids and their track points, whose layout has no size line.
    float semidiameter = 0.0f;
};

// The extra lines of an asteroid whose element file has diameters, colours
// and codes.
struct AsteroidExtras {
    bool shown = false;
    float diameter = 0.0f;
    float bv = 0.0f;
    // Filled by memcpy with the size of this array, so the record arrays must keep the same
    // element type and at least six elements.
    int16_t codes[6] = {};
};

struct LocalDate {
    int year = 0, month = 0, day = 0;
};

std::string Trimmed(const char* text, size_t most)
{
    char buffer[64] = {};
    // strncpy adds no terminator when a fixed-width field is full; stopping one byte short of the
    // zeroed buffer leaves one in place.
    const size_t n = std::min(most, sizeof buffer - 1);
    std::strncpy(buffer, text, n);
    TrimRight(buffer, static_cast<int32_t>(std::strlen(buffer)));
    return buffer;
}

const char* MonthText(int month) { return month >= 1 && month <= 12 ? kMonthAbbrevs[month] : "???"; }

// The three time lines; returns the local calendar date of the third.
LocalDate AddTimeLines(BoxText* text, double jd)
{
    text->AddF("%.4lf JD UT", jd);
    int year = 0, month = 0, hour = 0, minute = 0;
    double day = 0.0;
    (void)CalendarFromJulianDate(jd, &year, &month, &day, &hour, &minute, 1);
    text->AddF("%s %d %d  %2d:%02d UT", MonthText(month), static_cast<int>(day), year, hour, minute);
    (void)CalendarFromJulianDate(jd, &year, &month, &day, &hour, &minute, 0);
    if (ViewParams.time12Hour == 0) {
        text->AddF("%s %d %d  %2d:%02d", MonthText(month), static_cast<int>(day), year, hour, minute);
    } else {
        // Hour 0 prints as 12 with a, 12 as 12 with p, and 13 as 1 with p.
        char suffix = hour < 12 ? 'a' : 'p';
        int shown = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
        text->AddF("%s %d %d  %2d:%02d%c", MonthText(month), static_cast<int>(day), year, shown, minute, suffix);
    }
    // The local date goes on to the rise, transit and set searches, so their times belong to the
    // local day that contains the instant shown.
    return LocalDate{year, month, static_cast<int>(day)};
}

void AddPositionLines(BoxText* text, float ra, int32_t dec)
{
    // RA goes over in hundredths of a second and Dec in tenths of an arc second: 36000.25 s
    // becomes 3600025. Adding 0.5 before the cut rounds correctly only for positive values, which
    // OnSky has ensured.
    AddRaDecLines(text, static_cast<int32_t>(ra * 100.0f + 0.5f), dec * 10, kPlaces);
}

std::string Hhmm(const char* label, int hour, int minute)
{
    // An hour of -1 stands for an event that was not found, and prints as dashes.
    if (hour < 0)
        return std::string(label) + "---";
    char text[48];
    std::snprintf(text, sizeof text, "%s%02d:%02d", label, hour, minute);
    return text;
}

void AddBodyHorizonLines(BoxText* text, const BodyValues& v, int32_t riseH, int32_t riseM, int32_t setH,
                         int32_t setM, int32_t transitH, int32_t transitM)
{
    float azimuth = 0.0f, altitude = 0.0f;
    // Altitude and azimuth hold for the entry's own instant, while the three times below cover its
    // whole local day.
    SkyToHorizontal(v.ra, v.dec, v.jd, &azimuth, &altitude);
    // The escape is the degree sign in the Windows Latin code page. A hex escape takes in every
    // hex digit that follows, so the comma after it matters; a digit or a letter from A to F there
    // would change the character.
    text->AddF("Alt: %.1f\xB0, Az: %.1f\xB0", altitude, azimuth);
    text->Add(Hhmm("Transit: ", transitH, transitM));
    text->Add(Hhmm("Rise: ", riseH, riseM));
    text->Add(Hhmm("Set: ", setH, setM));
}

void AddFixedHorizonLines(BoxText* text, const BodyValues& v, const LocalDate& date)
{
    // Whatever the call does not fill stays -1 and prints as dashes.
    int riseH = -1, riseM = -1, setH = -1, setM = -1, transitH = -1, transitM = -1;
    ComputeRiseTransitSet(date.year, date.month, date.day, v.ra, v.dec, kStandardAltitude, &riseH, &riseM, &setH,
                          &setM, &transitH, &transitM);
    AddBodyHorizonLines(text, v, riseH, riseM, setH, setM, transitH, transitM);
}

// The block of a comet, track point or asteroid.
void AddMinorBodyBlock(BoxText* text, const std::string& name, const char* type, const BodyValues& v,
                       const AsteroidExtras& extras)
{
    text->Add(name);
    // A track that is neither asteroid nor comet has no type, and its box then has one line fewer.
    if (type != nullptr)
        text->Add(type);
    const LocalDate date = AddTimeLines(text, v.jd);
    AddPositionLines(text, v.ra, v.dec);
    if (v.magnitude <= -99.9f)
        text->Add("Mag: ---");
    else
        text->AddF("Mag: %3.1f", v.magnitude);
    text->AddF("%% Illum: %d", v.illuminated);
    text->AddF("Earth Dist: %.4f AU", v.earthDistance);
    text->AddF("Sun Dist: %.4f AU", v.sunDistance);
    // The valid range is 0 to 180.0 degrees in tenths: 1234 prints as 123.4, while a negative
    // value counts as missing here.
    if (v.elongation < 0 || v.elongation > 1800)
        text->Add("Sun Elong: ---");
    else
        text->AddF("Sun Elong: %.1f", v.elongation / 10.0);
    if (extras.shown) {
        if (extras.diameter <= 0.0f)
            text->Add("Diam: ---");
        else
            text->AddF("Diam: %.1f km", extras.diameter);
        // The colour index is kept in magnitudes; -9.9 and 0 mean none.
        if (extras.bv == 0.0f || extras.bv <= kMissingElementValue + 0.05f)
            text->Add("B-V: ---");
        else
            text->AddF("B-V: %.2f", extras.bv);
        // A code of 0 means none; its line is kept with dashes, so the box always has six code
        // lines when the extras are shown.
        for (int i = 0; i < 6; ++i) {
            if (extras.codes[i] == 0)
                text->AddF("Code %d: ---", i + 1);
            else
                text->AddF("Code %d: %d", i + 1, extras.codes[i]);
        }
    }
    AddFixedHorizonLines(text, v, date);
}

// The block of the Sun, the Moon or a planet (body number 0-42).
void AddBodyBlock(BoxText* text, int32_t body, const BodyValues& v)
{
    text->Add(kSolarBodyNames[body]);
    const LocalDate date = AddTimeLines(text, v.jd);
    AddPositionLines(text, v.ra, v.dec);
    if (body != kBodyMoon)
        text->AddF("Mag: %.1f", v.magnitude);
    // Twice the semidiameter, in arc minutes for the Sun and Moon and in arc seconds for the rest:
    // 960" gives 960 / 30 = 32.0', and a planet's 20" gives 40.0".
    if (body == kBodySun || body == kBodyMoon)
        text->AddF("Size: %.1f'", v.semidiameter / 30.0);
    else
        text->AddF("Size: %.1f\"", v.semidiameter * 2.0);
    if (body != kBodySun)
        text->AddF("%% Illum: %d", v.illuminated);
    if (body == kBodyMoon)
        text->AddF("Earth Dist: %.0f km", v.earthDistance);
    else
        text->AddF("Earth Dist: %.2f AU", v.earthDistance);
    if (body != kBodySun && body != kBodyMoon)
        text->AddF("Sun Dist: %.2f AU", v.sunDistance);
    if (body != kBodySun) {
        // Here the sign does not mean a missing value as in the other layout: -450 prints as 45.0.
        const int elongation = std::abs(static_cast<int>(v.elongation));
        if (elongation > 1800)
            text->Add("Sun Elong: ---");
        else
            text->AddF("Sun Elong: %.1f", elongation / 10.0);
    }
    int32_t riseH = -1, riseM = -1, setH = -1, setM = -1, transitH = -1, transitM = -1;
    if (body == kBodySun) {
        FindSunRiseTransitSet(date.year, date.month, date.day, &riseH, &riseM, &setH, &setM, &transitH, &transitM);
    } else if (body == kBodyMoon) {
        FindMoonRiseTransitSet(date.year, date.month, date.day, &riseH, &riseM, &setH, &setM, &transitH, &transitM);
    } else {
        // For planets this call also adds the horizon lines, hence the return; falling through
        // would add them a second time with dashes for the times.
        AddFixedHorizonLines(text, v, date);
        return;
    }
    AddBodyHorizonLines(text, v, riseH, riseM, setH, setM, transitH, transitM);
}

BodyValues FromComet(const CometRecord& c)
{
    return BodyValues{c.jd, c.ra, c.dec, c.magnitude, c.illuminatedPercent, c.earthDistance, c.sunDistance,
                      c.elongation, 0.0f};
}

std::string CometName(int32_t index)
{
    // An index outside the name table gives an empty name line; the rest of the box is still
    // built.
    if (index < 0 || index >= static_cast<int32_t>(g_cometNames.size()))
        return "";
    const CometNameRecord& n = g_cometNames[static_cast<size_t>(index)];
    return Trimmed(n.name, 29) + "  " + Trimmed(n.designation, 10);
}

bool ReadPlanetTrackPointAt(int32_t body, int32_t point, BodyValues* v)
{
    SolarBodyRecord r;
    // *v is left as it was when the read fails.
    if (ReadPlanetTrackRecord(body, point, &r) == 0)
        return false;
    *v = BodyValues{r.jd, r.ra, r.dec, r.magnitude, r.illuminatedPercent, r.earthDistance, r.sunDistance,
                    r.elongation, r.semidiameter};
    return true;
}

// A place read from a file is shown only when it lies on the sky: a damaged
// track or positions file can hold any bits.
bool OnSky(const BodyValues& v)
{
    // 86400 is 24 hours in seconds and 324000 is 90 degrees in arc seconds, both ends included.
    // The date has no range test, so its finite check is the only thing that stops a NaN or
    // infinite one.
    return std::isfinite(v.ra) && v.ra >= 0.0f && v.ra <= 86400.0f && v.dec >= -324000 && v.dec <= 324000 &&
           std::isfinite(v.jd);
}

// Builds the box text of the selection; false when it cannot be read.
bool BuildBox(BoxText* text)
{
    const int32_t index = g_ssPickIndex;
    switch (g_ssPickKind) {
    case kSsPickComet: {
        if (index < 0 || index >= static_cast<int32_t>(g_cometTable.size()))
            return false;
        const CometRecord& c = g_cometTable[static_cast<size_t>(index)];
        if (g_keepLockedObjectCentred != 0) {
            g_ssBoxKind = kLockedComet;
            g_ssBoxIndex = index;
        }
        if (!OnSky(FromComet(c)))
            return false;
        AddMinorBodyBlock(text, CometName(index), "Comet", FromComet(c), AsteroidExtras{});
        return true;
    }
    case kSsPickCometTrail: {
        // Taking the smaller of the count and the vector's size keeps the index inside the stored
        // points even if the two disagree.
        if (index < 0 || index >= std::min<int32_t>(g_cometTrailCount, static_cast<int32_t>(g_cometTrail.size())))
            return false;
        const CometRecord& c = g_cometTrail[static_cast<size_t>(index)];
        if (!OnSky(FromComet(c)))
            return false;
        // Here index counts trail points; the comet they belong to is c.index, which selects the
        // name.
        AddMinorBodyBlock(text, CometName(c.index), "Comet", FromComet(c), AsteroidExtras{});
        return true;
    }
    case kSsPickTrackPoint: {
        if (index < 0 || index >= std::min(g_trackPointHitCount, kTrackPointHitCapacity))
            return false;
        const TrackPointHit& hit = g_trackPointHits[index];
        // A hit holds only a track and a point number from the last render pass, so both are
        // checked against the present sizes before use.
        if (hit.track < 0 || hit.track >= static_cast<int32_t>(g_minorBodyTracks.size()))
            return false;
        const MinorBodyTrack& track = g_minorBodyTracks[static_cast<size_t>(hit.track)];
        if (hit.point < 0 || hit.point >= static_cast<int32_t>(track.points.size()))
            return false;
        const TrackHeader& h = track.header;
        const TrackPoint& p = track.points[static_cast<size_t>(hit.point)];
        std::string name;
        const char* type = nullptr;
        AsteroidExtras extras;
        if (h.kind == kMinorAsteroid) {
            type = "Asteroid";
            // A numbered asteroid reads "Ceres (1)"; one without a number shows its name alone,
            // cut to 20 characters.
            name = h.number >= 1 ? Trimmed(h.name, 30) + " (" + std::to_string(h.number) + ")" : Trimmed(h.name, 20);
            // Only element file layouts 2 and 3 bring diameter, colour and codes; for others the
            // extra lines are left out.
            if (h.layout == 2 || h.layout == 3) {
                extras.shown = true;
                extras.diameter = h.diameter;
                extras.bv = h.bv;
                std::memcpy(extras.codes, h.codes, sizeof extras.codes);
            }
        } else if (h.kind == kMinorComet) {
            type = "Comet";
            char whole[64];
            // The precisions bound the read of each field even if it has no terminator, and 30 + 2
            // + 12 characters fit the buffer.
            std::snprintf(whole, sizeof whole, "%.30s  %.12s", h.name, h.designation);
            TrimBlanks(whole);
            name = whole;
        } else {
            name = Trimmed(h.name, 20);
        }
        const BodyValues v{p.jd, p.ra, p.dec, p.magnitude, p.illuminatedPercent, p.earthDistance, p.sunDistance,
                           p.elongation, 0.0f};
        if (!OnSky(v))
            return false;
        AddMinorBodyBlock(text, name, type, v, extras);
        return true;
    }
    case kSsPickAsteroid: {
        if (index < 0 || index >= std::min(g_asteroidPlotCount, kAsteroidPlotCapacity))
            return false;
        // The plot list gives only the record's place in the positions file, so that single record
        // is read again for the box.
        AsteroidPositionsReader reader;
        const PositionsOpenStatus status = OpenAsteroidPositions(AsteroidPositionsPath(g_asteroidElementPath), &reader);
        if (status != kPositionsOpen) {
            // Only a missing file brings a message; any other open failure ends without one.
            if (status == kPositionsMissing)
                ShowMessageOk("Cannot find object.");
            return false;
        }
        std::vector<AsteroidPositionRecord> records;
        const int32_t got = ReadAsteroidPositionBlock(&reader, g_asteroidPlotList[index].index, 1, &records);
        // The date belongs to the file and not to the record, and is copied before the reader is
        // closed.
        const double jd = reader.referenceJd;
        // Closed before the result is checked, so the early return below cannot leave the file
        // open.
        CloseAsteroidPositions(&reader);
        if (got != 1 || records.empty())
            return false;
        // The record read is also kept in this global after the box is done; the reference below
        // points into it.
        g_asteroidPos = records[0];
        const AsteroidPositionRecord& a = g_asteroidPos;
        // 18 bytes go into 20 zeroed ones, so the name is terminated even when the field is full.
        char name[20] = {};
        std::memcpy(name, a.name, 18);
        std::string shown = a.number >= 1 ? std::string(name) + " (" + std::to_string(a.number) + ")" : name;
        AsteroidExtras extras;
        if (g_asteroidFileLayout == 2 || g_asteroidFileLayout == 3) {
            extras.shown = true;
            extras.diameter = a.diameter;
            extras.bv = a.bv;
            std::memcpy(extras.codes, a.codes, sizeof extras.codes);
        }
        const BodyValues v{jd, a.ra, a.dec, a.magnitude, a.illuminatedPercent, a.earthDistance, a.sunDistance,
                           a.elongation, 0.0f};
        if (!OnSky(v))
            return false;
        AddMinorBodyBlock(text, shown, "Asteroid", v, extras);
        return true;
    }
    case kSsPickBody: {
        if (index < 0 || index >= kSolarBodyCount)
            return false;
        const SolarBodyRecord& b = g_solarBodies[index];
        if (g_keepLockedObjectCentred != 0) {
            g_ssBoxKind = kLockedBody;
            g_ssBoxIndex = index;
        }
        const BodyValues v{b.jd, b.ra, b.dec, b.magnitude, b.illuminatedPercent, b.earthDistance, b.sunDistance,
                           b.elongation, b.semidiameter};
        if (!OnSky(v))
            return false;   // not computed (ra -1)
        AddBodyBlock(text, index, v);
        return true;
    }
    case kSsPickPlanetTrail: {
        if (g_planetTrail == nullptr || index < 0 || index >= g_planetTrailCount)
            return false;
        const PlanetTrailPoint& p = g_planetTrail[index];
        // The body number selects the name in AddBodyBlock, so it must lie within the body table.
        if (p.body >= kSolarBodyCount)
            return false;
        const BodyValues v{p.jd, p.ra, p.dec, p.magnitude, p.illuminatedPercent, p.earthDistance, p.sunDistance,
                           p.elongation, p.semidiameter};
        if (!OnSky(v))
            return false;
        AddBodyBlock(text, p.body, v);
        return true;
    }
    case kSsPickPlanetTrack: {
        if (index < 0 || index >= std::min(g_planetTrackHitCount, kPlanetTrackHitCapacity))
            return false;
        const PlanetTrackHit& hit = g_planetTrackHits[index];
        if (hit.body >= kComputedBodyCount || hit.point >= kPlanetTrackBlockPoints)
            return false;
        BodyValues v;
        // The hit holds no values of its own; they are read from the track record, then checked
        // like any other place from a file.
        if (!ReadPlanetTrackPointAt(hit.body, hit.point, &v) || !OnSky(v))
            return false;
        AddBodyBlock(text, hit.body, v);
        return true;
    }
    default:
        return false;
    }
}

using AltitudeFunction = int (*)(double jd, float* altitude);

double InstantAt(int32_t year, int32_t month, int32_t day, int32_t minute)
{
    // The whole offset goes into the minute argument with hour 0, so it runs up to 1440, the
    // midnight that ends the day.
    return JulianDateFromCalendar(year, month, day, 0, minute, 0, 0, 0);
}

// The minute of the day at which the altitude crosses zero inside the hour
// that starts at hour: six halvings of the hour, stopping early within 0.01
// degree of the horizon. rising: below the horizon at the hour's start.
// false when an altitude cannot be computed.
bool FindCrossingMinute(AltitudeFunction altitudeAt, int32_t year, int32_t month, int32_t day, int hour, bool rising,
                        int* minute)
{
    // For a rise at 5:20 (minute 320) the range 300 to 360 shrinks to 300-330, 315-330, 315-322
    // and 318-322, and the next middle is 320 itself.
    int lo = 60 * hour, hi = lo + 60;
    for (int step = 0; step < 6; ++step) {
        const int mid = (lo + hi) / 2;
        float a = 0.0f;
        if (altitudeAt(InstantAt(year, month, day, mid), &a) == 0)
            return false;
        // Leaving before either end moves keeps this middle as the answer, because the line after
        // the loop computes the same value again.
        if (std::fabs(a) < 0.01f)
            break;
        // For a rise, a body still below the horizon means the crossing is later; for a set, a
        // body still above it means the same.
        if ((a < 0.0f) == rising)
            lo = mid;
        else
            hi = mid;
    }
    *minute = (lo + hi) / 2;
    return true;
}

void FindRiseTransitSet(AltitudeFunction altitudeAt, int32_t year, int32_t month, int32_t day, int32_t* riseHour,
                        int32_t* riseMinute, int32_t* setHour, int32_t* setMinute, int32_t* transitHour,
                        int32_t* transitMinute)
{
    *riseHour = *riseMinute = *setHour = *setMinute = *transitHour = *transitMinute = -1;
    // 25 samples, so that the last hour of the day also has an end value.
    float samples[25];
    // One altitude that cannot be computed ends the search with all six results at -1.
    for (int h = 0; h <= 24; ++h)
        if (altitudeAt(InstantAt(year, month, day, h * 60), &samples[h]) == 0)
            return;
    int rise = -1, set = -1;
    for (int h = 0; h < 24; ++h) {
        // A sample of exactly 0 counts as below the horizon in both tests, so a crossing on the
        // full hour is found in one interval and not in two. Only the first rise and the first set
        // of the day are kept.
        if (rise < 0 && samples[h] <= 0.0f && samples[h + 1] > 0.0f)
            rise = h;
        if (set < 0 && samples[h] > 0.0f && samples[h + 1] <= 0.0f)
            set = h;
    }
    int minute = 0;
    if (rise >= 0) {
        if (!FindCrossingMinute(altitudeAt, year, month, day, rise, true, &minute))
            return;
        *riseHour = minute / 60;
        *riseMinute = minute % 60;
    }
    if (set >= 0) {
        // A failure here keeps a rise already stored and leaves set and transit at -1.
        if (!FindCrossingMinute(altitudeAt, year, month, day, set, false, &minute))
            return;
        *setHour = minute / 60;
        *setMinute = minute % 60;
    }
    // Lower than any altitude, so the first sample always replaces it. Among equal samples the
    // later hour wins.
    float best = -91.0f;
    int k = 0;
    for (int h = 0; h < 24; ++h) {
        if (samples[h] >= best) {
            best = samples[h];
            k = h;
        }
    }
    int b = 60 * k;
    // b is the best minute so far and o the other end of the search, on the side of the higher
    // neighbour. Hour 0 has no sample before it, so it searches forward; k is at most 23, so k + 1
    // stays within the 25 samples.
    int o = k == 0 ? 60 : (samples[k - 1] > samples[k + 1] ? 60 * (k - 1) : 60 * (k + 1));
    // Near the top the curve is taken as symmetrical, so the peak lies in the half next to b. For
    // a peak at 11:50 (710), b 720 and o 660 try 690, 705, 712, 708, 710 and 711 and end with b
    // 710 and o 711, which gives 11:50.
    for (int step = 0; step < 6; ++step) {
        const int mid = (b + o) / 2;
        float a = 0.0f;
        if (altitudeAt(InstantAt(year, month, day, mid), &a) == 0)
            return;
        if (a > best) {
            best = a;
            o = b;
            b = mid;
        } else {
            o = mid;
        }
    }
    const int mid = (b + o) / 2;
    *transitHour = mid / 60;
    *transitMinute = mid % 60;
}

} // namespace

// Has the signature the search expects and returns 0, with *altitude untouched, when the position
// cannot be computed.
int ComputeMoonAltitude(double jd, float* altitude)
{
    float earthDistance = 0.0f, parallax = 0.0f, magnitude = 0.0f, semidiameter = 0.0f, ra = 0.0f;
    uint8_t illuminated = 0;
    int16_t elongation = 0;
    int32_t dec = 0;
    if (ComputeMoonPosition(jd, -1.0f, &earthDistance, &parallax, &illuminated, &elongation, &magnitude,
                            &semidiameter, &ra, &dec) == 0)
        return 0;
    float azimuth = 0.0f;
    // The 0.7 degrees added next make the result cross zero where the computed altitude is -0.7. A
    // constant shift does not move the time of the highest point.
    SkyToHorizontal(ra, dec, jd, &azimuth, altitude);
    *altitude += 0.7f;
    return 1;
}

void FindSunRiseTransitSet(int32_t year, int32_t month, int32_t day, int32_t* riseHour, int32_t* riseMinute,
                           int32_t* setHour, int32_t* setMinute, int32_t* transitHour, int32_t* transitMinute)
{
    FindRiseTransitSet(ComputeSunAltitude, year, month, day, riseHour, riseMinute, setHour, setMinute, transitHour,
                       transitMinute);
}

// The Moon can pass a whole calendar day without a rise or a set; that event then stays at -1.
void FindMoonRiseTransitSet(int32_t year, int32_t month, int32_t day, int32_t* riseHour, int32_t* riseMinute,
                            int32_t* setHour, int32_t* setMinute, int32_t* transitHour, int32_t* transitMinute)
{
    FindRiseTransitSet(ComputeMoonAltitude, year, month, day, riseHour, riseMinute, setHour, setMinute, transitHour,
                       transitMinute);
}

int32_t WriteSolarSystemBox()
{
    // The text is gathered in memory first, so a selection that cannot be read leaves the existing
    // box file untouched and returns 0.
    BoxText text;
    if (!BuildBox(&text))
        return 0;
    return WriteBoxTextFile(kDataBoxFiles[kBoxSolarSystem], text);
}
