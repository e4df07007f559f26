// The text of the ephemeris listings.
#include "solarsys/ephemeris_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chart/coord_format.h"
#include "platform/file_lookup.h"
#include "platform/text_format.h"
#include "settings/astro_time.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"

namespace {

constexpr float kUnknownBelow = -99.9f;
constexpr size_t kCometNameColumn = 37;

// The clock of a listing line: local and UT calendar of one Julian date.
struct ListingClock {
    int localYear = 0, localMonth = 1, localHour = 0, localMinute = 0;
    int utYear = 0, utMonth = 1, utHour = 0, utMinute = 0;
    double localDay = 0.0, utDay = 0.0;
    int hour12 = 0;                 // the local hour as shown
    const char* suffix = " ";       // "am", "pm" or " "
};

// Splits one Julian date twice: the last argument of CalendarFromJulianDate chooses local time (0)
// or UT (1), so the two dates can differ by a day and even by a year.
ListingClock ClockOf(double jd)
{
    ListingClock c;
    (void)CalendarFromJulianDate(jd, &c.localYear, &c.localMonth, &c.localDay, &c.localHour, &c.localMinute, 0);
    (void)CalendarFromJulianDate(jd, &c.utYear, &c.utMonth, &c.utDay, &c.utHour, &c.utMinute, 1);
    c.hour12 = c.localHour;
    // Local hour 0 becomes 12am, 12 stays 12pm and 22 becomes 10pm. The UT hour keeps its 24-hour
    // form.
    if (ViewParams.time12Hour != 0) {
        c.suffix = c.localHour < 12 ? "am" : "pm";
        if (c.localHour == 0)
            c.hour12 = 12;
        else if (c.localHour > 12)
            c.hour12 = c.localHour - 12;
    }
    return c;
}

// kMonthAbbrevs is indexed from 1; the check keeps other values from reading outside the table.
const char* Month(int month) { return month >= 1 && month <= 12 ? kMonthAbbrevs[month] : "???"; }

// "Local Time: Dec 31, 2024  10:00pm    UT: Jan 1  3:00" and an empty line.
// The local date carries its own year, not the UT one.
std::string Header(double jd)
{
    const ListingClock c = ClockOf(jd);
    return FormatText("Local Time: %s %d, %d  %d:%02d%s    UT: %s %d  %d:%02d\n\n", Month(c.localMonth), static_cast<int>(c.localDay), c.localYear, c.hour12, c.localMinute, c.suffix, Month(c.utMonth), static_cast<int>(c.utDay), c.utHour, c.utMinute);
}

// RA and Dec in the user's notations with the listing's places.
void RaDecTexts(float ra, int32_t dec, char raText[kCoordTextBytes], char decText[kCoordTextBytes])
{
    // Adding 0.5 before the cast rounds to the nearest hundredth for an ra of zero or more: 1000.0
    // becomes 100000. Dec is handed on in tenths, so 3600, which is shown as one degree, becomes
    // 36000.
    const int raHundredths = static_cast<int>(static_cast<double>(ra) * 100.0 + 0.5);
    FormatRaDecText(raHundredths, dec * 10, raText, decText, ViewParams.coordinateFormat, ViewParams.decFormat, 5, 3, 1,
                    4, 2, 0, kDegreeMarkWindows, 1);
}

std::string MagnitudeText(float magnitude)
{
    // The dashes take four characters, the width of %4.1f, which keeps the columns behind them in
    // line.
    return magnitude < kUnknownBelow ? "  --" : FormatText("%4.1f", static_cast<double>(magnitude));
}

// The elongation is in tenths of a degree: 453 prints as 45.3, while 0 or less and 1800 or more
// give the dashes. The caller supplies these because the two listings pad them differently, to
// five characters or six.
std::string MoonElongation(int16_t elongation, const char* dashes)
{
    return elongation >= 1 && elongation <= 1799 ? FormatText("%5.1f", elongation / 10.0) : dashes;
}

struct BodyColumns {
    std::string magnitude, diameter, illuminated, elongation;
};

// The four columns the two planet listings share.
BodyColumns ColumnsOf(int32_t body, float magnitude, float semidiameter, uint8_t illuminated, int16_t elongation,
                      const char* moonDashes)
{
    BodyColumns c;
    if (body == kBodySun || body == kBodyMoon) {
        c.magnitude = "  --";
        // The semidiameter is in arcseconds, so dividing by 30 both doubles it and turns it into
        // arcminutes: 960 gives 32.0'. The planets below stay in arcseconds and are just doubled.
        c.diameter = FormatText("%4.1f'", semidiameter / 30.0);
        c.illuminated = body == kBodySun ? " --" : FormatText("%3d", illuminated);
        c.elongation = body == kBodySun ? "  ---" : MoonElongation(elongation, moonDashes);
    } else {
        c.magnitude = MagnitudeText(magnitude);
        c.diameter = FormatText("%4.1f\"", semidiameter * 2.0);
        c.illuminated = FormatText("%3d", illuminated);
        // The sign of a planet's elongation is dropped: -453 prints as 45.3.
        c.elongation = FormatText("%5.1f", std::abs(elongation) / 10.0);
    }
    return c;
}

std::string Trimmed(const char* text)
{
    std::string s(text);
    // A text of nothing but blanks has no first character to keep; returning early also keeps npos
    // out of the substr arithmetic.
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string SolarSystemEphemerisText()
{
    // The Sun's record gives the time for the whole listing, even when the Sun itself is skipped
    // below.
    std::string text = Header(g_solarBodies[kBodySun].jd);
    text += "     RA       Dec      Mag  Diam  Ill  Elong  EarthD    SunD\n";
    text += "                                  (%)  (deg) (km/AU)    (AU)\n";
    for (int32_t body = 0; body < kComputedBodyCount; ++body) {
        const SolarBodyRecord& r = g_solarBodies[body];
        if (r.ra < 0.0f)
            continue;   // not computed: there is no place to list
        char raText[kCoordTextBytes];
        char decText[kCoordTextBytes];
        RaDecTexts(r.ra, r.dec, raText, decText);
        const BodyColumns c = ColumnsOf(body, r.magnitude, r.semidiameter, r.illuminatedPercent, r.elongation, "  ---");
        std::string earth;
        std::string sun;
        if (body == kBodySun) {
            earth = FormatText("%7.2f", static_cast<double>(r.earthDistance));
            sun = "    ---";
        } else if (body == kBodyMoon) {
            // The Moon's distance is printed in whole kilometres, the others in AU. Its distance
            // from the Sun is taken to be the Earth's, read from the Sun's record.
            earth = FormatText("%7d", static_cast<int>(r.earthDistance));
            sun = FormatText("%7.2f", static_cast<double>(g_solarBodies[kBodySun].earthDistance));
        } else {
            earth = FormatText("%7.2f", static_cast<double>(r.earthDistance));
            sun = FormatText("%7.2f", static_cast<double>(r.sunDistance));
        }
        text += std::string(kSolarBodyNames[body]) + "\n";
        text += FormatText("%s %s  %s  %s %s  %s %s %s\n\n", raText, decText, c.magnitude.c_str(), c.diameter.c_str(), c.illuminated.c_str(), c.elongation.c_str(), earth.c_str(), sun.c_str());
    }
    return text;
}

std::string CometEphemerisText()
{
    // An empty comet table has no first record to take the time from: the chart time stands in.
    std::string text = Header(g_cometTable.empty() ? CurrentJulianDate() : g_cometTable.front().jd);
    text += "       Name                                RA         Dec     Mag    E    EarthD    SunD  \n\n";
    for (size_t k = 0; k < g_cometTable.size(); ++k) {
        // Records and names are separate tables joined by index, so a record with no name row at
        // its index is passed over below.
        const CometRecord& r = g_cometTable[k];
        // A line that did not read, or a comet that could not be computed, has no place to list.
        if (r.ra < 0.0f || k >= g_cometNames.size())
            continue;
        // The outer trim removes the blank left before the bracket when the name is empty:
        // designation 1P alone gives (1P).
        std::string name =
            Trimmed((Trimmed(g_cometNames[k].name) + " (" + Trimmed(g_cometNames[k].designation) + ")").c_str());
        // resize pads a short name and also cuts a long one: 30 characters of name with 12 of
        // designation would make 45. The %-37s below could pad but not cut.
        name.resize(kCometNameColumn, ' ');
        name += ' ';
        char raText[kCoordTextBytes];
        char decText[kCoordTextBytes];
        RaDecTexts(r.ra, r.dec, raText, decText);
        text += FormatText("%-37s %s %s  %s  %5.1f %7.2f %7.2f\n\n", name.c_str(), raText, decText, MagnitudeText(r.magnitude).c_str(), r.elongation / 10.0, static_cast<double>(r.earthDistance), static_cast<double>(r.sunDistance));
    }
    return text;
}

std::string PlanetTrackEphemerisText(std::string* failure)
{
    std::vector<uint8_t> bytes;
    PlanetTrackHeader header;
    std::string keptAs;
    const PlanetTracksFileStatus status = ReadPlanetTracksFile(&bytes, &header, &keptAs);
    // The caller takes an empty failure text to mean that the listing is good, so it is filled on
    // this path and on no other.
    if (status != kPlanetTracksOk) {
        *failure = status == kPlanetTracksMissing ? std::string("Error opening file ") + kPlanetTracksFileName
                                                  : PlanetTracksDamageText(status, keptAs);
        return {};
    }
    std::string text = "      Local Time        U.T.          RA        Dec      Mag  Diam   Ill  Elong\n";
    for (int32_t body = 0; body < kComputedBodyCount; ++body) {
        // The heading waits in section and joins the text once a point of this body has been
        // listed.
        std::string section = std::string(kSolarBodyNames[body]) + "\n";
        bool listed = false;
        const int32_t points = PlanetTrackPointCount(header, body);
        // The header's count comes from the file; the second bound stops at the end of the body's
        // block even if that count is larger.
        for (int32_t k = 0; k < points && k < kPlanetTrackBlockPoints; ++k) {
            const SolarBodyRecord r = DecodePlanetTrackPoint(bytes, body, k);
            if (r.ra < 0.0f)
                continue;   // not computed for this date
            const ListingClock c = ClockOf(r.jd);
            char raText[kCoordTextBytes];
            char decText[kCoordTextBytes];
            RaDecTexts(r.ra, r.dec, raText, decText);
            const BodyColumns cols =
                ColumnsOf(body, r.magnitude, r.semidiameter, r.illuminatedPercent, r.elongation, "   ---");
            // This table has one column for the suffix: a, p or a blank.
            const char suffix = ViewParams.time12Hour != 0 ? c.suffix[0] : ' ';
            section += FormatText("%d %s %2d %2d:%02d%c  %s %2d %2d:%02d  %s %s  %s  %s  %s  %s\n", c.localYear, Month(c.localMonth), static_cast<int>(c.localDay), c.hour12, c.localMinute, suffix, Month(c.utMonth), static_cast<int>(c.utDay), c.utHour, c.utMinute, raText, decText, cols.magnitude.c_str(), cols.diameter.c_str(), cols.illuminated.c_str(), cols.elongation.c_str());
            listed = true;
        }
        if (listed)
            text += section + "\n";   // a body none of whose points was computed is left out
    }
    return text;
}


std::string TrackEphemerisText(int32_t slot)
{
    std::string text = "      Local Time        U.T.          RA        Dec     Mag  E.D.  S.D. Elong\n";
    const int32_t count = static_cast<int32_t>(g_minorBodyTracks.size());
    // A negative slot runs over all tracks. A slot past the end leaves first above last, such as 5
    // and 2 with three tracks, so the loop does not run and the column heading stands alone.
    const int32_t first = slot < 0 ? 0 : slot;
    const int32_t last = slot < 0 ? count - 1 : std::min(slot, count - 1);
    for (int32_t s = first; s <= last; ++s) {
        const MinorBodyTrack& track = g_minorBodyTracks[static_cast<size_t>(s)];
        text += TrackTitle(track.header) + "\n";
        for (const TrackPoint& p : track.points) {
            // A date that is not finite ends the track, and the points after it are not looked at.
            // The planet listing differs: it skips a point without a place and goes on.
            if (!std::isfinite(p.jd))
                break;
            const ListingClock c = ClockOf(p.jd);
            char raText[kCoordTextBytes];
            char decText[kCoordTextBytes];
            RaDecTexts(p.ra, p.dec, raText, decText);
            const char suffix = ViewParams.time12Hour != 0 ? c.suffix[0] : ' ';
            const std::string magnitude =
                p.magnitude <= kUnknownBelow ? " -- " : FormatText("%4.1f", static_cast<double>(p.magnitude));
            // Tenths of a degree again: 1 to 1799 print as numbers, other values give dashes
            // padded to the same five characters.
            const std::string elongation =
                p.elongation <= 0 || p.elongation >= 1800 ? " --- " : FormatText("%5.1f", p.elongation / 10.0);
            text += FormatText("%d %s %2d %2d:%02d%c  %s %2d %2d:%02d  %s %s %s %5.2f %5.2f %s\n", c.localYear, Month(c.localMonth), static_cast<int>(c.localDay), c.hour12, c.localMinute, suffix, Month(c.utMonth), static_cast<int>(c.utDay), c.utHour, c.utMinute, raText, decText, magnitude.c_str(), static_cast<double>(p.earthDistance), static_cast<double>(p.sunDistance), elongation.c_str());
        }
        text += "\n";
    }
    return text;
}
