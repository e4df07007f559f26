// Comet and asteroid tracks: the astcom.trk codec, computation, placing,
// removal and drawing.
#include "solarsys/minor_body_tracks.h"

#include <cstdio>
#include <cstring>

#include "chart/chart_layers.h"
#include "chart/field_navigation.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "chart/symbol_painters.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_open.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/vsop87.h"
#include "ui/shell_hooks.h"

// Computes the positions of a comet or asteroid at equal time steps, keeps them as tracks in
// memory, converts them to and from a packed little-endian file, and draws them on the chart. A
// build reads the elements, makes a header from them, computes the points and only then places the
// finished track in the shared list, so a failed build leaves that list as it was. Loading fills
// the same list after checking the bytes, saving writes it back, and plotting walks it in slot
// order. Whatever changes the number of tracks must also bring the separate count up to date.
std::vector<MinorBodyTrack> g_minorBodyTracks;
int32_t g_trackCount = 0;

namespace {

constexpr int32_t kCmdShowTracksItem = 32804;   // "Show Tracks"
constexpr int32_t kDataBoxSolarSystem = 6;

// Has to follow each change in the vector's size, since the count is a separate variable and does
// not follow by itself.
void SyncCount() { g_trackCount = static_cast<int32_t>(g_minorBodyTracks.size()); }

// Elements, dates and points are not compared, so a new run for the same body counts as the same
// track even with another start or step. The lengths 30 and 12 are the characters the file keeps,
// without the closing NUL.
bool SameTrack(const TrackHeader& a, const TrackHeader& b)
{
    return std::strncmp(a.name, b.name, 30) == 0 && std::strncmp(a.designation, b.designation, 12) == 0 &&
           a.number == b.number && a.kind == b.kind;
}

}  // namespace

void EncodeTrackHeader(const TrackHeader& h, uint8_t out[kTrackHeaderSize])
{
    // Bytes 30 and 43 are not written by the copies below, so this clearing is what ends both
    // texts with a NUL in the file.
    std::memset(out, 0, kTrackHeaderSize);
    std::memcpy(out, h.name, 30);
    std::memcpy(out + 31, h.designation, 12);
    PutI32(out + 44, h.number);
    PutI32(out + 48, h.pointCount);
    PutI32(out + 52, h.kind);
    PutI32(out + 56, h.layout);
    PutI16(out + 60, h.year);
    PutI16(out + 62, h.month);
    PutF32(out + 64, h.day);
    // The record is packed: this double starts at 68, which is not a multiple of 8. The fields
    // therefore go out one by one at fixed offsets instead of as a copy of the struct.
    PutF64(out + 68, h.q);
    PutF64(out + 76, h.perihelionJd);
    PutF64(out + 84, h.M);
    PutF64(out + 92, h.a);
    PutF64(out + 100, h.e);
    PutF64(out + 108, h.omega);
    PutF64(out + 116, h.node);
    PutF64(out + 124, h.i);
    PutF32(out + 132, h.equinox);
    PutF32(out + 136, h.magnitude1);
    PutF32(out + 140, h.magnitude2);
    // Six 2-byte codes fill 144 to 155: the first is at 144, the last at 144 + 2 * 5 = 154, and
    // the next field starts at 156.
    for (int k = 0; k < 6; ++k)
        PutI16(out + 144 + 2 * k, h.codes[k]);
    PutF32(out + 156, h.bv);
    PutF32(out + 160, h.diameter);
}

// Reads the offsets EncodeTrackHeader writes, so a change to one must be made in both. Nothing is
// checked here; DecodeTracksFile judges the kind and the point count afterwards.
TrackHeader DecodeTrackHeader(const uint8_t in[kTrackHeaderSize])
{
    TrackHeader h;
    // Copies 30 of the 31 bytes, so the NUL from the member's initializer stays at the end even if
    // the file has a full-length name without one.
    std::memcpy(h.name, in, 30);
    std::memcpy(h.designation, in + 31, 12);
    h.number = GetI32(in + 44);
    h.pointCount = GetI32(in + 48);
    h.kind = GetI32(in + 52);
    h.layout = GetI32(in + 56);
    h.year = GetI16(in + 60);
    h.month = GetI16(in + 62);
    h.day = GetF32(in + 64);
    h.q = GetF64(in + 68);
    h.perihelionJd = GetF64(in + 76);
    h.M = GetF64(in + 84);
    h.a = GetF64(in + 92);
    h.e = GetF64(in + 100);
    h.omega = GetF64(in + 108);
    h.node = GetF64(in + 116);
    h.i = GetF64(in + 124);
    h.equinox = GetF32(in + 132);
    h.magnitude1 = GetF32(in + 136);
    h.magnitude2 = GetF32(in + 140);
    for (int k = 0; k < 6; ++k)
        h.codes[k] = GetI16(in + 144 + 2 * k);
    h.bv = GetF32(in + 156);
    h.diameter = GetF32(in + 160);
    return h;
}

// Fills all 31 bytes without a gap: the single illumination byte at 20 puts the two distances at
// the odd offsets 21 and 25, and the elongation ends at byte 30.
void EncodeTrackPoint(const TrackPoint& p, uint8_t out[kTrackPointSize])
{
    PutF64(out, p.jd);
    PutF32(out + 8, p.ra);
    PutI32(out + 12, p.dec);
    PutF32(out + 16, p.magnitude);
    out[20] = p.illuminatedPercent;
    PutF32(out + 21, p.earthDistance);
    PutF32(out + 25, p.sunDistance);
    PutI16(out + 29, p.elongation);
}

TrackPoint DecodeTrackPoint(const uint8_t in[kTrackPointSize])
{
    TrackPoint p;
    p.jd = GetF64(in);
    p.ra = GetF32(in + 8);
    p.dec = GetI32(in + 12);
    p.magnitude = GetF32(in + 16);
    p.illuminatedPercent = in[20];
    p.earthDistance = GetF32(in + 21);
    p.sunDistance = GetF32(in + 25);
    p.elongation = GetI16(in + 29);
    return p;
}

// Fields a comet does not have, such as M, a, the number and the codes, keep the zeros of the
// struct's initializers and are stored like that. A text too long for its member is cut and still
// ends with a NUL.
TrackHeader CometTrackHeader(const CometElements& e, const char* name, const char* designation, int32_t points)
{
    TrackHeader h;
    std::snprintf(h.name, sizeof h.name, "%s", name);
    std::snprintf(h.designation, sizeof h.designation, "%s", designation);
    h.pointCount = points;
    h.kind = kMinorComet;
    h.year = e.perihelionYear;
    h.month = e.perihelionMonth;
    h.day = e.perihelionDay;
    h.q = e.q;
    h.perihelionJd = e.perihelionJd;
    h.e = e.e;
    h.omega = e.omega;
    h.node = e.node;
    h.i = e.i;
    h.equinox = e.equinox;
    h.magnitude1 = e.g;
    h.magnitude2 = e.k;
    return h;
}

TrackHeader AsteroidTrackHeader(const AsteroidElements& e, const char* name, int32_t layout, int32_t points)
{
    TrackHeader h;
    // The limit of 19 leaves 18 characters and a NUL, although the member is larger.
    // AsteroidElementsOfTrack copies back the same 18.
    std::snprintf(h.name, 19, "%s", name);
    h.number = e.number;
    h.pointCount = points;
    h.kind = kMinorAsteroid;
    h.layout = layout;
    h.year = e.epochYear;
    h.month = e.epochMonth;
    h.day = e.epochDay;
    h.M = e.M;
    h.a = e.a;
    h.e = e.e;
    h.omega = e.omega;
    h.node = e.node;
    h.i = e.i;
    h.equinox = e.equinox;
    h.magnitude1 = e.H;
    h.magnitude2 = e.G;
    std::memcpy(h.codes, e.codes, sizeof h.codes);
    h.bv = e.bv;
    h.diameter = e.diameter;
    return h;
}

// For example, the name " Ceres " with number 1 gives "Ceres (1)". An asteroid without a number
// takes the comet form, where an empty designation leaves just the name because the two joining
// blanks are trimmed off.
std::string TrackTitle(const TrackHeader& h)
{
    const auto trimmed = [](const std::string& text) {
        const size_t first = text.find_first_not_of(' ');
        // A text of blanks alone has no first character to keep and gives an empty string. Past
        // this test a last non-blank is sure to exist, so the length is at least 1.
        return first == std::string::npos ? std::string()
                                           : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    // The length is bounded by the array, so the read ends there even when no NUL is found.
    const std::string name(h.name, strnlen(h.name, sizeof h.name));
    if (h.kind == kMinorAsteroid && h.number > 0)
        return trimmed(name) + " (" + std::to_string(h.number) + ")";
    return trimmed(name + "  " + std::string(h.designation, strnlen(h.designation, sizeof h.designation)));
}

// The way back from CometTrackHeader: the two general magnitude fields become g and k again, where
// an asteroid's header holds H and G.
CometElements CometElementsOfTrack(const TrackHeader& h)
{
    CometElements e;
    std::memcpy(e.name, h.name, 30);
    std::memcpy(e.designation, h.designation, 12);
    e.perihelionYear = h.year;
    e.perihelionMonth = h.month;
    e.perihelionDay = h.day;
    e.q = h.q;
    e.perihelionJd = h.perihelionJd;
    e.e = h.e;
    e.omega = h.omega;
    e.node = h.node;
    e.i = h.i;
    e.g = h.magnitude1;
    e.k = h.magnitude2;
    e.equinox = 2000.0f;   // the angles are stored reduced to J2000
    return e;
}

AsteroidElements AsteroidElementsOfTrack(const TrackHeader& h)
{
    AsteroidElements e;
    std::memcpy(e.name, h.name, 18);
    e.number = h.number;
    e.epochYear = h.year;
    e.epochMonth = h.month;
    e.epochDay = h.day;
    e.M = h.M;
    e.a = h.a;
    e.e = h.e;
    e.omega = h.omega;
    e.node = h.node;
    e.i = h.i;
    e.H = h.magnitude1;
    e.G = h.magnitude2;
    std::memcpy(e.codes, h.codes, sizeof e.codes);
    e.bv = h.bv;
    e.diameter = h.diameter;
    return e;
}

// The output is cleared first and filled only after the last track has passed, so a result other
// than kTracksFileOk comes with an empty list, never with the tracks read before the bad one.
TracksFileStatus DecodeTracksFile(const std::vector<uint8_t>& bytes, std::vector<MinorBodyTrack>* tracks)
{
    tracks->clear();
    // No bytes at all count as no tracks, but 1 to 3 bytes are a cut-off count and therefore
    // damage.
    if (bytes.size() < 4)
        return bytes.empty() ? kTracksFileEmpty : kTracksFileDamaged;
    const int32_t count = GetI32(bytes.data());
    if (count <= 0)
        return kTracksFileEmpty;
    if (count > kMaxMinorBodyTracks)
        return kTracksFileDamaged;
    size_t at = 4;
    std::vector<MinorBodyTrack> read;
    for (int32_t t = 0; t < count; ++t) {
        // The subtraction cannot wrap below zero, because the position moves forward only over
        // bytes already found to be there.
        if (bytes.size() - at < static_cast<size_t>(kTrackHeaderSize))
            return kTracksFileDamaged;
        MinorBodyTrack track;
        track.header = DecodeTrackHeader(bytes.data() + at);
        at += kTrackHeaderSize;
        const int32_t n = track.header.pointCount;
        // Must come before the size test below, which multiplies by n: a negative count turned
        // into size_t would become huge.
        if (n < 1 || n > kMaxTrackPoints || (track.header.kind != kMinorComet && track.header.kind != kMinorAsteroid))
            return kTracksFileDamaged;
        // With one track of two points the file needs 4 + 164 + 2 * 31 = 230 bytes. Bytes after
        // the last announced track are not looked at.
        if (bytes.size() - at < static_cast<size_t>(n) * kTrackPointSize)
            return kTracksFileDamaged;
        for (int32_t p = 0; p < n; ++p, at += kTrackPointSize) {
            const TrackPoint point = DecodeTrackPoint(bytes.data() + at);
            // A track is only stored once every point was computed.
            if (!IsSoundStoredPlace(point.jd, point.ra, point.dec, point.earthDistance, point.sunDistance, false))
                return kTracksFileDamaged;
            track.points.push_back(point);
        }
        read.push_back(std::move(track));
    }
    *tracks = std::move(read);
    return kTracksFileOk;
}

std::vector<uint8_t> EncodeTracksFile(const std::vector<MinorBodyTrack>& tracks)
{
    // Starts with room for the count alone. Without tracks these four zero bytes are the whole
    // result, which DecodeTracksFile reads as empty.
    std::vector<uint8_t> bytes(4);
    PutI32(bytes.data(), static_cast<int32_t>(tracks.size()));
    for (const MinorBodyTrack& t : tracks) {
        const size_t at = bytes.size();
        // Resizing may move the buffer, so the place of each record is kept as an offset and the
        // pointer is taken anew from data() afterwards.
        bytes.resize(at + kTrackHeaderSize + t.points.size() * kTrackPointSize);
        TrackHeader h = t.header;
        // The count comes from the points really written, not from the stored header, because the
        // decoder uses it to find where the next track starts.
        h.pointCount = static_cast<int32_t>(t.points.size());
        EncodeTrackHeader(h, bytes.data() + at);
        for (size_t p = 0; p < t.points.size(); ++p)
            EncodeTrackPoint(t.points[p], bytes.data() + at + kTrackHeaderSize + p * kTrackPointSize);
    }
    return bytes;
}

namespace {

// What the load says of astcom.trk in the message of an unreadable file.
constexpr char kTracksFileWhat[] = "track file";

// astcom.trk as it is on disk is the user's and must not be written over:
// it cannot be read whole, or it is damaged (a damaged file that could not
// be set aside at start is still there). A missing file may be written.
bool TracksFileToBeLeftAlone()
{
    if (!PathExists(kTracksFileName))
        return false;
    std::vector<uint8_t> bytes;
    bool longer = false;
    // Looks at the file as it is at the time of saving and does not rely on the load's result, so
    // it also covers a file that changed in between. An empty or sound file gives false and may be
    // replaced.
    if (!ReadFileAtMost(kTracksFileName, kLargestTracksFile, &bytes, &longer))
        return true;
    std::vector<MinorBodyTrack> tracks;
    return longer || DecodeTracksFile(bytes, &tracks) == kTracksFileDamaged;
}

}  // namespace

TracksFileStatus LoadTracksFile()
{
    // Emptied before anything is tried, so each early return leaves no tracks and a count of 0.
    g_minorBodyTracks.clear();
    SyncCount();
    // Never replaced by this run's tracks: the user's tracks may be in it.
    if (TellWhenSettingsFileUnreadable(kTracksFileName, kTracksFileWhat))
        return kTracksFileUnreadable;
    std::vector<uint8_t> bytes;
    bool longer = false;
    // A missing file is the ordinary case of a first run and gives no message.
    if (!PathExists(kTracksFileName))
        return kTracksFileEmpty;
    if (!ReadFileAtMost(kTracksFileName, kLargestTracksFile, &bytes, &longer)) {
        NoteSolarMessage("The track file astcom.trk could not be read; it was left as it is.");
        ShowPendingSolarMessage();
        return kTracksFileUnreadable;
    }
    std::vector<MinorBodyTrack> tracks;
    // More than 20 full tracks can hold is damage, not tracks.
    const TracksFileStatus status = longer ? kTracksFileDamaged : DecodeTracksFile(bytes, &tracks);
    if (status == kTracksFileDamaged) {
        // Kept for the user rather than deleted: the program starts without
        // tracks. One that cannot be set aside stays, and no save replaces it.
        const std::string kept = KeepDamagedFile(kTracksFileName);
        const std::string text =
            kept.empty() ? std::string("The track file astcom.trk is damaged and could not be set aside; it was "
                                       "left as it is.")
                         : "The track file astcom.trk is damaged; it was set aside as " + kept + ".";
        NoteSolarMessage(text.c_str());
        ShowPendingSolarMessage();
        return status;
    }
    // An empty file comes here too and moves in an empty list.
    g_minorBodyTracks = std::move(tracks);
    SyncCount();
    return status;
}

// The two tests before writing return 0 without a message of their own; a failed write shows one.
// The tracks in memory stay unchanged in each case.
int SaveTracksFile()
{
    // What the load named as unreadable or left as it is stays as it is.
    if (SettingsFileUnreadable(kTracksFileName) || TracksFileToBeLeftAlone())
        return 0;
    if (WriteFileAtomically(kTracksFileName, EncodeTracksFile(g_minorBodyTracks)) != kWriteOk) {
        NoteSolarMessage("Error writing Ephemerides to file.");
        ShowPendingSolarMessage();
        return 0;
    }
    return 1;
}

int ComputeMinorBodyTrack(int32_t kind, double startJd, double stepDays, int32_t count, const CometElements* comet,
                          const AsteroidElements* asteroid, std::vector<TrackPoint>* points)
{
    points->clear();
    // Each pointer must be given exactly when the kind calls for it. For a comet, a null comet
    // pointer makes both sides of the first comparison true and is refused, and so is an asteroid
    // pointer passed along with it.
    if ((kind == kMinorComet) == (comet == nullptr) || (kind == kMinorAsteroid) == (asteroid == nullptr))
        return 0;
    const double node = comet != nullptr ? comet->node : asteroid->node;
    const double incl = comet != nullptr ? comet->i : asteroid->i;
    double a = 0, b = 0, c = 0, A = 0, B = 0, C = 0;
    // These constants depend on the node and inclination alone, which are the same for the whole
    // track, so they are computed once before the loop.
    ComputeOrbitEquatorialConstants(node, incl, &a, &b, &c, &A, &B, &C);
    for (int32_t p = 0; p < count; ++p) {
        TrackPoint t;
        // Multiplying from the start keeps rounding errors from adding up over the steps. A start
        // of 2460000.5 with a step of 5 gives 2460000.5, 2460005.5 and 2460010.5.
        t.jd = startJd + stepDays * p;
        double X = 0, Y = 0, Z = 0, r = 0;
        // The Sun's vector has to come first, since the position call takes X, Y and Z; the ||
        // skips that call when the vector failed.
        if (ComputeSunVectorJ2000(t.jd, &X, &Y, &Z) == 0 ||
            ComputeMinorBodyPosition(kind, a, b, c, A, B, C, t.jd, X, Y, Z, comet, asteroid, &t.earthDistance, &r,
                                     &t.illuminatedPercent, &t.elongation, &t.magnitude, &t.ra, &t.dec) == 0)
            return 0;
        t.sunDistance = static_cast<float>(r);
        points->push_back(t);
    }
    return 1;
}

// Takes the track by value, so a caller can move it in, and a refused track is simply dropped.
int PlaceMinorBodyTrack(MinorBodyTrack track)
{
    const int32_t n = static_cast<int32_t>(track.points.size());
    // The header's count must agree with the points, or the track would not be complete.
    if (n < 1 || n > kMaxTrackPoints || track.header.pointCount != n)
        return -1;
    // The search runs before the limit is tested, so an existing track can be replaced even when
    // all 20 slots are taken. It keeps its slot, and the count needs no update because the size
    // stays the same.
    for (size_t k = 0; k < g_minorBodyTracks.size(); ++k)
        if (SameTrack(g_minorBodyTracks[k].header, track.header)) {
            g_minorBodyTracks[k] = std::move(track);
            return static_cast<int>(k);
        }
    if (g_minorBodyTracks.size() >= static_cast<size_t>(kMaxMinorBodyTracks))
        return -1;
    g_minorBodyTracks.push_back(std::move(track));
    SyncCount();
    return static_cast<int>(g_minorBodyTracks.size()) - 1;
}

// Works on a local track until PlaceMinorBodyTrack accepts it; the display settings and the chart
// are touched only after that.
TrackBuildStatus BuildMinorBodyTrack(int32_t kind, int32_t index, double startJd, double stepDays, int32_t count)
{
    // Tested before any element file is read, and it returns without a message. It also ensures
    // that a computed track has a first point.
    if (count < 1 || count > kMaxTrackPoints)
        return kTrackNotComputed;
    MinorBodyTrack track;
    CometElements comet;
    AsteroidElements asteroid;
    int computed = 0;
    if (kind == kMinorComet) {
        char name[31];
        char designation[13];
        if (ReadCometElements(index, name, designation, &comet) == 0) {
            ShowPendingSolarMessage();
            return kTrackNotFound;
        }
        track.header = CometTrackHeader(comet, name, designation, count);
        computed = ComputeMinorBodyTrack(kind, startJd, stepDays, count, &comet, nullptr, &track.points);
    } else if (kind == kMinorAsteroid) {
        char name[19];
        if (ReadAsteroidElementRecord(index, name, &asteroid) == 0)
            return kTrackNotFound;
        // The layout of the selected element file goes into the header, so the track still carries
        // it after another file is chosen.
        track.header = AsteroidTrackHeader(asteroid, name, g_asteroidFileLayout, count);
        computed = ComputeMinorBodyTrack(kind, startJd, stepDays, count, nullptr, &asteroid, &track.points);
    } else {
        return kTrackNotFound;
    }
    if (computed == 0) {
        NoteSolarMessage("Unable to compute coordinates.\nCheck validity of orbital elements.");
        ShowPendingSolarMessage();
        return kTrackNotComputed;
    }
    // A copy is needed because the track is moved away in the next statement, while its first
    // point is still used to centre the chart.
    const TrackPoint first = track.points.front();
    if (PlaceMinorBodyTrack(std::move(track)) < 0)
        return kTrackNoRoom;
    ViewParams.showTracks = 1;
    if (g_chartLayerHooks.checkMenuItem)
        g_chartLayerHooks.checkMenuItem(kCmdShowTracksItem, 1);
    // The previous-centre copies follow, or Slew To Object would go to the old centre.
    SetChartCentre(first.ra, first.dec);
    if (g_shellHooks.closeDataBoxes)
        g_shellHooks.closeDataBoxes();
    RedrawChart();
    // At the middle of the plot area, which need not start at the window's corner.
    if (g_shellHooks.showDataBox)
        g_shellHooks.showDataBox(kDataBoxSolarSystem, (ChartState.plotLeft + ChartState.plotRight + 1) / 2,
                                 (ChartState.plotTop + ChartState.plotBottom + 1) / 2);
    return kTrackBuilt;
}

// A slot out of range is ignored. The tracks behind the removed one change their slot, so a slot
// number remembered from before may mean another track.
void RemoveMinorBodyTrack(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(g_minorBodyTracks.size()))
        return;
    g_minorBodyTracks.erase(g_minorBodyTracks.begin() + slot);
    SyncCount();
}

// Symbols are drawn only for points inside the chart, but joining lines also run to projected
// points outside it. The pen and brush found at the start are put back at the end.
void PlotMinorBodyTracks(DeviceContext* dc, int device)
{
    // Must stay ahead of the code below, which uses the device as an index into the style tables.
    if (device < kDeviceScreen || device > kDeviceClipboard)
        return;
    if (device == kDeviceScreen) {
        // Hits belong to the last screen drawing only, so printing or copying leaves them usable.
        // The planet track hits are reset here as well, so those must be appended after this call
        // to be kept.
        g_trackPointHitCount = 0;
        g_planetTrackHitCount = 0;
    }
    const Pen oldPen = dc->pen();
    const Brush oldBrush = dc->brush();
    const int32_t lineWidth = device == kDeviceScreen ? 1 : StyleSet.symbols[device][kElementTrackLines].penWidth;
    const bool labels = ViewParams.ssShowLabels != 0;
    for (size_t slot = 0; slot < g_minorBodyTracks.size(); ++slot) {
        const MinorBodyTrack& track = g_minorBodyTracks[slot];
        const TrackHeader& h = track.header;
        const int element = h.kind == kMinorComet ? kElementComet : kElementAsteroid;
        const int labelKind = h.kind == kMinorComet ? kLabelComet : kLabelAsteroid;
        const COLORREF colour = ElementColour(device, element);
        const SymbolStyle& style = StyleSet.symbols[device][element];
        const Pen linePen = SolidPen(lineWidth, colour);
        const Pen symbolPen = SolidPen(style.penWidth, colour);
        const float radius = ElementHalfSize(element, device);
        g_symbolPen.colour = ElementColour(device, kColourSymbolOutline);
        bool havePrevious = false;
        int32_t px = 0, py = 0;
        int insideCount = 0;
        int32_t lastInside = -1;
        int32_t lx = 0, ly = 0;
        // Takes the position as arguments because the point to label is usually not the one the
        // loop is at.
        const auto label = [&](int32_t index, int32_t x, int32_t y, int endPoint) {
            const TrackPoint& p = track.points[static_cast<size_t>(index)];
            DrawSolarSystemLabel(dc, labelKind, h.name, h.designation, h.number, p.magnitude, p.jd, x, y,
                                 static_cast<int>(radius), endPoint, 1, device);
        };
        for (size_t i = 0; i < track.points.size(); ++i) {
            const TrackPoint& p = track.points[i];
            int32_t x = 0, y = 0;
            // A negative right ascension marks a point without a place. Skipping leaves the
            // previous position as it was, so the next line joins the points on either side of the
            // gap.
            if (p.ra < 0.0f || !ProjectToChart(p.ra, p.dec, &x, &y))
                continue;
            const bool inside = InsideChart(x, y);
            if (inside) {
                // Labels lag one inside point behind, because whether a point is the last inside
                // is known only when another follows or the loop ends. With three inside points,
                // the second triggers the first's label as an end point, the third triggers the
                // second's as a middle one, and the third's own follows after the loop.
                if (labels && lastInside >= 0)
                    label(lastInside, lx, ly, insideCount == 1 ? 1 : 0);
                // Selected anew for each symbol, because the line drawn for the point before has
                // left its own pen in the context.
                dc->SelectBrush(SolidBrush(colour));
                dc->SelectPen(symbolPen);
                (void)DrawChartSymbol(dc, x, y, style.shape, style.filled, radius, radius, kNoMagnitude,
                                      kNoPositionAngle, colour, device);
                // The hit stores the slot and the point index, which lead back to the entry in
                // g_minorBodyTracks.
                if (device == kDeviceScreen)
                    (void)AppendTrackPointHit(static_cast<int32_t>(slot), static_cast<int32_t>(i), x, y);
            }
            if (havePrevious && ViewParams.connectTrackPoints != 0) {
                dc->SelectPen(linePen);
                dc->MoveTo(px, py);
                dc->LineTo(x, y);
            }
            // Set for outside points too, so a line can enter or leave the chart between an inside
            // and an outside point.
            havePrevious = true;
            px = x;
            py = y;
            if (inside) {
                ++insideCount;
                lastInside = static_cast<int32_t>(i);
                lx = x;
                ly = y;
            }
        }
        // Labels the last inside point as an end point. If only one point was inside, this is its
        // only label; with none inside, lastInside is still -1 and nothing is drawn.
        if (labels && lastInside >= 0)
            label(lastInside, lx, ly, 1);
    }
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}

// Empties only the list in memory; astcom.trk is not touched.
void ResetMinorBodyTracks()
{
    g_minorBodyTracks.clear();
    SyncCount();
}
