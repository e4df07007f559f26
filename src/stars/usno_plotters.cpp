// The USNO-A2.0 plotters: the catalogue's zone files (PlotUsnoA2Stars) and a
// star list saved from the USNO web pages (PlotUsnoTextListStars).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/projection.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "platform/wait.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/star_rules.h"
#include "stars/usno_files.h"

namespace {

constexpr int kColourUsno = 26;
constexpr int32_t kPromptRounds = 5;
constexpr int32_t kOpenAttempts = 5;
constexpr uint32_t kRetryWaitMs = 300;
constexpr size_t kIndexLineChars = 199;
constexpr size_t kTextLineChars = 499;
constexpr char kMsgInsertCd[] = "Insert USNO-A2.0 CD-ROM # %d\nfor %s";
constexpr char kMsgErrorOpening[] = "Error opening file ";
constexpr char kMsgReplaceCd[] = "Replace the Orvantis CD-ROM.";
constexpr char kMsgCannotOpenList[] = "Cannot open A2.0 file  %s.\nPlotting of A2.0 data cancelled.";
// A list magnitude in tenths, rounded as the lists' one decimal needs; a
// value no star has (beyond +-99.9, not a number, "9e99") reads as the
// catalogue's "no magnitude" (above 300 tenths), never as an integer
// conversion out of range.
constexpr double kLargestListMagnitude = 99.9;
constexpr int32_t kNoListMagnitudeTenths = 999;
int32_t ListMagnitudeTenths(double magnitude)
{
    if (!(std::fabs(magnitude) <= kLargestListMagnitude))
        return kNoListMagnitudeTenths;
    return static_cast<int32_t>(std::trunc((magnitude + 0.05) * 10.0));
}

// The pen and brush of a USNO plotter; at the end the null brush and the white pen.
class UsnoPens {
public:
    UsnoPens(DeviceContext* dc, int imageShown, int device) : dc_(dc)
    {
        colour_ = StyleSet.colours[device][imageShown != 0 ? kColourStarOverImage : kColourUsno];
        dc_->SelectPen(SolidPen(1, colour_));
        dc_->SelectBrush(SolidBrush(colour_));
    }
    ~UsnoPens()
    {
        dc_->SelectBrush(kNullBrush);
        dc_->SelectPen(kWhitePen);
    }
    COLORREF colour() const { return colour_; }

private:
    DeviceContext* dc_;
    COLORREF colour_ = 0;
};

// Draws and lists one accepted star at (x, y) inside the chart.
void DrawUsnoStar(DeviceContext* dc, int device, COLORREF colour, int32_t x, int32_t y, int32_t magnitude,
                  int32_t raUnits, int32_t decUnits, uint32_t magnitudeWord)
{
    const int32_t sizeClass = StarDiscSizeClass(magnitude, g_starSizeBaseMag, g_starSizeClassCount[device],
                                                ViewParams.shrinkStars != 0);
    if (magnitude < g_fieldBrightestStarMag)
        g_fieldBrightestStarMag = magnitude;
    if (device == kDeviceScreen)
        DrawStarDisc(dc, x, y, magnitude, sizeClass, colour, 1);
    else if (g_hardcopyStarPainter != nullptr)
        g_hardcopyStarPainter(dc, x, y, magnitude, sizeClass, colour, 1, 0, device);
    else
        DrawPlainHardcopyStar(dc, x, y, magnitude, sizeClass, colour, 1, 0, device);
    if (g_usnoList != nullptr && g_usnoListCount < kUsnoListCapacity)
        g_usnoList[g_usnoListCount++] = UsnoListEntry{.ra = raUnits, .dec = decUnits, .magnitudeWord = magnitudeWord,
                                                      .x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y)};
}

// The magnitude a star is drawn with, or false when it is not drawn.
bool UsnoMagnitudeToDraw(int32_t blue, int32_t red, int32_t ceiling, bool zeroInvalid, int32_t* magnitude)
{
    if (!ChooseUsnoMagnitude(blue, red, ceiling, zeroInvalid, ViewParams.usnoMagChoice, magnitude)) {
        *magnitude = ceiling;
        return ViewParams.usnoPlotUnknownMag == 1;
    }
    return *magnitude >= ViewParams.usnoBrightMag && *magnitude <= ViewParams.usnoFaintMag;
}

std::string UsnoFolder()
{
    std::string folder = GlobalParams.usnoA2Path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "." : folder;
}

enum UsnoZoneResult : int {
    kZoneRead = 0,
    kZoneEsc = 1,        // Esc: end, with the disc reminder
    kZoneFailed = 2,     // a message was shown: end, with the reminder; display off
    kZoneCancelled = 3,  // Cancel at the disc prompt: end without the reminder; display off
    kZoneSeekFailed = 4, // end with the reminder, no message
};

// Opens the zone's index, asking for its disc while it cannot be found.
UsnoZoneResult OpenIndex(int32_t zone, std::FILE** index, std::string* shownName)
{
    const std::string name = UsnoZoneFileName(zone, "acc");
    // The folder as the lookup uses it, so the prompt names the very file
    // looked for; a path shows in a message as text.
    *shownName = PathToCp1252Text(JoinPath(UsnoFolder(), name));
    for (int32_t round = 0; round < kPromptRounds; ++round) {
        const std::string path = FindFileNoCase(UsnoFolder(), name);
        if (!path.empty() && (*index = OpenFileForReading(path)) != nullptr)
            return kZoneRead;
        char text[400];
        std::snprintf(text, sizeof text, kMsgInsertCd, UsnoCdOfZone(zone), shownName->c_str());
        if (ShowMessage(text, kButtonsOkCancel) == kAnswerCancel)
            return kZoneCancelled;
        for (int32_t attempt = 0; attempt < kOpenAttempts; ++attempt) {
            const std::string again = FindFileNoCase(UsnoFolder(), name);
            if (!again.empty() && (*index = OpenFileForReading(again)) != nullptr)
                return kZoneRead;
            WaitMilliseconds(kRetryWaitMs);
        }
    }
    (void)ShowMessage(kMsgErrorOpening + *shownName, kButtonsOk);
    return kZoneFailed;
}

// Reads index lines 0 to slice and seeks the catalogue to that slice's first
// star. The record number is checked: below 1 or past the catalogue's end is
// a bad line.
UsnoZoneResult SeekSlice(std::FILE* index, std::FILE* cat, int64_t catBytes, int32_t slice,
                         const std::string& indexName)
{
    std::rewind(index);
    LineReader reader(index);
    std::string line;
    for (int32_t k = 0; k <= slice; ++k) {
        if (!reader.ReadLine(&line)) {
            (void)ShowMessage(kMsgErrorOpening + indexName, kButtonsOk);
            return kZoneFailed;
        }
    }
    if (line.size() > kIndexLineChars)
        line.resize(kIndexLineChars);
    float sliceRa = 0.0f;
    long first = 0;
    if (std::sscanf(line.c_str(), "%f %ld", &sliceRa, &first) != 2 || first < 1 ||
        (first - 1) > catBytes / kUsnoRecordBytes) {
        (void)ShowMessage(kMsgErrorOpening + indexName, kButtonsOk);
        return kZoneFailed;
    }
    if (std::fseek(cat, static_cast<long>((first - 1) * kUsnoRecordBytes), SEEK_SET) != 0)
        return kZoneSeekFailed;
    return kZoneRead;
}

int32_t SliceOf(double raSeconds)
{
    const int32_t s = static_cast<int32_t>(raSeconds / 86400.0 * kUsnoSliceCount);
    return s < 0 ? 0 : (s >= kUsnoSliceCount ? kUsnoSliceCount - 1 : s);
}

UsnoZoneResult PlotUsnoZone(DeviceContext* dc, int device, COLORREF colour, int32_t zone)
{
    std::FILE* index = nullptr;
    std::string indexName;
    UsnoZoneResult result = OpenIndex(zone, &index, &indexName);
    if (result != kZoneRead)
        return result;
    const std::string catName = UsnoZoneFileName(zone, "cat");
    const std::string catPath = FindFileNoCase(UsnoFolder(), catName);
    std::FILE* cat = OpenFileForReading(catPath);
    if (cat == nullptr) {
        std::fclose(index);
        (void)ShowMessage(kMsgErrorOpening + PathToCp1252Text(JoinPath(UsnoFolder(), catName)), kButtonsOk);
        return kZoneFailed;
    }
    const int64_t catBytes = OpenFileSize(cat);
    const double raMin = ChartState.visibleRaMin;
    const double raMax = ChartState.visibleRaMax;
    const bool wrap = raMin > raMax;
    bool firstPart = wrap;
    result = SeekSlice(index, cat, catBytes, wrap ? 0 : SliceOf(raMin), indexName);
    bool zoneDone = result != kZoneRead;
    while (!zoneDone) {
        if (PollEscapeKey() != 0) {
            result = kZoneEsc;
            break;
        }
        const size_t n = std::fread(g_readBuffer, 1, kUsnoChunkBytes, cat);
        const int32_t records = static_cast<int32_t>(n / kUsnoRecordBytes);
        if (records == 0)
            break;
        const bool last = n < static_cast<size_t>(kUsnoChunkBytes);
        bool resumed = false;
        for (int32_t i = 0; i < records && !zoneDone; ++i) {
            const UsnoA2Record r = DecodeUsnoA2Record(g_readBuffer + i * kUsnoRecordBytes);
            ++g_starRecordsRead;
            const double ra = r.ra / 1500.0;
            if (!wrap) {
                if (ra < raMin)
                    continue;
                if (ra > raMax) {
                    zoneDone = true;
                    break;
                }
            } else if (firstPart) {
                if (ra > raMax) {
                    firstPart = false;
                    result = SeekSlice(index, cat, catBytes, SliceOf(raMin), indexName);
                    zoneDone = result != kZoneRead;
                    resumed = true;
                    break;
                }
            } else if (ra < raMax) {
                zoneDone = true;
                break;
            }
            const int32_t dec = static_cast<int32_t>((static_cast<int64_t>(r.polarDistance) + 50) / 100 - 324000);
            if (dec < ChartState.visibleDecMin || dec > ChartState.visibleDecMax)
                continue;
            int32_t blue = 0;
            int32_t red = 0;
            UsnoMagnitudes(r.magnitudeWord, &blue, &red);
            int32_t magnitude = 0;
            if (!UsnoMagnitudeToDraw(blue, red, kUsnoCdMagnitudeCeiling, false, &magnitude))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            ProjectToChartUnclipped(static_cast<float>(ra), dec, &x, &y);
            if (!InsideChart(x, y))
                continue;
            DrawUsnoStar(dc, device, colour, x, y, magnitude, static_cast<int32_t>((static_cast<int64_t>(r.ra) + 7) / 15),
                         static_cast<int32_t>((static_cast<int64_t>(r.polarDistance) + 5) / 10 - 3240000),
                         static_cast<uint32_t>(r.magnitudeWord));
        }
        if (last && !resumed)
            break;
    }
    std::fclose(cat);
    std::fclose(index);
    return result;
}

}  // namespace

void PlotUsnoA2Stars(DeviceContext* dc, int imageShown, int device)
{
    const UsnoPens pens(dc, imageShown, device);
    AllocateUsnoList();
    g_usnoListCount = 0;
    const int32_t first = UsnoZoneOfDec(ChartState.visibleDecMin);
    const int32_t last = UsnoZoneOfDec(ChartState.visibleDecMax);
    UsnoZoneResult result = kZoneRead;
    for (int32_t z = first; z <= last && result == kZoneRead; ++z)
        result = PlotUsnoZone(dc, device, pens.colour(), z);
    // After Cancel at the disc prompt or a failure the user was told about,
    // USNO display goes off, so the next redraw (pan, clock, animation) does
    // not ask again; the user switches it back on in its dialog.
    if (result == kZoneCancelled || result == kZoneFailed)
        ViewParams.showUsnoStars = 0;
    if (result != kZoneCancelled && GlobalParams.usnoSameCdDrive == 1)
        (void)ShowMessage(kMsgReplaceCd, kButtonsOk);
}

void PlotUsnoTextListStars(DeviceContext* dc, int imageShown, int device)
{
    AllocateUsnoList();
    const UsnoPens pens(dc, imageShown, device);
    g_usnoListCount = 0;
    const std::string path = NormalizeStoredPath(GlobalParams.usnoListFile);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        char text[400];
        std::snprintf(text, sizeof text, kMsgCannotOpenList, PathToCp1252Text(GlobalParams.usnoListFile).c_str());
        (void)ShowMessage(text, kButtonsOk);
        ViewParams.showUsnoStars = 0;
        return;
    }
    LineReader reader(f);
    std::string line;
    int32_t family = 0;
    int32_t layout = 0;
    if (reader.ReadLine(&line) && reader.ReadLine(&line))
        layout = UsnoLayoutOfSecondLine(line, &family);
    // Layouts 2-5: the first line long enough settles the layout and is not a star.
    while (layout == 0 && family != 0 && reader.ReadLine(&line))
        layout = UsnoLayoutOfLength(family, line.size() + 1);
    const UsnoTextLayout columns = UsnoLayoutColumns(layout);
    while (layout != 0 && reader.ReadLine(&line)) {
        if (line.size() > kTextLineChars)
            line.resize(kTextLineChars);
        UsnoTextStar star;
        if (!ParseUsnoTextLine(line, columns, &star))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        if (ProjectToChart(static_cast<float>(star.raSeconds), star.decArcsec, &x, &y) == 0 || !InsideChart(x, y))
            continue;
        const int32_t blue = ListMagnitudeTenths(star.blue);
        const int32_t red = ListMagnitudeTenths(star.red);
        int32_t magnitude = 0;
        if (!UsnoMagnitudeToDraw(blue, red, kUsnoListMagnitudeCeiling, true, &magnitude))
            continue;
        DrawUsnoStar(dc, device, pens.colour(), x, y, magnitude,
                     static_cast<int32_t>(std::trunc(star.raSeconds * 100.0 + 0.5)), star.decArcsec * 10,
                     static_cast<uint32_t>(blue * 1000 + red));
    }
    std::fclose(f);
}
