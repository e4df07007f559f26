// RealSky plates: a generated plate set (list, header, packed plate whose
// tiles encode their row and column), the selection rules and the disc prompt.
#include "images/realsky_plates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "chart/render_test_support.h"
#include "chart/survey_image_painter.h"
#include "images/fits_image.h"
#include "images/sky_image_bitmap.h"
#include "images/plate_test_support.h"
#include "images/sky_image_state.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/profile_settings.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "testsupport/globals_reset.h"

extern "C" {
#include <fitsio.h>
}

namespace {

using plate_test::SampleHeaderRecord;

// Builds a small plate set in the current folder and loads it through the real selection and tile
// code. Each generated tile holds one value made from its row and column, so a loaded pixel tells
// which tile it came from; tile (2, 1) holds 6700. The fixture writes the list and header for
// plate S134, AskFor places the request around pixel (1000, 1500) where four tiles meet, and each
// test adds the tiles it needs. Message boxes are scripted: answers are queued before the load and
// the shown texts are compared after it.
std::vector<uint8_t> ListRecord(float ra, float dec, int16_t cd, const char* name)
{
    std::vector<uint8_t> r(kPlateListRecordBytes, 0);
    PutF32(r.data(), ra);
    PutF32(r.data() + 4, dec);
    PutI16(r.data() + 8, cd);
    // At most 6 characters are copied, so the seventh byte of the name field stays 0.
    std::memcpy(r.data() + 10, name, std::min<size_t>(6, std::strlen(name)));
    return r;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the caller reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A tile whose every value is 100 x (row x 28 + column) + 1000.
std::vector<uint8_t> TileStream(int32_t ty, int32_t tx, int32_t rows = -1)
{
    // Without an explicit count the tile gets the size the loader expects: 499 rows in tile row
    // 27, else 500. A test passes its own count to make a bad tile.
    if (rows < 0)
        rows = ty == kPlateTiles - 1 ? kTileSide - 1 : kTileSide;
    std::vector<int> a(static_cast<size_t>(rows) * kTileSide, 1000 + 100 * (ty * kPlateTiles + tx));
    std::vector<char> out(a.size() * 8 + 1024);
    // Holds the buffer's capacity on entry and the stream's length after the call.
    long nbytes = static_cast<long>(out.size());
    int status = 0;
    fits_hcompress(a.data(), kTileSide, rows, 1, out.data(), &nbytes, &status);
    std::vector<uint8_t> s(out.begin(), out.begin() + nbytes);
    // Drops the upper half of the encoder's 8-byte sum, since this format keeps four bytes there.
    s.erase(s.begin() + 14, s.begin() + 18);
    return s;
}

// A packed plate holding only the listed tiles (the others are empty).
void WritePackedPlate(const std::string& path, const std::vector<std::pair<int, int>>& tiles)
{
    std::vector<std::vector<uint8_t>> streams(kPlateTiles * kPlateTiles);
    for (auto [ty, tx] : tiles)
        streams[static_cast<size_t>(ty * kPlateTiles + tx)] = TileStream(ty, tx);
    // The table's 3140 bytes are reserved first, so the first offset already points behind it.
    std::vector<uint8_t> file(kPackedOffsetCount * 4);
    for (size_t i = 0; i < streams.size(); ++i) {
        // The offset is the file's size before the tile is appended. An unlisted tile adds
        // nothing, so its begin and end are equal. The data pointer is fetched anew each round
        // because the insert may move the buffer.
        PutU32(file.data() + 4 * i, static_cast<uint32_t>(file.size()));
        file.insert(file.end(), streams[i].begin(), streams[i].end());
    }
    // The 785th entry closes the last tile.
    PutU32(file.data() + 4 * streams.size(), static_cast<uint32_t>(file.size()));
    Write(path, file);
}

// Gives each test the same start: reset globals, no messages, an empty profile, and a list and
// header with the one plate S134 on disc 7. Tiles are left to the tests.
class RealSkyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        SetProfileFileForTest("realsky_profile.ini");
        // An entry left by an earlier run would send the disc root to another folder.
        std::remove("realsky_profile.ini");
        // One drive per disc unless a test says otherwise: no prompt for the
        // program's disc after a disc read.
        GlobalParams.dssSameCdDrive = 0;
        // Tiles left by another test would be found where a test expects a prompt or an error.
        std::filesystem::remove_all("plates");
        std::filesystem::remove_all("S134");
        Write("rs-hhh.bin", SampleHeaderRecord("S134"));
        // The list position matches the plate centre in the sample header, and both are record 0
        // of their files, as the loader pairs them by index.
        Write("platens.lis", ListRecord(14 * 3600 + 37 * 60 + 46.9f, -(60 * 3600 + 12 * 60 + 59.3f), 7, "S134"));
    }
    void TearDown() override { SetProfileFileForTest(""); }
    // Asks for a 300" section centred on plate pixel (px, py).
    static void AskFor(double px, double py)
    {
        // The conversion below needs this plate's solution in PlateSolution. The loader later maps
        // the sky position back to about the same pixel.
        ASSERT_TRUE(ReadPlateHeader(0));
        float ra;
        int32_t dec;
        PlatePixelToSky(px, py, &ra, &dec);
        SkyImageGeometry.sectionCentreRa = ra;
        SkyImageGeometry.sectionCentreDec = dec;
        // 300 arc seconds come to 177 pixels on this plate, enough to reach into all four tiles
        // around (1000, 1500).
        SkyImageGeometry.sectionWidth = 300.0f;
        SkyImageGeometry.sectionHeight = 300.0f;
    }
};

TEST_F(RealSkyTest, SectionAcrossTileSeamsFromTheHardDrive)
{
    std::filesystem::create_directories("plates");
    // Just the four tiles that meet at plate pixel (1000, 1500) have data; the others are empty
    // entries.
    WritePackedPlate("plates/S134.bin", {{2, 1}, {2, 2}, {3, 1}, {3, 2}});
    GlobalParams.realSkyReadHardDrive = 1;
    // A stored path with a backslash, which the loader must turn into a local folder.
    std::strcpy(g_realSkyDiskPath, "plates\\");
    AskFor(1000.0, 1500.0);
    ASSERT_TRUE(LoadRealSkySection()) << (MessagesShown().empty() ? "" : MessagesShown().back());
    const SkyImageFrameRecord f = SkyImageFrame;
    // Keeps the loops below from passing on an empty or tiny section.
    ASSERT_GT(f.width, 100);
    const int32_t x0 = f.refX - f.width / 2, y0 = f.refY - f.height / 2;
    int seams = 0;
    for (int32_t sy = 0; sy < f.height; ++sy)
        for (int32_t sx = 0; sx < f.width; ++sx) {
            const int32_t px = x0 + sx, py = y0 + sy;
            // Plate pixel (1000, 1500) lies in tile (3, 2), number 86, so 9600 is expected; its
            // diagonal neighbour (999, 1499) lies in tile (2, 1) and expects 6700.
            const int32_t expected = 1000 + 100 * ((py / kTileSide) * kPlateTiles + px / kTileSide);
            const int32_t got = g_skyImagePixels[static_cast<size_t>(sy) * f.width + sx];
            // The tolerance of 10 is far below the 100 between neighbouring tile numbers, so a
            // pixel from the wrong tile fails.
            ASSERT_NEAR(got, expected, 10) << "plate pixel " << px << "," << py;
            // Counts the corner pixel itself, which shows that the section really covers the place
            // where the tiles meet.
            seams += (px == 1000 && py == 1500);
        }
    EXPECT_EQ(seams, 1) << "the section spans the tile corner";
    EXPECT_EQ(g_lastPlateCd, 7);
}

TEST_F(RealSkyTest, BitmapOfTheSectionUnderTheChart)
{
    render_test::ResetWithStyles(300, 200);
    ClearMessageScript();
    Write("rs-hhh.bin", SampleHeaderRecord("S134"));
    Write("platens.lis", ListRecord(14 * 3600 + 37 * 60 + 46.9f, -(60 * 3600 + 12 * 60 + 59.3f), 7, "S134"));
    std::filesystem::create_directories("plates");
    // The same four tiles as in the seam test, so the bitmap must contain four distinct levels.
    WritePackedPlate("plates/S134.bin", {{2, 1}, {2, 2}, {3, 1}, {3, 2}});
    GlobalParams.realSkyReadHardDrive = 1;
    std::strcpy(g_realSkyDiskPath, "plates\\");
    ASSERT_TRUE(ReadPlateHeader(0));
    float ra;
    int32_t dec;
    PlatePixelToSky(1000.0, 1500.0, &ra, &dec);
    ASSERT_TRUE(render_test::LayOut(ra, dec, 200.0f));
    ASSERT_EQ(BuildRealSkyBitmap(1, 0, 0), kSkyBitmapBuilt) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    // A square section of the larger field side.
    EXPECT_NEAR(SkyImageGeometry.sectionWidth, 300.0f, 3.0f) << "whole plate pixels of 1.7 arc seconds";
    EXPECT_EQ(SkyImageGeometry.builtChartWidth, g_chartWidthPx);
    QImage shown;
    std::vector<uint8_t> file;
    // The picture is checked through the file that was written, so its encoding is tested along
    // with the pixels.
    ASSERT_TRUE(ReadWholeFile(kScreenImageFile, &file));
    ASSERT_EQ(DecodeSurveyBitmap(file, 0, 0, &shown), kBitmapOk);
    // Four tiles meet under the centre; their values 6700, 6800, 9500 and
    // 9600 map to greys 0, 8, 246 and 254 of the 6700..9600 range.
    std::set<int> greys;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            greys.insert(qGray(shown.pixel(x, y)));
    for (int expected : {0, 8, 246, 254}) {
        // A neighbouring grey is accepted too, which absorbs rounding in the scaling.
        const bool near = greys.count(expected) + greys.count(expected - 1) + greys.count(expected + 1) > 0;
        EXPECT_TRUE(near) << "grey " << expected;
    }
}

// The disc's first tile and the four tiles under plate pixel (1000, 1500),
// in <root>/S134/.
void WriteDiscTiles(const std::string& root)
{
    const std::string folder = root + "/S134/";
    std::filesystem::create_directories(folder);
    // One byte is enough because this file is tested for being readable; the sections asked for
    // here do not touch tile (0, 0), so it is not decoded.
    Write(folder + "S134.00", {0});   // the disc's first tile marks it as inserted
    for (int ty = 2; ty <= 3; ++ty)
        for (int tx = 1; tx <= 2; ++tx) {
            // A plain digit is enough for rows and columns below 10. The closing 0 terminates the
            // name.
            const char name[] = {'S', '1', '3', '4', '.', char('0' + ty), char('0' + tx), 0};
            Write(folder + name, TileStream(ty, tx));
        }
}

TEST_F(RealSkyTest, DiscTilesAreReadWhereTheDriveLetterIsMounted)
{
    // The drive letter of the settings stands for the folder the disc is
    // mounted at; "Same CD-ROM drive" asks for the program's disc back.
    const std::string mount = (std::filesystem::current_path() / "media" / "cdrom").string();
    std::filesystem::remove_all("media");
    // Set with a capital letter and a trailing slash, while the settings below use 'e': the lookup
    // must fold the case and the loader must strip the slash.
    ASSERT_TRUE(SetDriveFolder('E', mount + "/"));
    EXPECT_EQ(DriveFolder('e'), mount + "/") << "letters name their folder in either case";
    GlobalParams.dssCdDrive = 'e';
    const struct {
        int16_t sameDrive;
        std::vector<std::string> messages;
    } rows[] = {
        {0, {}},
        {1, {"Replace the Orvantis CD-ROM."}},
    };
    for (const auto& r : rows) {
        std::filesystem::remove_all("media");
        // These tiles would load if the loader fell back to the program folder, so the prompt
        // below proves that it keeps to the mounted one.
        WriteDiscTiles(".");   // the program folder is not the disc here
        GlobalParams.dssSameCdDrive = r.sameDrive;
        // Repeated in each round because a load writes its whole-pixel size back into
        // SkyImageGeometry.
        AskFor(1000.0, 1500.0);
        ClearMessageScript();
        // Queued after the script is cleared. Cancel is needed to leave the prompt loop, as the
        // disc does not appear.
        QueueMessageAnswer(kAnswerCancel);
        EXPECT_FALSE(LoadRealSkySection()) << "nothing mounted: the prompt, then Cancel";
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], "Insert RealSky CD-ROM 7.");
        WriteDiscTiles(mount);
        ClearMessageScript();
        EXPECT_TRUE(LoadRealSkySection()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
        // The message about the program's disc is expected after a successful load when both discs
        // share a drive, and no message at all otherwise.
        EXPECT_EQ(MessagesShown(), r.messages) << r.sameDrive;
        ASSERT_GT(SkyImageFrame.width, 100);
        // The section's first pixel is near plate pixel (912, 1412), which lies in tile (2, 1).
        EXPECT_NEAR(g_skyImagePixels[0], 1000 + 100 * (2 * kPlateTiles + 1), 10) << "tile (2, 1) from the disc";
    }
    std::filesystem::remove_all("media");
}

TEST_F(RealSkyTest, DiscPromptLoopsUntilCancel)
{
    AskFor(1000.0, 1500.0);
    // OK without a disc leads to a second prompt, and Cancel then ends the load, hence exactly two
    // messages.
    QueueMessageAnswer(kAnswerOk);
    QueueMessageAnswer(kAnswerCancel);
    EXPECT_FALSE(LoadRealSkySection());
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[0], "Insert RealSky CD-ROM 7.");
    // With no folder set for the drive, its disc is the program folder:
    // with the disc's tiles there it loads.
    WriteDiscTiles(".");
    ClearMessageScript();
    // No new request is needed: the cancelled load stored the size as about 300.74 arc seconds,
    // which rounds to the same 177 pixels.
    EXPECT_TRUE(LoadRealSkySection());
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(RealSkyTest, BadTileSizeAndDamagedPlateFiles)
{
    std::filesystem::create_directories("S134");
    Write("S134/S134.00", {0});
    // Tile row 2 written with 499 rows: only row 27 may have them.
    for (int ty = 2; ty <= 3; ++ty)
        for (int tx = 1; tx <= 2; ++tx) {
            const char name[] = {'S', '1', '3', '4', '.', char('0' + ty), char('0' + tx), 0};
            Write(std::string("S134/") + name, TileStream(ty, tx, ty == 2 ? 499 : 500));
        }
    AskFor(1000.0, 1500.0);
    EXPECT_FALSE(LoadRealSkySection());
    ASSERT_FALSE(MessagesShown().empty());
    // Tiles are read column by column from the top, so (2, 1) is the first bad one. The message
    // gives the row length before the number of rows.
    EXPECT_EQ(MessagesShown().back(), "Bad image size for S134/S134.21:\nshould be 500 500, but is 500 499");

    // A packed plate whose offset table points past its end.
    std::filesystem::create_directories("plates");
    std::vector<uint8_t> bad(kPackedOffsetCount * 4, 0);
    // All offsets are equal and lie behind the table, so the entry passes the order and length
    // checks and is refused by the comparison with the file's size.
    for (int i = 0; i < kPackedOffsetCount; ++i)
        PutU32(bad.data() + 4 * i, 0x7FFFFFF0u);
    Write("plates/S134.bin", bad);
    GlobalParams.realSkyReadHardDrive = 1;
    std::strcpy(g_realSkyDiskPath, "plates/");
    ClearMessageScript();
    EXPECT_FALSE(LoadRealSkySection());
    ASSERT_FALSE(MessagesShown().empty());
    // The folder was stored with a trailing slash, yet the path shows a single one, because the
    // loader trims it before joining.
    EXPECT_EQ(MessagesShown().back(), "Error reading file plates/S134.bin");
}

TEST_F(RealSkyTest, TileWithoutAnEndIsRefusedUnread)
{
    // A tile name that leads to a device without an end is not a file: it
    // is refused at once, never read.
    std::filesystem::create_directories("S134");
    Write("S134/S134.00", {0});
    for (int ty = 2; ty <= 3; ++ty)
        for (int tx = 1; tx <= 2; ++tx) {
            const char name[] = {'S', '1', '3', '4', '.', char('0' + ty), char('0' + tx), 0};
            // Tile (2, 1) is the first one read, so the link is met before any good tile.
            if (ty == 2 && tx == 1)
                std::filesystem::create_symlink("/dev/zero", std::string("S134/") + name);
            else
                Write(std::string("S134/") + name, TileStream(ty, tx));
        }
    AskFor(1000.0, 1500.0);
    EXPECT_FALSE(LoadRealSkySection());
    ASSERT_FALSE(MessagesShown().empty());
    // The text is the one for a failed open, so the device is turned away before the size check or
    // a read.
    EXPECT_EQ(MessagesShown().back(), "Error opening RealSky file S134/S134.21");
}

TEST(RealSkySelectionTest, DistanceLimitRankAndChoice)
{
    // 15300" is examined, 15301" is not: along a meridian the distance is the
    // Dec difference.
    EXPECT_NEAR(PlateAngularDistance(3600.0, 0.0, 3600.0, 15300.0), 15300.0, 1e-6);
    EXPECT_GT(PlateAngularDistance(3600.0, 0.0, 3600.0, 15301.0), 15300.0);
    // Compared exactly, since equal positions take the early return and not acos.
    EXPECT_EQ(PlateAngularDistance(100.0, 50.0, 100.0, 50.0), 0.0);

    const auto make = [](int16_t cd, int32_t margin, const char* name, int16_t onDrive) {
        PlateCandidate c;
        c.cd = cd;
        c.margin = margin;
        std::strncpy(c.name, name, 7);
        c.onHardDrive = onDrive;
        c.xxOrXv = std::strncmp(name, "XX", 2) == 0 || std::strncmp(name, "XV", 2) == 0;
        return c;
    };
    // The largest margin belongs to an XV plate, so the best rank and the right choice differ. The
    // two margins of 500 test the tie.
    std::vector<PlateCandidate> c = {make(1, 500, "A001", 0), make(2, 900, "XV002", 1), make(3, 500, "A003", 1),
                                     make(4, 100, "B0045", 0)};
    // Must run before the choices below, which compare ranks.
    RankPlateCandidates(&c);
    EXPECT_EQ(c[1].rank, 0);
    EXPECT_EQ(c[0].rank, 1) << "equal margins: the one read first ranks higher";
    EXPECT_EQ(c[2].rank, 2);
    EXPECT_EQ(c[3].rank, 3);
    const struct {
        bool hardDrive;
        const char* remembered;
        int16_t lastCd;
        int32_t expected;
        const char* source;
    } rows[] = {
        {false, "       ", 0, 0, "disc: best rank not XX/XV"},
        {false, "       ", 4, 3, "disc: the disc loaded last wins"},
        {false, "B0045yz", 1, 3, "remembered name, first 5 characters"},
        {false, "B004", 1, 0, "4 characters do not match 5"},
        {true, "       ", 0, 2, "hard drive: on the drive and not XX/XV"},
    };
    for (const auto& r : rows) {
        char remembered[8] = {};
        // At most 7 characters go into the zeroed buffer, so the name stays terminated as the
        // loader's own copy does.
        std::strncpy(remembered, r.remembered, 7);
        EXPECT_EQ(ChoosePlateCandidate(c, r.hardDrive, remembered, r.lastCd), r.expected) << r.source;
    }
}

}  // namespace
