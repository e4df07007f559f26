// Planet tracks: planets.trk, its computation and its drawer.
#include "solarsys/planet_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "chart/chart_layers.h"
#include "chart/program_file_watch.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "solarsys/moon_position.h"
#include "solarsys/planet_position.h"
#include "solarsys/pluto_position.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/sun_position.h"

namespace {

// The Sun's series gives distance, semidiameter and place but no brightness, so each Sun point
// gets this fixed one.
constexpr float kSunMagnitude = -26.7f;
// A body's block has this full size in the file, however few points were asked for, so a block's
// position depends on the body number alone.
constexpr int32_t kBlockBytes = kPlanetTrackBlockPoints * kPlanetTrackPointSize;

// Packs a point into 35 bytes without padding. After the single byte at 20 the later fields sit at
// odd offsets, so they go through the Put helpers and not through a struct copy. DecodePoint must
// use the same offsets.
void EncodePoint(const SolarBodyRecord& r, uint8_t* out)
{
    PutF64(out, r.jd);
    PutF32(out + 8, r.ra);
    PutI32(out + 12, r.dec);
    PutF32(out + 16, r.magnitude);
    out[20] = r.illuminatedPercent;
    PutF32(out + 21, r.earthDistance);
    PutF32(out + 25, r.sunDistance);
    PutI16(out + 29, r.elongation);
    PutF32(out + 31, r.semidiameter);
}

// The Sun and the Moon, the largest discs, stay below 1100 arc seconds; a
// semidiameter above this bound, negative or not a number is damage and
// would otherwise ask for a disc of millions of pixels.
constexpr float kLargestSemidiameter = 3600.0f;   // arc seconds

SolarBodyRecord DecodePoint(const uint8_t* in)
{
    SolarBodyRecord r;
    r.jd = GetF64(in);
    r.ra = GetF32(in + 8);
    r.dec = GetI32(in + 12);
    r.magnitude = GetF32(in + 16);
    r.illuminatedPercent = in[20];
    r.earthDistance = GetF32(in + 21);
    r.sunDistance = GetF32(in + 25);
    r.elongation = GetI16(in + 29);
    r.semidiameter = GetF32(in + 31);
    // The range test is negated on purpose: a NaN fails both comparisons and so lands here too,
    // which a plain test for "below 0 or above the limit" would let through.
    if (!(r.semidiameter >= 0.0f && r.semidiameter <= kLargestSemidiameter))
        r.semidiameter = 0.0f;   // drawn as the body's symbol
    return r;
}

// One body at jd; ra -1 when it cannot be computed. The Sun is computed for
// every point, so the elongation signs always belong to the point's date.
SolarBodyRecord ComputeBody(int body, double jd)
{
    SolarBodyRecord r;
    r.jd = jd;
    float sunDistance = 0, sunSemi = 0, sunRa = -1.0f;
    int sunDec = 0;
    const bool sun = ComputeSunFromSeries(jd, &sunDistance, &sunSemi, &sunRa, &sunDec) != 0;
    bool ok = false;
    if (body == kBodySun) {
        ok = sun;
        r.ra = sunRa;
        r.dec = sunDec;
        r.earthDistance = sunDistance;
        r.semidiameter = sunSemi;
        r.magnitude = kSunMagnitude;
        r.elongation = -9999;
    } else if (body == kBodyMoon) {
        // The Moon and the planets need the Sun's right ascension, so a failed Sun stops the
        // calculation before sunRa = -1 can be used. Pluto's call takes no Sun value and can
        // succeed without it.
        ok = sun && ComputeMoonPosition(jd, sunRa, &r.earthDistance, &r.sunDistance, &r.illuminatedPercent,
                                        &r.elongation, &r.magnitude, &r.semidiameter, &r.ra, &r.dec) != 0;
    } else if (body == kBodyPluto) {
        ok = ComputePlutoPosition(jd, &r.earthDistance, &r.sunDistance, &r.illuminatedPercent, &r.elongation,
                                  &r.magnitude, &r.semidiameter, &r.ra, &r.dec) != 0;
    } else {
        ok = sun && ComputePlanetPosition(body, jd, &r.earthDistance, &r.sunDistance, &r.illuminatedPercent,
                                          &r.elongation, &r.magnitude, &r.semidiameter, &r.ra, &r.dec, sunRa) != 0;
    }
    // A failed call may have filled some fields already, so the whole record is cleared. The date
    // is kept, and ra = -1 tells the drawing code and the point reader to pass over the point.
    if (!ok) {
        r = SolarBodyRecord{};
        r.jd = jd;
        r.ra = -1.0f;
    }
    return r;
}

// The parts may have opposite signs, so what counts is the sum: 1 day and 6 hours is 1.25, while
// -0.5 days and 6 hours is -0.25.
double StepDays(double days, int32_t hours) { return days + hours / 24.0; }

// planets.trk as last read and checked. The redraw and the point readers
// take it from here; it is read again only when the file was rewritten,
// replaced, set aside or removed since.
struct PlanetTracksCopy {
    ProgramFileWatch watch{kPlanetTracksFileName};
    PlanetTracksFileStatus status = kPlanetTracksMissing;
    std::vector<uint8_t> bytes;
    PlanetTrackHeader header{};
};

// The one copy for the whole program, built on first use. The drawer, the point readers and the
// writer share it, so a pointer into its bytes holds only until the file is next read.
PlanetTracksCopy& TracksCopy()
{
    static PlanetTracksCopy copy;
    return copy;
}

// Says at once, when it is met, that a damaged file was set aside: a message
// another computation left noted must not take its place.
const PlanetTracksCopy& CurrentTracksFile()
{
    PlanetTracksCopy& copy = TracksCopy();
    // Reading and reporting both depend on a change of the file, so a redraw neither reads an
    // unchanged file again nor repeats its damage message.
    if (copy.watch.Changed()) {
        std::string keptAs;
        // When this fails the header keeps the values of an earlier read, so callers must look at
        // status before using header or bytes.
        copy.status = ReadPlanetTracksFile(&copy.bytes, &copy.header, &keptAs);
        const std::string damage = PlanetTracksDamageText(copy.status, keptAs);
        if (!damage.empty() && g_solarSysHooks.showMessage != nullptr)
            g_solarSysHooks.showMessage(damage.c_str());
    }
    return copy;
}

}  // namespace

// Each body other than the Sun and the Moon shares the planets' count.
int32_t PlanetTrackPointCount(const PlanetTrackHeader& h, int32_t body)
{
    return body == kBodySun ? h.sunPoints : body == kBodyMoon ? h.moonPoints : h.planetPoints;
}

// Body numbers serve directly as block numbers, counted from the end of the header. Nothing is
// checked here: the caller must pass a full-sized buffer, a body from kBodySun to kBodyPluto and k
// within a block.
SolarBodyRecord DecodePlanetTrackPoint(const std::vector<uint8_t>& bytes, int32_t body, int32_t k)
{
    return DecodePoint(bytes.data() + kPlanetTrackHeaderSize + static_cast<size_t>(body) * kBlockBytes +
                       static_cast<size_t>(k) * kPlanetTrackPointSize);
}

// The layout is packed: each one-byte decimals field follows its 8-byte step, which puts the next
// step at 33 and then 42. The last count ends at byte 75. DecodePlanetTrackHeader reads the same
// offsets, so the two must change together, and files already written depend on them.
void EncodePlanetTrackHeader(const PlanetTrackHeader& h, uint8_t out[kPlanetTrackHeaderSize])
{
    PutI32(out, h.startYear);
    PutI32(out + 4, h.startMonth);
    PutI32(out + 8, h.startDay);
    PutI32(out + 12, h.startHour);
    PutI32(out + 16, h.startMinute);
    PutI32(out + 20, h.useUt);
    PutF64(out + 24, h.sunStepDays);
    out[32] = h.sunStepDecimals;
    PutF64(out + 33, h.moonStepDays);
    out[41] = h.moonStepDecimals;
    PutF64(out + 42, h.planetStepDays);
    out[50] = h.planetStepDecimals;
    PutI32(out + 51, h.sunStepHours);
    PutI32(out + 55, h.moonStepHours);
    PutI32(out + 59, h.planetStepHours);
    PutI32(out + 63, h.sunPoints);
    PutI32(out + 67, h.moonPoints);
    PutI32(out + 71, h.planetPoints);
}

PlanetTrackHeader DecodePlanetTrackHeader(const uint8_t in[kPlanetTrackHeaderSize])
{
    PlanetTrackHeader h;
    h.startYear = GetI32(in);
    h.startMonth = GetI32(in + 4);
    h.startDay = GetI32(in + 8);
    h.startHour = GetI32(in + 12);
    h.startMinute = GetI32(in + 16);
    h.useUt = GetI32(in + 20);
    h.sunStepDays = GetF64(in + 24);
    h.sunStepDecimals = in[32];
    h.moonStepDays = GetF64(in + 33);
    h.moonStepDecimals = in[41];
    h.planetStepDays = GetF64(in + 42);
    h.planetStepDecimals = in[50];
    h.sunStepHours = GetI32(in + 51);
    h.moonStepHours = GetI32(in + 55);
    h.planetStepHours = GetI32(in + 59);
    h.sunPoints = GetI32(in + 63);
    h.moonPoints = GetI32(in + 67);
    h.planetPoints = GetI32(in + 71);
    return h;
}

bool CheckPlanetTracksFile(const std::vector<uint8_t>& bytes, PlanetTrackHeader* header)
{
    // The size comes first because all later reads use fixed offsets into the buffer.
    if (bytes.size() != static_cast<size_t>(kPlanetTracksFileSize))
        return false;
    const PlanetTrackHeader h = DecodePlanetTrackHeader(bytes.data());
    // With each count between 1 and the block size, the loops over the points cannot run into the
    // next body's block.
    for (int32_t n : {h.sunPoints, h.moonPoints, h.planetPoints})
        if (n < 1 || n > kPlanetTrackBlockPoints)
            return false;
    // The total step is tested, as the computation uses it; a negative part made good by the other
    // passes here.
    for (double d : {StepDays(h.sunStepDays, h.sunStepHours), StepDays(h.moonStepDays, h.moonStepHours),
                     StepDays(h.planetStepDays, h.planetStepHours)})
        if (!std::isfinite(d) || d < 0.0)
            return false;
    // The points every reader takes: the first `points` of each block.
    for (int32_t body = kBodySun; body <= kBodyPluto; ++body)
        for (int32_t k = 0; k < PlanetTrackPointCount(h, body); ++k) {
            // Decoding has already turned an impossible semidiameter into 0, so that field alone
            // does not condemn the file.
            const SolarBodyRecord r = DecodePlanetTrackPoint(bytes, body, k);
            if (!IsSoundStoredPlace(r.jd, r.ra, r.dec, r.earthDistance, r.sunDistance, true))
                return false;
        }
    *header = h;
    // *header is written at the very end, so after a false result the caller still has its old
    // values.
    return true;
}

// Leaves bytes filled only when the file passes the check. A file that is found but cannot be read
// counts as missing, not as damaged, and is not set aside.
PlanetTracksFileStatus ReadPlanetTracksFile(std::vector<uint8_t>* bytes, PlanetTrackHeader* header,
                                            std::string* keptAs)
{
    bytes->clear();
    const std::string path = FindFileNoCase(".", kPlanetTracksFileName);
    if (path.empty() || !ReadWholeFile(path, bytes))
        return kPlanetTracksMissing;
    if (CheckPlanetTracksFile(*bytes, header))
        return kPlanetTracksOk;
    // Kept for the user, and out of the way of the next computation's rewrite.
    const std::string kept = KeepDamagedFile(path);
    // The rejected contents are dropped so that no caller can draw from them.
    bytes->clear();
    if (keptAs != nullptr)
        *keptAs = kept;
    // An empty name means the file could not be set aside, which the user is told in different
    // words.
    return kept.empty() ? kPlanetTracksDamagedKept : kPlanetTracksDamaged;
}

std::string PlanetTracksDamageText(PlanetTracksFileStatus status, const std::string& keptAs)
{
    if (status == kPlanetTracksDamaged)
        return std::string("The track file ") + kPlanetTracksFileName + " is damaged; it was set aside as " + keptAs +
               ".";
    if (status == kPlanetTracksDamagedKept)
        return kPlanetTracksDamagedKeptMessage;
    // A sound file and a missing one give no text; StatusForRead reports the missing file, while
    // the drawer stays silent about it.
    return {};
}

// Builds the complete file in memory from g_planetTrackParams, then writes it in one go. Returns 1
// when written; on a failed write it shows the message itself and returns 0, so the caller need
// not report it.
int ComputePlanetTracksFile()
{
    // A damaged file is set aside (and said) before the new one replaces it.
    (void)CurrentTracksFile();
    const PlanetTrackHeader& h = g_planetTrackParams;
    std::vector<uint8_t> bytes(kPlanetTracksFileSize, 0);
    EncodePlanetTrackHeader(h, bytes.data());
    // The start is converted once and each point is reckoned from it as start + step * i, so
    // rounding does not build up from point to point.
    const double start = JulianDateFromCalendar(h.startYear, h.startMonth, h.startDay, h.startHour, h.startMinute, 0,
                                                h.useUt != 0 ? 1 : 0, 0);
    for (int body = kBodySun; body <= kBodyPluto; ++body) {
        const double step = body == kBodySun ? StepDays(h.sunStepDays, h.sunStepHours)
                            : body == kBodyMoon ? StepDays(h.moonStepDays, h.moonStepHours)
                                                : StepDays(h.planetStepDays, h.planetStepHours);
        // At least one point is computed whatever the count says, so last is set before the loop
        // copies it, and the loop stays within the block.
        const int32_t count = std::max(1, std::min(PlanetTrackPointCount(h, body), kPlanetTrackBlockPoints));
        uint8_t* block = bytes.data() + kPlanetTrackHeaderSize + static_cast<size_t>(body) * kBlockBytes;
        SolarBodyRecord last;
        for (int32_t i = 0; i < kPlanetTrackBlockPoints; ++i) {
            // Slots past the count repeat the last computed point. With a count of 2, slots 0 and
            // 1 are computed and the rest equal slot 1, so ReadPlanetTrackRecord finds a real
            // record at any slot.
            if (i < count)
                last = ComputeBody(body, start + step * i);
            EncodePoint(last, block + static_cast<size_t>(i) * kPlanetTrackPointSize);
        }
    }
    const AtomicWriteStatus written = WriteFileAtomically(kPlanetTracksFileName, bytes);
    // The shared copy now predates the file. Forgetting comes before the status test, so it
    // happens after a failed write as well.
    TracksCopy().watch.Forget();
    if (written != kWriteOk) {
        NoteSolarMessage("Error opening file  PLANETS.TRK");
        ShowPendingSolarMessage();
        return 0;
    }
    return 1;
}

namespace {

// The status of the shared copy for a read of body, with the missing file said.
PlanetTracksFileStatus StatusForRead(int32_t body)
{
    // A body outside the range is treated like a missing file, without looking at the disk.
    const PlanetTracksFileStatus status =
        body < kBodySun || body > kBodyPluto ? kPlanetTracksMissing : CurrentTracksFile().status;
    // Damage is not reported here, because CurrentTracksFile has already spoken about it when it
    // read the file.
    if (status == kPlanetTracksMissing) {
        NoteSolarMessage("Error opening file  PLANETS.TRK");
        ShowPendingSolarMessage();
    }
    return status;
}

} // namespace

int ReadPlanetTrackPoint(int32_t body, float* ra, int32_t* dec)
{
    // This call also refreshes the shared copy, so it has to come before TracksCopy().bytes is
    // used.
    if (StatusForRead(body) != kPlanetTracksOk)
        return 0;
    const SolarBodyRecord r = DecodePlanetTrackPoint(TracksCopy().bytes, body, 0);
    // The first point could not be computed; *ra and *dec are left untouched.
    if (r.ra < 0.0f)
        return 0;
    *ra = r.ra;
    *dec = r.dec;
    return 1;
}

// Accepts any slot of the block, not just those below the point count. It returns 1 even for a
// point that could not be computed, so the caller must test record->ra for a negative value.
int ReadPlanetTrackRecord(int32_t body, int32_t k, SolarBodyRecord* record)
{
    if (body < kBodySun || body > kBodyPluto || k < 0 || k >= kPlanetTrackBlockPoints)
        return 0;
    if (StatusForRead(body) != kPlanetTracksOk)
        return 0;
    *record = DecodePlanetTrackPoint(TracksCopy().bytes, body, k);
    return 1;
}

void PlotPlanetTracks(DeviceContext* dc, int device)
{
    // device indexes the style tables below, so a value outside the known devices must stop here.
    if (device < kDeviceScreen || device > kDeviceClipboard)
        return;
    const PlanetTracksCopy& file = CurrentTracksFile();
    if (file.status != kPlanetTracksOk)
        return;   // a damaged file was said once and set aside
    const std::vector<uint8_t>& bytes = file.bytes;
    const PlanetTrackHeader& h = file.header;
    // The settings take on those of the file being drawn, so the dialog next opens with the values
    // behind the tracks on the chart.
    g_planetTrackParams = h;
    // The hits belong to the screen chart; drawing for another device leaves them usable.
    if (device == kDeviceScreen)
        g_planetTrackHitCount = 0;
    const int32_t lineWidth = device == kDeviceScreen ? 1 : StyleSet.symbols[device][kElementTrackLines].penWidth;
    const Pen oldPen = dc->pen();
    const Brush oldBrush = dc->brush();
    const bool labels = ViewParams.ssShowLabels != 0;
    for (int body = kBodySun; body <= kBodyPluto; ++body) {
        if (ViewParams.planetTrackFlags[body] == 0)
            continue;
        const int element = kElementFirstBody + body;
        const COLORREF colour = ElementColour(device, element);
        const int32_t connect = body == kBodySun    ? ViewParams.connectSunTrackPoints
                                : body == kBodyMoon ? ViewParams.connectMoonTrackPoints
                                                    : ViewParams.connectPlanetTrackPoints;
        const Pen linePen = SolidPen(lineWidth, colour);
        const Pen bodyPen = SolidPen(StyleSet.symbols[device][element].penWidth, colour);
        const Brush brush = SolarBodyFilled(device, element) ? SolidBrush(colour) : kNullBrush;
        g_symbolPen.colour = colour;
        const int32_t count = PlanetTrackPointCount(h, body);
        const uint8_t* block = bytes.data() + kPlanetTrackHeaderSize + static_cast<size_t>(body) * kBlockBytes;
        // Two positions are remembered: px, py for the last point that could be projected, inside
        // the chart or not, and lx, ly for the last one inside, which still awaits its label.
        bool havePrevious = false;
        int32_t px = 0, py = 0;
        int insideCount = 0;
        SolarBodyRecord lastInside;
        int32_t lx = 0, ly = 0, lOffset = 0;
        bool haveInside = false;
        for (int32_t i = 0; i < count; ++i) {
            const SolarBodyRecord r = DecodePoint(block + static_cast<size_t>(i) * kPlanetTrackPointSize);
            int32_t x = 0, y = 0;
            // A skipped point leaves px, py as they were, so the next line bridges the gap from
            // the last projected point.
            if (r.ra < 0.0f || !ProjectToChart(r.ra, r.dec, &x, &y))
                continue;
            // A point outside gets no symbol, hit or label, but still serves as a line end, so the
            // track runs on towards the chart's edge.
            const bool inside = InsideChart(x, y);
            int offset = 0;
            if (inside) {
                const float radius = SolarDiscRadius(r.semidiameter, element, device);
                // Selected anew for each symbol, because the connecting line of the point before
                // left its own pen in the context.
                dc->SelectPen(bodyPen);
                dc->SelectBrush(brush);
                const int pictures =
                    DrawSolarBodySymbol(dc, body, x, y, radius, r.elongation, r.illuminatedPercent, device);
                if (device == kDeviceScreen)
                    (void)AppendPlanetTrackHit(body, i, x, y);
                offset = static_cast<int>(radius);
                // The Saturn shape, when no picture was drawn for it, reaches further out, so its
                // label moves away too: a radius of 10 gives 10 + 11 = 21.
                if (StyleSet.symbols[device][element].shape == kShapeSaturn && pictures == 0)
                    offset += static_cast<int>(1.1 * radius);
                // Labels run one point behind, since whether a point is the last inside is known
                // only later. insideCount does not yet include the current point, so 1 means the
                // waiting label is the first. With three points inside, the flag is 1, 0 and then
                // 1 from the call after the loop.
                if (labels && haveInside)
                    DrawSolarSystemLabel(dc, kLabelBody, kSolarBodyNames[body], nullptr, 1,
                                         body == kBodyMoon ? kUnknownMagnitude : lastInside.magnitude, lastInside.jd,
                                         lx, ly, offset, insideCount == 1 ? 1 : 0, 1, device);
            }
            // Drawn after the symbol, so the line lies on top of it. The first projected point has
            // nothing to connect to.
            if (havePrevious && connect != 0) {
                dc->SelectPen(linePen);
                dc->MoveTo(px, py);
                dc->LineTo(x, y);
            }
            havePrevious = true;
            px = x;
            py = y;
            if (inside) {
                ++insideCount;
                haveInside = true;
                lastInside = r;
                lx = x;
                ly = y;
                lOffset = offset;
            }
        }
        // Labels the point still waiting; a body with no point inside the chart gets no label. The
        // Moon's magnitude is passed as unknown.
        if (labels && haveInside)
            DrawSolarSystemLabel(dc, kLabelBody, kSolarBodyNames[body], nullptr, 1,
                                 body == kBodyMoon ? kUnknownMagnitude : lastInside.magnitude, lastInside.jd, lx, ly,
                                 lOffset, 1, 1, device);
    }
    // The caller gets its context back with the pen and brush it had selected.
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}
