// Locate Object and the star box on the files of the data builder. Runs only
// when ORVANTIS_GENERATED_DATA names a folder the builder filled; skipped
// otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <cstdlib>

#include "chart/render_test_support.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_tables.h"
#include "objinfo/box_text.h"
#include "objinfo/data_win.h"
#include "objinfo/locate_double.h"
#include "objinfo/locate_object.h"
#include "objinfo/tycho_data_dlg.h"
#include "platform/device_context.h"
#include "settings/stored_settings.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "testsupport/generated_data.h"
#include <QImage>
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/star_kind_boxes.h"
#include "platform/message_box.h"
#include "stars/double_star_files.h"
#include "stars/star_designations.h"
#include "stars/star_pos_files.h"
#include "stars/variable_star_files.h"

namespace {

double SeparationArcsec(double ra1s, double dec1, double ra2s, double dec2)
{
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double a1 = ra1s / 240.0 * kRad, a2 = ra2s / 240.0 * kRad;
    const double d1 = dec1 / 3600.0 * kRad, d2 = dec2 / 3600.0 * kRad;
    const double x = std::cos(d2) * std::sin(a1 - a2);
    const double y = std::sin(d1) * std::cos(d2) * std::cos(a1 - a2) - std::cos(d1) * std::sin(d2);
    const double z = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2);
    return std::atan2(std::sqrt(x * x + y * y), z) / kRad * 3600.0;
}

class ObjInfoGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(EnterDataFolder());
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        ASSERT_EQ(LoadDesignationTables(), 1);
    }
    void TearDown() override
    {
        GeneratedDataTest::TearDown();
        FreeDsoTables();
    }
};

TEST_F(ObjInfoGeneratedTest, FiveNamesResolveWithinOneArcsecond)
{
    // J2000 places: Vega (Hipparcos, ICRS), M 31 and NGC 7000 (OpenNGC).
    const double vegaRa = 279.2347348 * 240.0, vegaDec = 38.7836890 * 3600.0;
    struct Row {
        const char* name;
        double ra, dec;   // seconds of time, arc seconds
        int32_t kind;
    } rows[] = {
        {"Vega", vegaRa, vegaDec, kBoxDso},   // the names file carries no kind
        {"HD 172167", vegaRa, vegaDec, kBoxStar},
        {"SAO 67174", vegaRa, vegaDec, kBoxStar},
        {"HIP 91262", vegaRa, vegaDec, kBoxStar},
        {"M 31", (42 * 60 + 44.3) , (41 * 3600 + 16 * 60 + 9.0), kBoxDso},
        {"ngc7000", (20 * 3600 + 59 * 60 + 17.1), (44 * 3600 + 31 * 60 + 44.0), kBoxDso},
    };
    for (const Row& row : rows) {
        float ra = 0.0f;
        int32_t dec = 0, kind = -1;
        ASSERT_EQ(ResolveObjectName(row.name, &ra, &dec, &kind), 1) << row.name;
        EXPECT_LT(SeparationArcsec(ra, dec, row.ra, row.dec), 1.5) << row.name;
        EXPECT_EQ(kind, row.kind) << row.name;
    }
}

TEST_F(ObjInfoGeneratedTest, AStarOfEveryCatalogueResolvesToItsOwnPlace)
{
    // Each star's own place is its Hipparcos record (every catalogue here is
    // built on the Hipparcos places); the rough J2000 places guard the HIP
    // numbers themselves.
    g_haveGcvsData = 1;
    struct Row {
        const char* name;
        const char* hip;
        double raDeg, decDeg;   // rough J2000, to 1'
        int32_t kind;
    } rows[] = {
        {"SAO 67174", "HIP 91262", 279.235, 38.784, kBoxStar},       // Vega
        {"HD 172167", "HIP 91262", 279.235, 38.784, kBoxStar},
        {"HIP 91262", "HIP 91262", 279.235, 38.784, kBoxStar},
        {"VS R Leo", "HIP 48036", 146.890, 11.429, kBoxGcvs},
        {"VS omi Cet", "HIP 10826", 34.837, -2.978, kBoxGcvs},       // Mira
        {"vs del cep", "HIP 110991", 337.293, 58.415, kBoxGcvs},
    };
    for (const Row& row : rows) {
        float ra = 0.0f, hipRa = 0.0f;
        int32_t dec = 0, hipDec = 0, kind = -1, hipKind = -1;
        ClearMessageScript();
        ASSERT_EQ(ResolveObjectName(row.name, &ra, &dec, &kind), 1) << row.name;
        EXPECT_EQ(kind, row.kind) << row.name;
        EXPECT_TRUE(MessagesShown().empty()) << row.name;
        ASSERT_EQ(ResolveObjectName(row.hip, &hipRa, &hipDec, &hipKind), 1) << row.hip;
        EXPECT_LT(SeparationArcsec(hipRa, hipDec, row.raDeg * 240.0, row.decDeg * 3600.0), 60.0) << row.hip;
        // Both places are whole arc seconds (the HIP one truncated).
        EXPECT_LT(SeparationArcsec(ra, dec, hipRa, hipDec), 1.5) << row.name;
    }
    // Double stars: Locate Object finds them by ADS number only, and the
    // public table has none (ads.idx is empty); Locate Double finds them by
    // discoverer, here one of See's pairs.
    float ra = 0.0f, hipRa = 0.0f;
    int32_t dec = 0, hipDec = 0, kind = -1;
    EXPECT_EQ(ResolveObjectName("ADS 8891", &ra, &dec, &kind), 0);
    std::string see = "SEE 2";
    ASSERT_EQ(LookupWdsDoubleStar(&see, &ra, &dec), 1);
    ASSERT_EQ(ResolveObjectName("HIP 636", &hipRa, &hipDec, &kind), 1);
    EXPECT_LT(SeparationArcsec(ra, dec, hipRa, hipDec), 1.5);
    // No public source carries GSC numbers, nor Tycho numbers of the stars
    // drawn: both rows find nothing.
    EXPECT_EQ(ResolveObjectName("TYC 3105-2070-1", &ra, &dec, &kind), 0);
    EXPECT_EQ(ResolveObjectName("GSC 3105:2070", &ra, &dec, &kind), 0);
}

TEST_F(ObjInfoGeneratedTest, EveryVariableIsFoundByItsOwnDesignation)
{
    g_haveGcvsData = 1;
    CatalogueZoneIndex index;
    std::vector<uint8_t> records;
    ASSERT_EQ(ReadZoneIndexedFile(std::string(g_starCatalogDir) + "/" + kGcvsFile, kGcvsRecordBytes, &index, &records),
              kStarFileOk);
    int32_t checked = 0;
    std::vector<std::string> missed;
    for (size_t at = 0; at + kGcvsRecordBytes <= records.size(); at += kGcvsRecordBytes) {
        const GcvsRecord r = DecodeGcvsRecord(records.data() + at);
        std::string name(r.name, sizeof r.name);
        name.erase(name.find_last_not_of(' ') + 1);
        int32_t number = r.constellation;
        char con[3];
        ASSERT_EQ(ConvertConstellationAbbrev(&number, con, kAbbrevNumberToText), 1) << name;
        const std::string typed = "VS " + name + " " + std::string(con, 3);
        float ra = 0.0f;
        int32_t dec = 0, kind = -1;
        ClearMessageScript();
        const bool found = ResolveObjectName(typed.c_str(), &ra, &dec, &kind) == 1 && kind == kBoxGcvs &&
                           g_gcvsRecord.ra == r.ra && g_gcvsRecord.dec == r.dec && MessagesShown().empty();
        if (!found && missed.size() < 10)
            missed.push_back(typed);
        checked += found ? 1 : 0;
    }
    EXPECT_EQ(static_cast<size_t>(checked) * kGcvsRecordBytes, records.size());
    EXPECT_TRUE(missed.empty()) << missed.size() << " not found, first " << missed.front();
    ClearMessageScript();
}

TEST_F(ObjInfoGeneratedTest, VegaBoxNamesItsCatalogueNumbers)
{
    float ra = 0.0f;
    int32_t dec = 0, kind = 0;
    ASSERT_EQ(ResolveObjectName("Vega", &ra, &dec, &kind), 1);
    for (int32_t hipparcos : {0, 1}) {
        ViewParams.useHipparcos = hipparcos;
        ASSERT_TRUE(render_test::LayOut(ra, dec, 3000.0f));
        ViewParams.starFaintMag = 74;
        const int32_t cx = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
        const int32_t cy = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
        ASSERT_EQ(PickNearestStar(cx, cy), 1) << hipparcos;
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadBoxTextFile(kDataBoxFiles[kBoxStar], &lines));
        std::string all;
        for (const std::string& l : lines)
            all += l + "|";
        for (const char* want : {"Vega|", "Alpha, 3 Lyr|", "SAO 67174 |", "HD 172167|", "Spect: A0V"})
            EXPECT_NE(all.find(want), std::string::npos) << want << " in " << all;
        EXPECT_NE(all.find(hipparcos != 0 ? "HIP 91262" : "T ---"), std::string::npos) << all;
    }
}

TEST_F(ObjInfoGeneratedTest, DeepSkyObjectsAreFoundByTheirCommonNames)
{
    // Each name finds its object's own record: the place its designation
    // finds; the rough J2000 places (OpenNGC, to 10') guard the designations.
    struct Row {
        const char* name;
        const char* designation;
        double raDeg, decDeg;
    } rows[] = {
        {"Orion Nebula", "M 42", 83.82, -5.39},
        {"Andromeda Galaxy", "M 31", 10.68, 41.27},
        {"Pleiades", "M 45", 56.85, 24.12},
        {"crab nebula", "M 1", 83.63, 22.01},
        {"Ring Nebula", "M 57", 283.40, 33.03},
    };
    for (const Row& row : rows) {
        float ra = 0.0f, objectRa = 0.0f;
        int32_t dec = 0, objectDec = 0, kind = -1, objectKind = -1;
        ClearMessageScript();
        ASSERT_EQ(ResolveObjectName(row.name, &ra, &dec, &kind), 1) << row.name;
        EXPECT_EQ(kind, kBoxDso) << row.name;
        ASSERT_EQ(ResolveObjectName(row.designation, &objectRa, &objectDec, &objectKind), 1) << row.designation;
        EXPECT_FLOAT_EQ(ra, objectRa) << row.name;
        EXPECT_EQ(dec, objectDec) << row.name;
        EXPECT_LT(SeparationArcsec(ra, dec, row.raDeg * 240.0, row.decDeg * 3600.0), 600.0) << row.name;
    }
    // Star names with a letter the code page lacks, written with its base letter.
    for (const char* name : {"Bibha", "Samaya"}) {
        float ra = 0.0f;
        int32_t dec = 0, kind = -1;
        EXPECT_EQ(ResolveObjectName(name, &ra, &dec, &kind), 1) << name;
    }
}

TEST_F(ObjInfoGeneratedTest, TychoDataOfVegaLeavesTheFieldsWithoutDataEmpty)
{
    float ra = 0.0f;
    int32_t dec = 0, kind = 0;
    ASSERT_EQ(ResolveObjectName("Vega", &ra, &dec, &kind), 1);
    ViewParams.useHipparcos = 0;
    ASSERT_TRUE(render_test::LayOut(ra, dec, 3000.0f));
    ViewParams.starFaintMag = 74;
    const int32_t cx = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
    const int32_t cy = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
    ASSERT_EQ(PickNearestStar(cx, cy), 1);
    CTychoDataDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Text(3503), "67174");
    EXPECT_EQ(dialog.Text(3513), "0.03");
    // The source has no astrometry count, errors or Tycho photometry.
    for (int32_t control : {3537, 3539, 3515, 3516, 3525, 3528, 3531, 3532, 3533, 3535})
        EXPECT_EQ(dialog.Text(control), "") << control;
}

TEST_F(ObjInfoGeneratedTest, LocateDoubleFindsMizarAndItsBox)
{
    // Mizar A (Hipparcos, ICRS): 200.9814289 +54.9253587 degrees.
    const double ra = 200.9814289 * 240.0, dec = 54.9253587 * 3600.0;
    ASSERT_EQ(LocateDoubleDesignation("STF 1744"), 1);
    EXPECT_LT(SeparationArcsec(g_chartCentreRa, g_chartCentreDec, ra, dec), 1.5);

    // The double-star layer of a 6-degree chart there, then a click at its centre.
    ASSERT_TRUE(render_test::LayOut(g_chartCentreRa, g_chartCentreDec, 6.0f * 3600.0f));
    ViewParams.showDoubleStars = 1;
    g_wdsFilePresent = 1;
    g_plottedDoubleCount = 0;
    QImage image(render_test::g_client.right, render_test::g_client.bottom, QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        PlotDoubleStars(&dc, kDeviceScreen);
        dc.End();
    }
    ASSERT_GT(g_plottedDoubleCount, 0);
    const int32_t cx = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
    const int32_t cy = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
    ASSERT_EQ(PickNearestWdsStar(cx, cy), 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadBoxTextFile(kDataBoxFiles[kBoxDouble], &lines));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], "STF 1744");
    // The source table gives the last measure only: the first is unknown.
    EXPECT_EQ(lines[8], "Obs Dates: --- / 1999");
    EXPECT_EQ(lines[10], "p.a.: --- / 359");
}

} // namespace
