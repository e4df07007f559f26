// The double-star and variable-star lists of the Object List: wds.bin
// through the double-star filter dialog's form and the list generator (the
// whole catalogue or the doubles plotted on a chart), gcvs.bin and nsv.bin
// plotted and then listed; every list line is then located as the Locate
// button does.
//
// Files: 0 and 1. Selector bits 0-1: 0 the double list of wds.bin (0) with
// the filter form read from file 1 (ten lines: the dialog's ten fields; a
// form the dialog refuses leaves the defaults), 1 the double list of the
// current field (wds.bin 0 plotted first), 2 the variable list (gcvs.bin 0,
// nsv.bin 1, both plotted first), 3 the double list of wds.bin (0) with
// every limit ignored and unknown values included. Bits 2-3: one of four
// charts.
#include <QDir>
#include <QImage>
#include <string>
#include <vector>

#include "deepsky/double_list.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/object_list_generators.h"
#include "deepsky/object_list_model.h"
#include "fuzz_support.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/double_star_files.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/variable_star_files.h"

namespace {

// Through 0h on the equator, near +45, a small southern field and a wide
// one over the north pole.
constexpr FuzzChart kCharts[4] = {
    {0.0f, 0, 7200.0f}, {43200.0f, 45 * 3600, 720.0f}, {43200.0f, -108000, 21600.0f},
    {64800.0f, 300000, 324000.0f}};

// The dialog's ten fields, one a line (the rest of the file is ignored).
DoubleListFilterForm FormOf(const std::vector<uint8_t>& bytes)
{
    DoubleListFilterForm form = DoubleListFilterFormOf(DoubleListFilter{});
    std::string field;
    int32_t n = 0;
    for (size_t i = 0; i <= bytes.size() && n < 10; ++i) {
        if (i == bytes.size() || bytes[i] == '\n') {
            if (!field.empty() && field.back() == '\r')
                field.pop_back();
            form.text[n++] = field;
            field.clear();
        } else {
            field.push_back(static_cast<char>(bytes[i]));
        }
    }
    return form;
}

// Every line located, as the Locate button does.
void LocateEveryLine(const ObjectListFill& fill)
{
    for (size_t i = 0; i < fill.lines.size(); ++i) {
        int32_t ra = 0, dec = 0;
        FindListLinePosition(fill.lines, static_cast<int32_t>(i), &ra, &dec);
    }
}

}  // namespace

int FuzzStarLists(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    const int what = in.selector & 3;
    const FuzzChart& chart = kCharts[(in.selector >> 2) & 3];
    if (!LayOutFuzzChart(chart))
        return 0;
    ClearMessageScript();
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", "stars");
    QDir().mkpath("stars");
    const std::string stars = "stars/";
    RemoveFuzzFiles({stars + kWdsFile, stars + kGcvsFile, stars + kNsvFile});
    ViewParams.starMagAuto = 0;
    ViewParams.starBrightMag = -20;
    ViewParams.starFaintMag = 170;
    g_starHooks.pollEscapeKey = nullptr;
    g_doubleListCancelProbe = [] { return kCancelNone; };
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    ObjectListFill fill;
    fill.lineLimit = -1;
    switch (what) {
    case 0: {
        PutFuzzFile(stars + kWdsFile, in.files[0]);
        DoubleListFilter filter;
        DoubleListFieldError error;
        if (ValidateDoubleListFilter(FormOf(in.files[1]), &filter, &error))
            StoreDoubleListFilter(filter);
        g_doubleStarListCurrentField = 0;
        fill.listMode = kListDoubleStars;
        BuildDoubleStarList(fill);
        break;
    }
    case 1:
        PutFuzzFile(stars + kWdsFile, in.files[0]);
        g_plottedDoubleCount = 0;
        PlotDoubleStars(&dc, kDeviceScreen);
        g_doubleStarListCurrentField = g_plottedDoubleCount > 0 ? 1 : 0;
        fill.listMode = kListDoubleStars;
        BuildDoubleStarList(fill);
        break;
    case 2:
        PutFuzzFile(stars + kGcvsFile, in.files[0]);
        PutFuzzFile(stars + kNsvFile, in.files[1]);
        PlotGcvsVariables(&dc, kDeviceScreen);
        PlotNsvVariables(&dc, kDeviceScreen);
        fill.listMode = kListVariableStars;
        BuildVariableStarList(fill);
        break;
    default: {
        PutFuzzFile(stars + kWdsFile, in.files[0]);
        DoubleListFilter filter;
        filter.primMagIgnore = filter.secMagIgnore = filter.sepIgnore = true;
        filter.raIgnore = filter.decIgnore = true;
        filter.primMagUnknown = filter.secMagUnknown = filter.sepUnknown = true;
        StoreDoubleListFilter(filter);
        g_doubleStarListCurrentField = 0;
        fill.listMode = kListDoubleStars;
        BuildDoubleStarList(fill);
        break;
    }
    }
    LocateEveryLine(fill);
    g_doubleStarListCurrentField = 0;
    g_doubleListCancelProbe = ProbeForCancel;
    ClearMessageScript();
    return 0;
}
