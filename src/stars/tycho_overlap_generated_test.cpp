// tycho2_pos.bin adds the fainter stars to tycho_pos.bin: over the generated
// files (ORVANTIS_GENERATED_DATA, see star_generated_data_test.cpp), no star
// of the one repeats a star of the other, and a chart field in the Pleiades
// lists each star once.
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/device_context.h"
#include "settings/stored_settings.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/star_pos_files.h"
#include "testsupport/generated_data.h"

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;
// Two stars closer than this are one star listed twice.
constexpr double kTwinArcsec = 2.0;

struct Place {
    double raDeg;
    double decDeg;
};

double SeparationArcsec(const Place& a, const Place& b)
{
    const double dra = (a.raDeg - b.raDeg) * kRad;
    const double x = std::cos(b.decDeg * kRad) * std::sin(dra);
    const double y = std::cos(a.decDeg * kRad) * std::sin(b.decDeg * kRad) -
                     std::sin(a.decDeg * kRad) * std::cos(b.decDeg * kRad) * std::cos(dra);
    const double z = std::sin(a.decDeg * kRad) * std::sin(b.decDeg * kRad) +
                     std::cos(a.decDeg * kRad) * std::cos(b.decDeg * kRad) * std::cos(dra);
    return std::atan2(std::sqrt(x * x + y * y), z) / kRad * 3600.0;
}

Place PlaceOf(int32_t ra, int32_t dec)
{
    return Place{ra / 24000.0, dec / 36000.0};
}

class TychoOverlapGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        CatalogueZoneIndex index;
        ASSERT_EQ(ReadZoneIndexedFile(folder_ + "/" + kTychoPosFile, kStarPosRecordBytes, &index, &tycho_),
                  kStarFileOk);
        ASSERT_EQ(ReadZoneIndexedFile(folder_ + "/STARDATA/" + kTycho2PosFile, kTycho2PosRecordBytes, &index,
                                      &tycho2_),
                  kStarFileOk);
    }
    Place TychoPlace(size_t n) const
    {
        const StarPosRecord r = DecodeStarPosRecord(tycho_.data() + n * kStarPosRecordBytes);
        return PlaceOf(r.ra, r.dec);
    }
    Place Tycho2Place(size_t n) const
    {
        const Tycho2PosRecord r = DecodeTycho2PosRecord(tycho2_.data() + n * kTycho2PosRecordBytes);
        return PlaceOf(r.ra, r.dec);
    }
    std::vector<uint8_t> tycho_;
    std::vector<uint8_t> tycho2_;
};

TEST_F(TychoOverlapGeneratedTest, NoTycho2StarRepeatsATychoPosStar)
{
    // tycho_pos.bin's stars sorted by declination: each Tycho-2 star looks at
    // the few within 2" of declination.
    std::vector<Place> tycho;
    for (size_t n = 0; n < tycho_.size() / kStarPosRecordBytes; ++n)
        tycho.push_back(TychoPlace(n));
    std::sort(tycho.begin(), tycho.end(), [](const Place& a, const Place& b) { return a.decDeg < b.decDeg; });
    const double window = kTwinArcsec / 3600.0;
    int32_t twins = 0;
    std::string first;
    const size_t count = tycho2_.size() / kTycho2PosRecordBytes;
    for (size_t n = 0; n < count; ++n) {
        const Place p = Tycho2Place(n);
        auto it = std::lower_bound(tycho.begin(), tycho.end(), p.decDeg - window,
                                   [](const Place& a, double dec) { return a.decDeg < dec; });
        for (; it != tycho.end() && it->decDeg <= p.decDeg + window; ++it) {
            if (SeparationArcsec(p, *it) < kTwinArcsec) {
                if (++twins == 1)
                    first = std::to_string(p.raDeg) + " " + std::to_string(p.decDeg);
                break;
            }
        }
    }
    EXPECT_EQ(twins, 0) << "first at " << first;
    EXPECT_GT(count, 1000000u) << "the fainter Tycho-2 stars are kept";
}

TEST_F(TychoOverlapGeneratedTest, PleiadesFieldListsEachStarOnce)
{
    render_test::ResetWithStyles(1000, 800);
    // The plotters read tycho_pos.bin from the program folder and
    // tycho2_pos.bin from the star catalogue folder.
    QFile::remove(kTychoPosFile);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(folder_ + "/" + kTychoPosFile), kTychoPosFile));
    ASSERT_TRUE(QDir().mkpath(g_starCatalogDir));
    const QString tycho2 = QString(g_starCatalogDir) + "/" + kTycho2PosFile;
    QFile::remove(tycho2);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(folder_ + "/STARDATA/" + kTycho2PosFile), tycho2));

    // A 2-degree field on Alcyone (3h47m29s, +24 06' 18"), stars to 12.0.
    ASSERT_TRUE(render_test::LayOut(3 * 3600 + 47 * 60 + 29.0f, 24 * 3600 + 6 * 60 + 18, 7200.0f));
    ViewParams.starCatalogMode = 0;   // tycho_pos.bin
    ViewParams.starMagAuto = 0;
    ViewParams.starBrightMag = -20;
    ViewParams.starFaintMag = 120;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    g_starListCount = 0;
    PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
    PlotTycho2Stars(&dc, kDeviceScreen, -20, 170);
    ASSERT_LT(g_starListCount, kStarListCapacity);

    std::vector<Place> listed;
    int32_t fromTycho2 = 0;
    for (int32_t i = 0; i < g_starListCount; ++i) {
        const StarListEntry& e = g_starList[i];
        const size_t n = static_cast<size_t>(e.record);
        if (e.source == kStarSourceTycho2) {
            ++fromTycho2;
            listed.push_back(Tycho2Place(n));
        } else {
            listed.push_back(TychoPlace(n));
        }
    }
    EXPECT_GT(fromTycho2, 0) << "the field must hold stars of both files";
    EXPECT_GT(static_cast<int32_t>(listed.size()) - fromTycho2, 0);
    // tycho_pos.bin itself lists some close pairs as two stars (Tycho
    // resolved them; 3h46m16s +24 11' 23", V 8.05 and 9.30, 0.8" apart, is
    // one in this field): those are the catalogue's, not a star repeated by
    // the Tycho-2 file, and are left to it.
    int32_t twins = 0;
    for (size_t a = 0; a < listed.size(); ++a) {
        for (size_t b = a + 1; b < listed.size(); ++b) {
            const bool bothTychoPos = g_starList[a].source != kStarSourceTycho2 && g_starList[b].source != kStarSourceTycho2;
            const double apart = SeparationArcsec(listed[a], listed[b]);
            if (bothTychoPos || apart >= kTwinArcsec)
                continue;
            if (++twins <= 5)
                ADD_FAILURE() << "entries " << a << " (source " << int(g_starList[a].source) << ", mag "
                              << g_starList[a].magnitude << ") and " << b << " (source " << int(g_starList[b].source)
                              << ", mag " << g_starList[b].magnitude << ") at " << listed[a].raDeg << " "
                              << listed[a].decDeg << " are " << apart << "\" apart";
        }
    }
    EXPECT_EQ(twins, 0) << "of " << listed.size() << " listed stars";
    std::printf("Pleiades 2-degree field: %zu stars listed, %d from tycho2_pos.bin\n", listed.size(), fromTycho2);
}

}  // namespace
