// Thumbnails: which index record an object reads, a generated thumbnail
// file, and damaged index records.
#include "images/thumbnails.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/dso_records.h"
#include "images/fits_image.h"
#include "images/plate_test_support.h"
#include "images/sky_image_state.h"
#include "platform/message_box.h"
#include "settings/stored_settings.h"

namespace {

TEST(ThumbnailIndexTest, Editions)
{
    // The rows sit on both sides of the edition limit, 49710 and 49711, and show that the identity
    // bit matters just in the large edition: 49710 is accepted without it in the first.
    const struct {
        uint16_t number;
        uint32_t identity;
        bool large;
        int32_t expected;
        const char* source;
    } rows[] = {
        {49710, 0, false, 49710, "last of the first edition"},
        {49711, 0, false, -1, "beyond the first edition"},
        {49711, kIdThumbnail, true, 49711, "large edition, object of the first edition"},
        {5, 0, true, 65540, "large edition, bit 9 clear: 5 + 65535"},
        {0, kIdThumbnail, true, -1, "no thumbnail"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ThumbnailIndex(r.number, r.identity, r.large), r.expected) << r.source;
}

// Builds one index record field by field at the offsets ParseIndex reads, so a change to the file
// layout has to be made in both places.
std::vector<uint8_t> IndexRecord(int16_t header, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t offset)
{
    std::vector<uint8_t> r(kThumbnailIndexBytes);
    PutI16(r.data(), header);
    PutI16(r.data() + 2, x);
    PutI16(r.data() + 4, y);
    PutI16(r.data() + 6, w);
    PutI16(r.data() + 8, h);
    PutU32(r.data() + 10, offset);
    return r;
}

// Sets up a chart, a plate-header file and the thumbnail path afresh for each test. The test then
// writes the thumbnail file through WriteFile, since the damage it wants goes into the index.
class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(400, 300);
        ClearMessageScript();
        const std::vector<uint8_t> header = plate_test::SampleHeaderRecord("S134");
        std::ofstream("rs-hhh.bin", std::ios::binary).write(reinterpret_cast<const char*>(header.data()), header.size());
        std::strcpy(g_thumbnailsPath, "thumbs.dat");
    }
    // Index records 0..3; records 1 and 2 hold the same 40 x 30 thumbnail
    // at plate pixel (1000, 1500), record 2 with the given width and height;
    // record 3 ends record 2's stream (at end2 when given).
    static void WriteFile(int16_t w2, int16_t h2, uint32_t end2 = 0)
    {
        // Each pixel gets a value of its own, 1000 to 2199, so the decoded image can be checked by
        // position.
        std::vector<int> a(40 * 30);
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = 1000 + static_cast<int>(i);
        const std::vector<uint8_t> s = plate_test::CompressForTest(a, 40, 30);
        // The streams begin after four records, at byte 4 x 14 = 56.
        const uint32_t start = 4 * kThumbnailIndexBytes;
        const uint32_t middle = start + static_cast<uint32_t>(s.size());
        const uint32_t end = middle + static_cast<uint32_t>(s.size());
        std::vector<uint8_t> file;
        // Records 0 and 1 share an offset, so record 0 has an empty stream; record 1's ends at
        // middle, where record 2's begins.
        for (const auto& r : {IndexRecord(0, 0, 0, 500, 500, start), IndexRecord(0, 1000, 1500, 40, 30, start),
                              IndexRecord(0, 1000, 1500, w2, h2, middle),
                              IndexRecord(0, 0, 0, 0, 0, end2 != 0 ? end2 : end)})
            file.insert(file.end(), r.begin(), r.end());
        file.insert(file.end(), s.begin(), s.end());
        file.insert(file.end(), s.begin(), s.end());
        std::ofstream("thumbs.dat", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    }
};

TEST_F(ThumbnailTest, LoadsAndBecomesTheChartImage)
{
    WriteFile(40, 30);
    // Loads the solution of the plate the index names, so that PlatePixelToSky gives the sky
    // position expected of the thumbnail's centre.
    ASSERT_TRUE(ReadPlateHeader(0));
    float ra;
    int32_t dec;
    PlatePixelToSky(1000, 1500, &ra, &dec);
    ASSERT_TRUE(render_test::LayOut(ra, dec, 300.0f));
    // Switched on beforehand so the check below shows that the load turns it off.
    g_realSkyShown = 1;
    EXPECT_EQ(LoadThumbnailByNumber(1, kIdThumbnail), kThumbnailShown);
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_EQ(g_thumbnailShown, 1);
    EXPECT_EQ(g_realSkyShown, 0);
    EXPECT_EQ(SkyImageFrame.width, 40);
    EXPECT_FLOAT_EQ(SkyImageCoords.centreRa, ra);
    ASSERT_EQ(g_skyImagePixels.size(), 1200u);
    // The last pixel went in as 1000 + 1199 = 2199; the tolerance allows for small changes in the
    // compression round trip.
    EXPECT_NEAR(g_skyImagePixels[1199], 2199, 6);
}

TEST_F(ThumbnailTest, DamagedIndexRecords)
{
    WriteFile(30, 40);   // the sizes swapped
    // 30 x 40 is within the side limits and the stream decodes, so the mismatch is found when the
    // decoded 40 x 30 is compared with the index. The result is kThumbnailShown because a message
    // was shown.
    EXPECT_EQ(LoadThumbnailByNumber(2, kIdThumbnail), kThumbnailShown);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Image size is invalid.");
    WriteFile(40, 30, 0x7FFFFFF0u);   // the stream runs past the end of the file
    EXPECT_EQ(LoadThumbnailByNumber(2, kIdThumbnail), kThumbnailReadError);
    // Record 9 would start at byte 9 x 14 = 126, beyond the 56 bytes of index, so the loader finds
    // stream bytes or the end of the file there.
    EXPECT_EQ(LoadThumbnailByNumber(9, kIdThumbnail), kThumbnailReadError) << "index past the end";
}

TEST_F(ThumbnailTest, AFailedLoadLeavesTheImageAndItsPlateSolutionAsTheyWere)
{
    // The DSS image shown before, with a plate solution of its own.
    const auto setShown = [] {
        PlateSolution = PlateSolutionRecord{};
        PlateSolution.plateScale = 1.7;
        PlateSolution.plateCentreRa = 0.25;
        PlateSolution.amdx[0] = 5.0;
        SkyImageFrame = {11, 12, 2, 1};
        SkyImageCoords.centreRa = 777.0f;
        SkyImageCoords.minCornerDec = -5;
        g_skyImagePixels = {5, 6};
        g_dssImageShown = 1;
    };
    // The first and last rows fail before the globals change; the blocked bitmap fails after they
    // were replaced and so tests the restoring.
    const struct {
        const char* what;
        int16_t w2, h2;
        uint32_t number;
        bool bitmapBlocked;
        const char* message;
    } rows[] = {
        {"decoded size differs from the index", 30, 40, 2, false, "Image size is invalid."},
        {"the screen bitmap cannot be written", 40, 30, 1, true, "Error creating bitmap file rs$tmp_s.bmp."},
        {"no such index record", 40, 30, 9, false, nullptr},
    };
    ASSERT_TRUE(render_test::LayOut(43200.0f, -216000, 300.0f));
    for (const auto& r : rows) {
        WriteFile(r.w2, r.h2);
        std::filesystem::remove_all("rs$tmp_s.bmp");
        // A folder with the bitmap's name keeps the file from being created.
        if (r.bitmapBlocked)
            std::filesystem::create_directory("rs$tmp_s.bmp");
        ClearMessageScript();
        // Set again for each row, so a row that left the globals changed cannot pass its damage on
        // to the next.
        setShown();
        (void)LoadThumbnailByNumber(static_cast<uint16_t>(r.number), kIdThumbnail);
        if (r.message != nullptr) {
            ASSERT_FALSE(MessagesShown().empty()) << r.what;
            EXPECT_EQ(MessagesShown().back(), r.message) << r.what;
        }
        EXPECT_EQ(PlateSolution.plateScale, 1.7) << r.what;
        EXPECT_EQ(PlateSolution.plateCentreRa, 0.25) << r.what;
        EXPECT_EQ(PlateSolution.amdx[0], 5.0) << r.what;
        EXPECT_EQ(SkyImageFrame.refX, 11) << r.what;
        EXPECT_EQ(SkyImageFrame.width, 2) << r.what;
        EXPECT_EQ(SkyImageCoords.centreRa, 777.0f) << r.what;
        EXPECT_EQ(SkyImageCoords.minCornerDec, -5) << r.what;
        EXPECT_EQ(g_skyImagePixels, (std::vector<int32_t>{5, 6})) << r.what;
        EXPECT_EQ(g_thumbnailShown, 0) << r.what;
        EXPECT_EQ(g_dssImageShown, 1) << r.what;
    }
    std::filesystem::remove_all("rs$tmp_s.bmp");
}

}  // namespace
