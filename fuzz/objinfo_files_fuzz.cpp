// The files object information reads: the star names file fbdbox.bin, the
// common-names file, the catalogue number indexes, the Tycho data file, the
// box text files, the double and variable catalogues as the pickers read
// them back, the discoverer list of Locate Double, and the planet track and
// asteroid positions files the solar-system box reads.
//
// Files: 0 the file of the selector, 1 a second file where one is named.
// Selector mod 16, 8 to 10 (11 to 15 as 3 to 7): 8 gcvs.idx and nsv.idx
// (file 0) over gcvs.bin and nsv.bin (file 1), the variable-star lookups of
// Locate Object; 9 gscreg.bin (file 0) over a GSC zone file (file 1) as every
// zone, the GSC and Tycho lookups; 10 hipp_data.bin (file 0) with
// hipp_ids.bin (file 1), the Hipparcos Data dialog of the star box.
// Otherwise mod 8: 0 fbdbox.bin (names of SAO numbers from file 1's first
// bytes and fixed ones); 1 comnames.bin (the typed name is file 1); 2 sao.idx,
// hd.idx, ppm.idx (all file 0) and hipparcos.idx (file 1) over a small
// hipp_pos.bin; 3 tycho_data.bin over file 1 as tycho_ids.bin (the star box,
// the Tycho Data dialog); 4 a box text file for every kind (measured, painted,
// copied); 5 wds.bin, gcvs.bin and nsv.bin with file 1 choosing the plotted
// record numbers; 6 wdscat.lis (the dialog) and wds.idx over file 1 as
// wds.bin (the lookup); 7 planets.trk and an asteroid positions file (file 1).
#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "deepsky/zone_index.h"
#include "fuzz_support.h"
#include "objinfo/box_text.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/data_win.h"
#include "objinfo/fbdbox_file.h"
#include "objinfo/locate_double.h"
#include "objinfo/locate_object.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/solar_system_box.h"
#include "objinfo/star_box.h"
#include "objinfo/tycho_data_dlg.h"
#include "objinfo/tycho_data_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_plot_tables.h"
#include "stars/double_star_files.h"
#include "stars/gsc_zone_file.h"
#include "stars/hipparcos_data_dialog.h"
#include "stars/hipparcos_files.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"
#include "stars/variable_star_files.h"

namespace {

// A 32-bit value from the start of a file, or fallback.
int32_t FirstWord(const std::vector<uint8_t>& file, size_t at, int32_t fallback)
{
    return file.size() >= at + 4 ? GetI32(file.data() + at) : fallback;
}

void Lookups(const char* text)
{
    uint8_t name[kNormalisedNameBytes];
    NormaliseObjectName(text, name);
    float ra = 0.0f;
    int32_t dec = 0;
    (void)LookupSaoStar(name, &ra, &dec);
    (void)LookupHdStar(name, &ra, &dec);
    (void)LookupPpmStar(name, &ra, &dec);
    (void)LookupHipparcosStar(name, &ra, &dec);
    (void)LookupCommonName(name, &ra, &dec);
}

// Locate Object's variable-star and GSC rows on the names given.
void VariableAndGscLookups(std::initializer_list<const char*> names)
{
    for (const char* text : names) {
        float ra = 0.0f;
        int32_t dec = 0, kind = 0;
        (void)ResolveObjectName(text, &ra, &dec, &kind);
    }
}

// Three plotted entries at the click point with record numbers from file.
void PlotAt(DoubleStarListEntry* list, int32_t* count, int32_t capacity, const std::vector<uint8_t>& file)
{
    *count = 0;
    for (size_t i = 0; i < 3; ++i)
        (void)AppendDoubleStarEntry(list, count, capacity, 100 + static_cast<int32_t>(i), 100,
                                    FirstWord(file, 4 * i, static_cast<int32_t>(i)));
}

}  // namespace

int FuzzObjinfoFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    if (!LayOutFuzzChart(3600.0f, 36000, 7200.0f))
        return 0;
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", "stars");
    QDir().mkpath(g_starCatalogDir);
    const std::string catalogue = std::string(g_starCatalogDir) + "/";
    std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", "gsc");
    QDir().mkpath(g_dirGscData);
    for (int32_t z = 0; z < kGscZoneCount; ++z)
        RemoveFuzzFiles({"gsc/" + GscZoneFileName(z)});
    RemoveFuzzFiles({"gsc/" + std::string(kGscRegionFile), catalogue + kGcvsIndexFile, catalogue + kNsvIndexFile,
                     catalogue + kHippDataFile, catalogue + kHippIdsFile});
    RemoveFuzzFiles({kFbdBoxFile, kCommonNamesFile, kHippPosFile, kTychoPosFile, kWdsCatalogFile,
                     kPlanetTracksFileName, catalogue + kSaoIndexFile, catalogue + kHdIndexFile,
                     catalogue + kPpmIndexFile, catalogue + kHipparcosIndexFile, catalogue + kTychoDataFile,
                     catalogue + kTychoIdsFile, catalogue + kWdsFile, catalogue + kWdsIndexFile,
                     catalogue + kGcvsFile, catalogue + kNsvFile, "asteroids.txtpos"});
    ChartState.plotLeft = 0;
    ChartState.plotTop = 0;
    const int what = in.selector % 16 <= 10 ? in.selector % 16 : in.selector % 8;
    switch (what) {
    case 0: {
        PutFuzzFile(kFbdBoxFile, in.files[0]);
        std::string text;
        for (const int32_t sao : {1, 67174, 99999, 259999, FirstWord(in.files[1], 0, 5), -3})
            for (const int32_t mode : {kStarNameProper, kStarNameBayerFlamsteed})
                (void)LookupStarNames(mode, sao, &text);
        break;
    }
    case 1: {
        PutFuzzFile(kCommonNamesFile, in.files[0]);
        const std::string typed(in.files[1].begin(), in.files[1].begin() + std::min<size_t>(in.files[1].size(), 40));
        for (const char* name : {"VEGA", "M31", "", "\xFF"})
            Lookups(name);
        Lookups(typed.c_str());
        break;
    }
    case 2: {
        for (const char* index : {kSaoIndexFile, kHdIndexFile, kPpmIndexFile})
            PutFuzzFile(catalogue + index, in.files[0]);
        PutFuzzFile(catalogue + kHipparcosIndexFile, in.files[1]);
        std::vector<uint8_t> pos(kZoneIndexBytes + 2 * kStarPosRecordBytes, 0);
        PutFuzzFile(kHippPosFile, pos);
        for (const char* name : {"SAO 1", "SAO 67174", "SAO 258997", "HD 172167", "HD 1", "HIP 91262", "HIP 1",
                                 "PPM 378911", "SAO 99999999999", "HD", "HIP 0"})
            Lookups(name);
        break;
    }
    case 3: {
        PutFuzzFile(catalogue + kTychoDataFile, in.files[0]);
        PutFuzzFile(catalogue + kTychoIdsFile, in.files[1]);
        std::vector<uint8_t> pos(kZoneIndexBytes + 3 * kStarPosRecordBytes, 0);
        PutFuzzFile(kTychoPosFile, pos);
        g_catalogStarPicked = 1;
        g_dataBoxSettings[kBoxStar].selectionA = 0;
        for (const int32_t record : {0, 1, 2, 1000000}) {
            g_dataBoxSettings[kBoxStar].selectionB = record;
            (void)WriteStarBox(0);
            CTychoDataDlg dialog(nullptr);
            dialog.OnInitDialog();
        }
        break;
    }
    case 4: {
        QImage image(300, 200, QImage::Format_RGB32);
        for (int32_t kind = 0; kind < kBoxKindCount; ++kind) {
            PutFuzzFile(kDataBoxFiles[kind], in.files[0]);
            int32_t width = 0, height = 0;
            MeasureDataBox(kind, &width, &height);
            DeviceContext dc(&image);
            PaintDataBoxText(kind, &dc, kDeviceScreen, 0, 0, image.width(), image.height());
            PaintDataBoxText(kind, &dc, kDevicePrinter, 5, 5);
            dc.End();
            (void)CopyTextFileToClipboard(kDataBoxFiles[kind]);
        }
        break;
    }
    case 5: {
        PutFuzzFile(catalogue + kWdsFile, in.files[0]);
        PutFuzzFile(catalogue + kGcvsFile, in.files[0]);
        PutFuzzFile(catalogue + kNsvFile, in.files[0]);
        ViewParams.showDoubleStars = 1;
        ViewParams.varShowGcvs = 1;
        ViewParams.showNsv = 1;
        g_wdsFilePresent = 1;
        g_haveGcvsData = 1;
        g_nsvFilePresent = 1;
        PlotAt(g_doubleStarList, &g_plottedDoubleCount, kDoubleStarListCapacity, in.files[1]);
        PlotAt(g_gcvsStarList, &g_gcvsStarCount, kGcvsStarListCapacity, in.files[1]);
        PlotAt(g_nsvStarList, &g_nsvStarCount, kNsvStarListCapacity, in.files[1]);
        (void)PickNearestWdsStar(101, 101);
        (void)PickNearestGcvsStar(101, 101);
        (void)PickNearestNsvStar(101, 101);
        break;
    }
    case 6: {
        PutFuzzFile(kWdsCatalogFile, in.files[0]);
        {
            g_wdsCatalogSelection = FirstWord(in.files[1], 0, 0);
            CLocateDoubleStarDlg dialog;
            dialog.OnInitDialog();
            dialog.OnListDoubleClick(0);
            dialog.OnListDoubleClick(g_wdsCatalogSelection);
        }
        PutFuzzFile(catalogue + kWdsIndexFile, in.files[0]);
        PutFuzzFile(catalogue + kWdsFile, in.files[1]);
        for (const char* text : {"STF 1744", "A 1", "ADS 8891", "STF", "\xFF\xFF\xFF 9"}) {
            std::string key = text;
            float ra = 0.0f;
            int32_t dec = 0;
            (void)LookupWdsDoubleStar(&key, &ra, &dec);
        }
        break;
    }
    case 8: {
        PutFuzzFile(catalogue + kGcvsIndexFile, in.files[0]);
        PutFuzzFile(catalogue + kGcvsFile, in.files[1]);
        PutFuzzFile(catalogue + kNsvIndexFile, in.files[0]);
        PutFuzzFile(catalogue + kNsvFile, in.files[1]);
        g_haveGcvsData = 1;
        g_nsvFilePresent = 1;
        VariableAndGscLookups({"VS R And", "VS nu. Pav", "VS V1234 Sgr", "VS R Xyz", "VS", "VSX", "VS 12 Leo",
                               "NSV 1", "NSV 1234", "NSV 14811", "NSV 0", "NSV"});
        break;
    }
    case 9: {
        PutFuzzFile("gsc/" + std::string(kGscRegionFile), in.files[0]);
        for (int32_t z = 0; z < kGscZoneCount; ++z)
            PutFuzzFile("gsc/" + GscZoneFileName(z), in.files[1]);
        g_gscRegionLayout = 0;
        VariableAndGscLookups({"GSC 1:1", "GSC 1-2", "GSC 10:1", "TYC 10-5-1", "TYC 1-1-1", "GSC 16383:16383",
                               "GSC 9999", "GSC :", "TYC 0-0-0"});
        break;
    }
    case 10: {
        PutFuzzFile(catalogue + kHippDataFile, in.files[0]);
        PutFuzzFile(catalogue + kHippIdsFile, in.files[1]);
        std::vector<uint8_t> pos(kZoneIndexBytes + 2 * kStarPosRecordBytes, 0);
        PutFuzzFile(kHippPosFile, pos);
        for (const int32_t record : {0, 1, 2, -1, 1000000}) {
            CHipparcosDataDlg dialog(nullptr);
            dialog.OnInitDialog(record);
        }
        break;
    }
    default: {
        PutFuzzFile(kPlanetTracksFileName, in.files[0]);
        std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "asteroids.txt");
        PutFuzzFile("asteroids.txtpos", in.files[1]);
        g_planetTrackHitCount = 0;
        (void)AppendPlanetTrackHit(FirstWord(in.files[1], 0, 5) & 15, FirstWord(in.files[1], 4, 0) & 127, 10, 10);
        g_ssPickKind = kSsPickPlanetTrack;
        g_ssPickIndex = 0;
        (void)WriteSolarSystemBox();
        g_asteroidPlotCount = 0;
        (void)AppendAsteroidPlot(10, 10, FirstWord(in.files[0], 0, 0));
        (void)AppendAsteroidPlot(12, 10, 1);
        for (int32_t i : {0, 1}) {
            g_ssPickKind = kSsPickAsteroid;
            g_ssPickIndex = i;
            (void)WriteSolarSystemBox();
        }
        break;
    }
    }
    return 0;
}
