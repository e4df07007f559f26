/*
 * Turns a click at window position x, y into the nearest object of one kind, stores the selection
 * in globals and has the matching box writer produce its text, whose line count goes to
 * g_dataBoxSettings. Most pickers search the lists filled by the last drawing, whose positions
 * count from the plot's corner, so plotLeft and plotTop come off the click first. Stars can
 * instead be searched by sky position in a catalogue file. Doubles, variables and user objects are
 * found in a list, then read again from their file. Selections are stored before the writer runs,
 * because it is not passed the object.
 */
#include "objinfo/pickers.h"

#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_import.h"
#include "objinfo/user_data_box.h"

#include <algorithm>
#include <cstdio>

#include "chart/projection.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/zone_index.h"
#include "objinfo/dso_box.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/solar_system_box.h"
#include "objinfo/star_box.h"
#include "objinfo/star_kind_boxes.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_plot_tables.h"
#include "stars/double_star_files.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"
#include "stars/variable_star_files.h"

namespace {

// Starting best of the list searches, in pixels; the next constant serves the file search, which
// measures in arc seconds.
constexpr float kNoBestDistance = 1000.0f;
constexpr float kNoBestStarDistance = 99999.9f;
constexpr int32_t kGscMode = 2;
constexpr int32_t kFileSearchFaintLimit = 74;   // 7.4 mag: the position file is searched
constexpr int32_t kDsoWideField = 6000;         // arc seconds
constexpr int32_t kZoneStopArcsec = 36100;      // a zone's records this far from the point end it

// Type of the object an identity names, from its memory table; -1 unknown.
int32_t DsoTypeOfIdentity(uint32_t identity)
{
    // The flag bits of the identity choose the table, the auxiliary one being tested first. A
    // table that is not loaded, or a record number at or past its count, gives -1 instead of a
    // read outside the table.
    const uint32_t n = DsoRecordNumberOf(identity);
    if ((identity & kIdAuxiliary) != 0)
        return g_auxDsoTable != nullptr && n < static_cast<uint32_t>(g_auxDsoCount)
                   ? DsoTypeOf(g_auxDsoTable[n].base.typeByte) : -1;
    if ((identity & kIdMac) != 0)
        return g_macTable != nullptr && n < static_cast<uint32_t>(g_macCount) ? DsoTypeOf(g_macTable[n].typeByte) : -1;
    return g_dsoTable != nullptr && n < static_cast<uint32_t>(g_dsoCount) ? DsoTypeOf(g_dsoTable[n].typeByte) : -1;
}

// Whole arc seconds of a catalogue declination, halves away from zero.
int32_t DecArcsecRounded(int32_t decTenths)
{
    // Integer division cuts toward zero, so the 5 must carry the sign of the value: 15 gives 20 /
    // 10 = 2, -15 gives -20 / 10 = -2, and 14 gives 19 / 10 = 1.
    return decTenths >= 0 ? (decTenths + 5) / 10 : (decTenths - 5) / 10;
}

// State of one file search, shared by its SearchInterval calls so that stars on both sides of 0h
// compete for the same best distance.
struct StarSearch {
    float pointRa = 0.0f;      // seconds of time
    int32_t pointDec = 0;      // arc seconds
    // Cosine of the point's declination; it shrinks differences in right ascension to true
    // distance on the sky.
    float cosDec = 1.0f;
    float decMin = 0.0f, decMax = 0.0f;
    float bestDistance = kNoBestStarDistance;   // arc seconds
    // Byte position in the file of the best record so far, -1 while none was accepted.
    long bestOffset = -1;
};

// Searches one right-ascension interval [raMin, raMax] (seconds of time, inside
// 0-86400) over the zones of the box. raShift is added to a record's RA before
// the distance (86400 or -86400 for the part of a box across 0h).
void SearchInterval(std::FILE* f, long fileSize, StarSearch* s, float raMin, float raMax, float raShift)
{
    // Zones are numbered from north to south, so the northern edge decMax gives the first zone and
    // decMin the last.
    int32_t first = (kZoneNorthArcsec - static_cast<int32_t>(s->decMax)) / kZoneHeightArcsec;
    int32_t last = (kZoneNorthArcsec - static_cast<int32_t>(s->decMin)) / kZoneHeightArcsec;
    // Near a pole the box reaches past the first or last zone: the index has 18.
    first = std::clamp(first, 0, kZoneCount - 1);
    last = std::clamp(last, 0, kZoneCount - 1);
    // Reading starts at the beginning of the slice that holds raMin. Records of that slice before
    // raMin are read too and dropped by the box test below.
    const int32_t slice = std::clamp(static_cast<int32_t>(raMin / kSliceSeconds), 0, kSlicesPerZone - 1);
    uint8_t chunk[kStarPosRecordBytes * 64];
    for (int32_t zone = first; zone <= last; ++zone) {
        // Index values are byte offsets from the start of the file. The entry after the last slice
        // marks the end of the zone.
        long offset = g_zoneIndexBuffer.values[zone][slice];
        // Capping the end at the file size keeps a file that was cut short from being read past
        // its end.
        const long zoneEnd = std::min<long>(g_zoneIndexBuffer.values[zone][kSlicesPerZone], fileSize);
        if (offset < kZoneIndexBytes || offset > zoneEnd)
            continue;   // an index entry outside the file: nothing to read there
        bool stop = false;
        while (!stop && offset + kStarPosRecordBytes <= zoneEnd) {
            // Reads up to 64 whole records at a time: with 100 left in the zone, 64 and then 36.
            const long want = std::min<long>((zoneEnd - offset) / kStarPosRecordBytes, 64);
            if (std::fseek(f, offset, SEEK_SET) != 0)
                break;
            const size_t got = std::fread(chunk, kStarPosRecordBytes, static_cast<size_t>(want), f);
            if (got == 0)
                break;
            // The offset moves on with the record index, so it names the record being examined
            // when a new best is stored, and after a full chunk it is where the next read begins.
            for (size_t i = 0; i < got; ++i, offset += kStarPosRecordBytes) {
                const StarPosRecord r = DecodeStarPosRecord(chunk + i * kStarPosRecordBytes);
                const float ra = static_cast<float>(r.ra) / 100.0f;
                const int32_t dec = DecArcsecRounded(r.dec);
                // Leaving the zone at the first record past raMax relies on the records of a zone
                // being sorted by right ascension.
                if (ra > raMax || std::abs(dec - s->pointDec) > kZoneStopArcsec) {
                    stop = true;
                    break;
                }
                // The view's magnitude limits apply here too, so a star outside them cannot be
                // picked. Both sides are in tenths of a magnitude.
                if (r.magnitude < ViewParams.starBrightMag || r.magnitude > ViewParams.starFaintMag)
                    continue;
                if (!(raMin < ra && ra < raMax && s->decMin < dec && dec < s->decMax))
                    continue;
                // One second of time is 15 arc seconds at the equator. For a point at 10 s and a
                // record at 86395 s, a raShift of -86400 gives -15 s, or 225 arc seconds before
                // the cosine, instead of nearly a whole day.
                const float dRa = (ra + raShift - s->pointRa) * 15.0f * s->cosDec;
                const float dDec = static_cast<float>(dec - s->pointDec);
                const float d = std::sqrt(dRa * dRa + dDec * dDec);
                // The comparison is strict, so of two stars at equal distance the one read first
                // stays.
                if (d < s->bestDistance) {
                    s->bestDistance = d;
                    s->bestOffset = offset;
                }
            }
            // Fewer records than asked for means the file ended or the read failed; the search
            // goes on with the next zone and keeps its best so far.
            if (got < static_cast<size_t>(want))
                break;
        }
    }
}

// Finds the star nearest to the click in the Hipparcos or Tycho position file and returns its
// record number, or -1 when nothing is near or the file cannot be used. The source is set before
// the search, so it means something only together with a result of 0 or more.
int32_t SearchPositionFile(int32_t x, int32_t y, int32_t* source)
{
    const char* name = nullptr;
    if (ViewParams.useHipparcos == 1) {
        name = kHippPosFile;
        *source = kStarSourceHipparcos;
    } else if (ViewParams.useHipparcos == 0) {
        name = kTychoPosFile;
        *source = kStarSourceTycho;
    } else {
        return -1;
    }
    // The position file is looked up in the current folder, unlike the double and variable star
    // files, which come from g_starCatalogDir.
    const std::string path = FindFileNoCase(".", name);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return -1;
    // The zone index goes into a shared global buffer, where SearchInterval looks up its offsets,
    // so it must be read before the first interval is searched.
    if (ReadCatalogueZoneIndex(f, &g_zoneIndexBuffer) != kZoneIndexOk) {
        std::fclose(f);
        return -1;
    }
    const long fileSize = OpenFileSize(f);

    StarSearch s;
    // The pick radius in pixels, kept as a fraction here, while StarPickRadius cuts it to a whole
    // number.
    const float r = g_screenScale * 3.9f;
    ChartToSky(x, y, &s.pointRa, &s.pointDec);
    const float pxPerArcsec = g_devicePxPerArcsec[kDeviceScreen];
    s.cosDec = static_cast<float>(std::cos(static_cast<double>(s.pointDec) / 3600.0 * kDegToRad));
    // Half height of the box in arc seconds. With a screen scale of 1 and 0.1 pixel per arc second
    // it is 3.9 / 0.1 = 39. The lower bound of 1 keeps the box from shrinking to nothing at high
    // magnification.
    float h = pxPerArcsec > 0.0f ? r / pxPerArcsec : 1.0f;
    h = std::max(h, 1.0f);
    // Half width in seconds of time, which grows toward the poles: in the same example 2.6 s at
    // the equator and 5.2 s at 60 degrees. Where the cosine or the scale is not positive, the
    // whole day is taken, which also avoids a division by zero.
    float w = pxPerArcsec > 0.0f && s.cosDec > 0.0f ? r / (s.cosDec * pxPerArcsec * 15.0f) : 86400.0f;
    w = std::max(w, 0.4f);
    s.decMin = static_cast<float>(s.pointDec) - h;
    s.decMax = static_cast<float>(s.pointDec) + h;
    // A half width of 12 hours already covers the full circle, so one pass over the day is enough
    // and no part is searched twice.
    if (w >= 43200.0f) {
        SearchInterval(f, fileSize, &s, 0.0f, 86400.0f, 0.0f);
    } else {
        // The main part is cut off at 0h and 24h. As the half width is below 12 hours here, the
        // box can cross only one of these ends, so at most one of the two calls below runs.
        SearchInterval(f, fileSize, &s, std::max(s.pointRa - w, 0.0f), std::min(s.pointRa + w, 86400.0f), 0.0f);
        // The part of the box across 0h, searched at the other end of the day.
        if (s.pointRa - w < 0.0f)
            SearchInterval(f, fileSize, &s, s.pointRa - w + 86400.0f, 86400.0f, -86400.0f);
        // For a point at 86390 s and a half width of 30 s, the box ends at 86420, so 0 to 20 s is
        // searched with 86400 added to the records.
        if (s.pointRa + w > 86400.0f)
            SearchInterval(f, fileSize, &s, 0.0f, s.pointRa + w - 86400.0f, 86400.0f);
    }
    std::fclose(f);
    if (s.bestOffset < 0)
        return -1;
    // Turns the byte position into a record number counted from 0 after the zone index, the
    // reverse of the sum in PickListedRecord.
    return static_cast<int32_t>((s.bestOffset - kZoneIndexBytes) / kStarPosRecordBytes);
}

} // namespace


// Both radii are cut to whole pixels: a screen scale of 1 gives 3 and 7, a scale of 2 gives 7 and
// 15.
int32_t StarPickRadius() { return static_cast<int32_t>(g_screenScale * 3.9f); }
int32_t WidePickRadius() { return static_cast<int32_t>(g_screenScale * 7.9f); }

// Pick radius for deep-sky objects in pixels. Fields of 6000 arc seconds or more use the wide
// radius; smaller fields use 90 arc seconds on the sky, held between the wide radius and the cap.
// At a screen scale of 1, 0.2 pixel per arc second gives 18, 0.05 gives 4 raised to 7, and 1 gives
// 90 cut to 50. At a scale of 3 the lower bound is 23 but the cap is 16, so the result is 16.
int32_t DsoPickRadius()
{
    const int32_t r8 = WidePickRadius();
    if (ViewParams.fieldSize >= static_cast<float>(kDsoWideField))
        return r8;
    int32_t r = static_cast<int32_t>(90.0f * g_devicePxPerArcsec[kDeviceScreen]);
    r = std::max(r, r8);
    // The cap comes last, so it wins over the lower bound.
    return std::min(r, static_cast<int32_t>(50.0f / g_screenScale));
}

// Selects the nebula outline whose box contains the click; where several overlap, the one with the
// nearest centre wins. The point counts from the plot's corner, and bestDistance is the limit a
// centre must beat. When none fits, 0 is returned and the selection stays as it was.
int32_t PickNebulaOutline(int32_t px, int32_t py, float bestDistance)
{
    int32_t best = -1;
    const int32_t count = std::clamp(g_nebulaLabelCount, 0, kNebulaLabelCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const NebulaLabelEntry& e = g_nebulaLabels[i];
        if (!(e.centreX - e.halfWidth < px && px < e.centreX + e.halfWidth &&
              e.centreY - e.halfHeight < py && py < e.centreY + e.halfHeight))
            continue;
        const float dx = static_cast<float>(e.centreX - px);
        const float dy = static_cast<float>(e.centreY - py);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best < 0)
        return 0;
    // Copying the identity to the fixed slot lets code that follows g_pickedDsoIndex into
    // g_plottedDsos reach an outline just as it reaches a plotted symbol.
    g_plottedDsos[kNebulaOutlineSlot].identity = g_nebulaLabels[best].identity;
    g_pickedDsoIndex = kNebulaOutlineSlot;
    g_pickedDsoIdentity = g_nebulaLabels[best].identity;
    g_pickedNebulaOutline = best;
    return 1;
}

// Picks the nearest plotted deep-sky symbol, passing over group markers. Outlines are tried only
// when no symbol lies within the radius, so a small object drawn inside a large nebula can still
// be picked.
int32_t PickNearestDso(int32_t x, int32_t y)
{
    const int32_t px = x - ChartState.plotLeft;
    const int32_t py = y - ChartState.plotTop;
    // Cleared first, so that a click that finds nothing leaves no selection. The identity keeps
    // its old value and counts only while this index is 0 or more.
    g_pickedDsoIndex = -1;
    float best = kNoBestDistance;
    const int32_t count = std::clamp(g_plottedDsoCount, 0, kPlottedDsoCapacity);
    const int32_t found = NearestInWindow(
        count, [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_plottedDsos[i].x; *ey = g_plottedDsos[i].y; },
        [](int32_t i) { return DsoTypeOfIdentity(g_plottedDsos[i].identity) == kDsoGroupMarker; },
        px, py, DsoPickRadius(), false, &best);
    if (found >= 0) {
        g_pickedDsoIndex = found;
        g_pickedDsoIdentity = g_plottedDsos[found].identity;
    }
    else if (PickNebulaOutline(px, py, kNoBestDistance) == 0)
        return 0;
    g_dataBoxSettings[kBoxDso].lineCount = WriteDsoBox(0);
    return 1;
}

// Finds a catalogue star near the click without touching the selection and returns its record
// number in the catalogue named by source, or -1. The source may be set even when the result is
// -1.
int32_t FindStarNearPoint(int32_t x, int32_t y, int32_t* source)
{
    if (ViewParams.showStars == 0)
        return -1;
    // A faint limit of 74 still searches the file, while 75 uses the list of plotted stars. GSC
    // mode uses the file at any limit.
    if (ViewParams.starFaintMag <= kFileSearchFaintLimit || ViewParams.starCatalogMode == kGscMode)
        return SearchPositionFile(x, y, source);
    const int32_t px = x - ChartState.plotLeft;
    const int32_t py = y - ChartState.plotTop;
    float best = kNoBestDistance;
    const int32_t count = std::clamp(g_starListCount, 0, kStarListCapacity);
    // GSC entries are passed over, because the caller expects a record of a catalogue file;
    // PickNearestStar looks for GSC stars itself.
    const int32_t found = NearestInWindow(
        count, [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_starListX[i]; *ey = g_starListY[i]; },
        [](int32_t i) { return g_starList[i].source == kStarSourceGsc; }, px, py,
        static_cast<int32_t>(g_screenScale * 3.9f), true, &best);
    if (found < 0)
        return -1;
    *source = g_starList[found].source;
    return g_starList[found].record;
}

// Picks a star and writes the star box. In GSC mode a GSC star must be near the click first; a
// catalogue star found afterwards then replaces it in the box. In other modes only the catalogue
// search runs.
int32_t PickNearestStar(int32_t x, int32_t y)
{
    // This return comes before the resets, so with stars switched off the previous selection
    // stays.
    if (ViewParams.showStars == 0)
        return 0;
    g_catalogStarPicked = 0;
    g_pickedStarIndex = -1;
    DataBoxSettings& box = g_dataBoxSettings[kBoxStar];
    int32_t result = 0;
    if (ViewParams.starCatalogMode == kGscMode) {
        float best = kNoBestDistance;
        const int32_t count = std::clamp(g_starListCount, 0, kStarListCapacity);
        const int32_t found = NearestInWindow(
            count, [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_starListX[i]; *ey = g_starListY[i]; },
            [](int32_t i) { return g_starList[i].source != kStarSourceGsc; }, x - ChartState.plotLeft,
            y - ChartState.plotTop, StarPickRadius(), true, &best);
        // Without a GSC star nearby the catalogue search is not tried in this mode.
        if (found < 0)
            return 0;
        // A GSC star is named by its place in g_starList, so selectionB is left alone here.
        g_pickedStarIndex = found;
        box.selectionA = kStarSourceGsc;
        box.lineCount = WriteStarBox(0);
        result = 1;
    }
    int32_t source = 0;
    const int32_t record = FindStarNearPoint(x, y, &source);
    if (record >= 0) {
        // g_pickedStarIndex may still hold the GSC star found above; this flag tells that the box
        // shows the catalogue star instead.
        g_catalogStarPicked = 1;
        box.selectionB = record;
        box.selectionA = source;
        box.lineCount = WriteStarBox(0);
        return 1;
    }
    // Reached when no catalogue star was near: 1 if the GSC star's box was written, otherwise 0.
    return result;
}

namespace {

// The nearest entry of a double, GCVS or NSV list within R4 (clamped window),
// its record read back from the kind's file in the star catalogue folder into
// out. False when nothing is near or the record cannot be read.
bool PickListedRecord(const DoubleStarListEntry* list, int32_t count, int32_t capacity, int32_t x, int32_t y,
                      const char* fileName, int32_t recordBytes, uint8_t* out)
{
    float best = kNoBestDistance;
    const int32_t n = std::clamp(count, 0, capacity);
    const int32_t found = NearestInWindow(
        n, [list](int32_t i, int32_t* ex, int32_t* ey) { *ex = list[i].x; *ey = list[i].y; },
        [](int32_t) { return false; }, x - ChartState.plotLeft, y - ChartState.plotTop, StarPickRadius(), true,
        &best);
    // A negative record number has no place in the file and would give an offset inside or before
    // the index.
    if (found < 0 || list[found].record < 0)
        return false;
    // Records have a fixed size and follow the zone index directly, so record 0 starts at
    // kZoneIndexBytes.
    const long offset = kZoneIndexBytes + static_cast<long>(list[found].record) * recordBytes;
    return ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, fileName), offset, out, static_cast<size_t>(recordBytes));
}

} // namespace

// Picks a double star if the layer is switched on and its file is present. The record is read into
// a local buffer first, so a failed read leaves g_wdsRecord as it was.
int32_t PickNearestWdsStar(int32_t x, int32_t y)
{
    if (static_cast<int16_t>(ViewParams.showDoubleStars) == 0 || g_wdsFilePresent == 0)
        return 0;
    uint8_t bytes[kWdsRecordBytes];
    if (!PickListedRecord(g_doubleStarList, g_plottedDoubleCount, kDoubleStarListCapacity, x, y, kWdsFile,
                          kWdsRecordBytes, bytes))
        return 0;
    // The box writer is not passed the record, so the global must be filled before it is called.
    g_wdsRecord = DecodeWdsRecord(bytes);
    g_dataBoxSettings[kBoxDouble].lineCount = WriteWdsBox(0);
    return 1;
}

int32_t PickNearestGcvsStar(int32_t x, int32_t y)
{
    if (static_cast<int16_t>(ViewParams.varShowGcvs) == 0 || g_haveGcvsData == 0)
        return 0;
    uint8_t bytes[kGcvsRecordBytes];
    if (!PickListedRecord(g_gcvsStarList, g_gcvsStarCount, kGcvsStarListCapacity, x, y, kGcvsFile,
                          kGcvsRecordBytes, bytes))
        return 0;
    g_gcvsRecord = DecodeGcvsRecord(bytes);
    // GCVS and NSV stars share this writer; the kind passed here must match the record global
    // filled just before.
    g_dataBoxSettings[kBoxGcvs].lineCount = WriteVariableStarBox(0, kBoxGcvs);
    return 1;
}

int32_t PickNearestNsvStar(int32_t x, int32_t y)
{
    if (static_cast<int16_t>(ViewParams.showNsv) == 0 || g_nsvFilePresent == 0)
        return 0;
    uint8_t bytes[kNsvRecordBytes];
    if (!PickListedRecord(g_nsvStarList, g_nsvStarCount, kNsvStarListCapacity, x, y, kNsvFile, kNsvRecordBytes,
                          bytes))
        return 0;
    g_nsvRecord = DecodeNsvRecord(bytes);
    g_dataBoxSettings[kBoxNsv].lineCount = WriteVariableStarBox(0, kBoxNsv);
    return 1;
}

// Picks a star of g_usnoList. The entry itself is the selection, so no file is read again here.
// The index is cleared before the list is checked, so a missing list leaves no old selection.
int32_t PickNearestA2Star(int32_t x, int32_t y)
{
    g_pickedA2StarIndex = -1;
    if (g_usnoList == nullptr)
        return 0;
    float best = kNoBestDistance;
    const int32_t n = std::clamp(g_usnoListCount, 0, kUsnoListCapacity);
    const int32_t found = NearestInWindow(
        n, [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_usnoList[i].x; *ey = g_usnoList[i].y; },
        [](int32_t) { return false; }, x - ChartState.plotLeft, y - ChartState.plotTop, StarPickRadius(), true,
        &best);
    if (found < 0)
        return 0;
    g_pickedA2StarIndex = found;
    g_dataBoxSettings[kBoxUsno].lineCount = WriteA2Box(0);
    return 1;
}

// Picks the nearest body, comet, asteroid, trail or track point over several lists. When nothing
// is near it returns 0 and leaves g_ssPickKind and g_ssPickIndex unchanged.
int32_t PickNearestSolarSystemObject(int32_t x, int32_t y)
{
    const int32_t px = x - ChartState.plotLeft;
    const int32_t py = y - ChartState.plotTop;
    const int32_t r = WidePickRadius();
    float best = kNoBestDistance;
    int32_t result = 0;
    // One running best over the lists in a fixed order: a later list must be
    // strictly nearer. The box is rewritten at every new best, so it ends up
    // describing the nearest entry.
    auto scan = [&](int32_t count, int32_t code, auto pointAt) {
        // Passing the same best distance to each call is what makes the lists compete; a separate
        // one per list would let the last list with a hit win.
        const int32_t found = NearestInWindow(count, pointAt, [](int32_t) { return false; }, px, py, r, false, &best);
        if (found < 0)
            return;
        g_ssPickKind = code;
        g_ssPickIndex = found;
        g_dataBoxSettings[kBoxSolarSystem].selectionA = code;
        g_dataBoxSettings[kBoxSolarSystem].selectionB = found;
        g_dataBoxSettings[kBoxSolarSystem].lineCount = WriteSolarSystemBox();
        result = 1;
    };
    if (static_cast<int16_t>(ViewParams.showTracks) != 0)
        scan(std::clamp(g_trackPointHitCount, 0, kTrackPointHitCapacity), kSsPickTrackPoint,
             [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_trackPointHits[i].x; *ey = g_trackPointHits[i].y; });
    if (static_cast<int16_t>(ViewParams.ssShowAsteroids) != 0)
        scan(std::clamp(g_asteroidPlotCount, 0, kAsteroidPlotCapacity), kSsPickAsteroid,
             [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_asteroidPlotList[i].x; *ey = g_asteroidPlotList[i].y; });
    if (static_cast<int16_t>(ViewParams.ssShowComets) != 0)
        scan(static_cast<int32_t>(g_cometTable.size()), kSsPickComet,
             [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_cometTable[i].x; *ey = g_cometTable[i].y; });
    // The count is held separately from the vector, so the smaller of the two keeps the scan
    // inside its elements.
    if (g_cometTrailExists != 0)
        scan(std::min(g_cometTrailCount, static_cast<int32_t>(g_cometTrail.size())), kSsPickCometTrail,
             [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_cometTrail[i].x; *ey = g_cometTrail[i].y; });
    if (ViewParams.ssShowPlanets != 0) {
        scan(kSolarBodyCount, kSsPickBody, [](int32_t i, int32_t* ex, int32_t* ey) {
            *ex = g_solarBodies[i].screenX;
            *ey = g_solarBodies[i].screenY;
        });
        // The planet trail is scanned only while planets are shown and its buffer exists.
        if (g_planetTrail != nullptr)
            scan(std::min(g_planetTrailCount, g_planetTrailCapacity), kSsPickPlanetTrail,
                 [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_planetTrail[i].x; *ey = g_planetTrail[i].y; });
    }
    scan(std::clamp(g_planetTrackHitCount, 0, kPlanetTrackHitCapacity), kSsPickPlanetTrack,
         [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_planetTrackHits[i].x; *ey = g_planetTrackHits[i].y; });
    return result;
}

// Picks an object of the user's data files. The plotted entry holds a file index, a record index
// and a file offset; both indices are checked against the loaded tables before use.
int32_t PickNearestUserDataObject(int32_t x, int32_t y)
{
    if (g_userDataEnabledCount <= 0)
        return 0;
    float best = kNoBestDistance;
    const int32_t n = std::clamp(g_plottedUserDataCount, 0, kPlottedUserDataCapacity);
    const int32_t found = NearestInWindow(
        n, [](int32_t i, int32_t* ex, int32_t* ey) { *ex = g_plottedUserData[i].x; *ey = g_plottedUserData[i].y; },
        [](int32_t) { return false; }, x - ChartState.plotLeft, y - ChartState.plotTop, StarPickRadius(), true,
        &best);
    if (found < 0)
        return 0;
    const PlottedUserDataEntry& e = g_plottedUserData[found];
    if (e.fileIndex < 0 || e.fileIndex >= static_cast<int32_t>(g_userDataDefinitions.size()))
        return 0;
    const UserDataDefinition& d = g_userDataDefinitions[static_cast<size_t>(e.fileIndex)];
    const UserDataTable& table = g_userDataRecords[e.fileIndex];
    if (e.recordIndex < 0 || e.recordIndex >= static_cast<int32_t>(table.records.size()))
        return 0;
    // The object's line, read again at its offset: the box shows the fields
    // as the user's file writes them.
    std::FILE* f = OpenUserDataFile(d.dataFilePath);
    if (f == nullptr)
        return 0;
    std::string line;
    bool ok = std::fseek(f, e.fileOffset, SEEK_SET) == 0;
    // Stops at the line end, at the end of the file or at kUserDataBoxLineChars characters, so a
    // longer line is cut.
    for (int c = 0; ok && line.size() < kUserDataBoxLineChars && (c = std::fgetc(f)) != EOF && c != '\n';)
        line += static_cast<char>(c);
    std::fclose(f);
    if (!ok || line.empty())
        return 0;
    // Files with CR LF line ends leave a carriage return here, which would otherwise become part
    // of the last field.
    if (line.back() == '\r')
        line.pop_back();
    // The place comes from the loaded record, while the other fields come from the text line just
    // read.
    const UserDataRecord& r = table.records[static_cast<size_t>(e.recordIndex)];
    g_dataBoxSettings[kBoxUserData].lineCount = WriteUserDataBox(line, d, r.ra, r.dec);
    return 1;
}
