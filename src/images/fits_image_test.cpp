// FITS reader and plate model: a real DSS plate extract checked against
// WCSTools, and hand-written headers for the format rules.
#include "images/fits_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "images/sky_image_state.h"
#include "platform/message_box.h"
#include "testsupport/globals_reset.h"

extern "C" {
#include <wcstools/wcs.h>
}

namespace {

// The DSS extract around 14h29m56s -62d41m05s shipped with a pinned Debian
// package as test data; scripts/setup fetches it into the source cache.
std::string SampleDssPath()
{
    // The first variable that is set wins. ORVANTIS_SOURCE_CACHE is used as it stands, while the
    // other two get the cache subdirectory appended. With none set the prefix stays empty, and the
    // path then starts at "/python3-astropy".
    std::string cache;
    if (const char* c = std::getenv("ORVANTIS_SOURCE_CACHE"))
        cache = c;
    else if (const char* x = std::getenv("XDG_CACHE_HOME"))
        cache = std::string(x) + "/orvantis/sources";
    else if (const char* h = std::getenv("HOME"))
        cache = std::string(h) + "/.cache/orvantis/sources";
    return cache +
           "/python3-astropy/usr/lib/python3/dist-packages/astropy/wcs/tests/data/dss.14.29.56-62.41.05.fits.gz";
}

// Appends the decompressed bytes to out. A gzread error is negative and ends the loop just as the
// end of the file does, so true means only that some bytes came out. The caller therefore checks
// the size before it indexes into them.
bool ReadGzip(const std::string& path, std::vector<uint8_t>* out)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    uint8_t buf[8192];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out->insert(out->end(), buf, buf + n);
    gzclose(f);
    return !out->empty();
}

// Builds one 80-character header card: the keyword padded or cut to 8 columns, "= " in columns 9
// and 10, and the value from column 11. The final resize cuts anything past column 80, so a value
// may have at most 70 characters. String values must bring their own quotes, as in
// Card("PLTDECSN", "'-'").
std::string Card(const std::string& key, const std::string& value)
{
    std::string c = key;
    c.resize(8, ' ');
    c += "= ";
    c += value;
    c.resize(80, ' ');
    return c;
}

// END carries no "= " and no value, so Card cannot build it.
std::string EndCard()
{
    std::string c = "END";
    c.resize(80, ' ');
    return c;
}

// A header of the given cards plus END, padded to whole 2880-byte blocks,
// then the data bytes.
std::vector<uint8_t> FitsFile(const std::vector<std::string>& cards, const std::vector<uint8_t>& data)
{
    std::string h;
    for (const std::string& c : cards)
        h += c;
    h += EndCard();
    // Rounds up to whole blocks without adding one to a header that already fits. 36 cards make
    // 2880 characters and stay at 2880; 37 make 2960 and become 5760.
    h.resize((h.size() + 2879) / 2880 * 2880, ' ');
    std::vector<uint8_t> bytes(h.begin(), h.end());
    // The data is not padded to a block, so a test controls the file length to the byte and can
    // leave out just the last one.
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Ten cards that describe a valid image without a plate solution, since there is no AMDX1. Tests
// append cards to this list: a repeated keyword replaces the earlier value, and a new one adds to
// the header.
std::vector<std::string> SimpleCards(int bitpix, int w, int h)
{
    return {Card("SIMPLE", "T"),          Card("BITPIX", std::to_string(bitpix)),
            Card("NAXIS", "2"),           Card("NAXIS1", std::to_string(w)),
            Card("NAXIS2", std::to_string(h)), Card("CRVAL1", "30.0"),
            Card("CRVAL2", "-20.0"),      Card("CDELT1", "-0.001"),
            Card("CDELT2", "0.001"),      Card("CRPIX1", "256.5")};
}

class FitsImageTest : public ::testing::Test {
protected:
    // ReadFitsImage writes to global records and reports failures through the message list, so
    // both are put back before each test. Otherwise the counts of MessagesShown would depend on
    // which test ran earlier.
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
    }
};

TEST_F(FitsImageTest, DssSampleAgreesWithWcsTools)
{
    std::vector<uint8_t> bytes;
    if (!ReadGzip(SampleDssPath(), &bytes))
        GTEST_SKIP() << "DSS sample not in the source cache (run scripts/setup)";
    // The sample has four header blocks, 4 x 2880 = 11520 bytes, followed by 100 x 100 samples of
    // two bytes. The fixed offsets used below depend on this.
    ASSERT_GE(bytes.size(), 11520u + 100 * 100 * 2);

    // Our reader on the real file, written where the program reads it.
    const std::string path = "dss_sample.fits";
    {
        // The enclosing braces matter: the stream is flushed and closed at their end, before
        // ReadFitsImage opens the same path.
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_EQ(ReadFitsImage(path), kFitsPlateSolved);
    EXPECT_EQ(SkyImageFrame.width, 100);
    // For a plate-solved file the reference pixel is the plate pixel at the middle of the image,
    // CNPIX plus half the side, and not CRPIX. Here that gives 8910 and 1758.
    EXPECT_EQ(SkyImageFrame.refX, 8860 + 50);
    EXPECT_EQ(SkyImageFrame.refY, 1708 + 50);
    // The first sample, big-endian 16-bit, as the file holds it.
    EXPECT_EQ(g_skyImagePixels[0], static_cast<int16_t>((bytes[11520] << 8) | bytes[11521]));
    // The image centre lies at the object the extract was cut around
    // (14h29m56s -62d41m05s), not 4 degrees away as with CDELT taken as the
    // plate pixel size.
    EXPECT_NEAR(SkyImageCoords.centreRa, 14 * 3600 + 29 * 60 + 56, 1.0);
    // Declination is held in arc seconds, so the expected value is -225665. The right ascension
    // above is in seconds of time, where 1 second spans about 7 arc seconds on the sky at this
    // declination.
    EXPECT_NEAR(SkyImageCoords.centreDec, -(62 * 3600 + 41 * 60 + 5), 10);

    // WCSTools' DSS model from the same header; without CTYPE it takes the
    // plate solution rather than the TAN cards.
    std::string header(reinterpret_cast<const char*>(bytes.data()), 11520);
    // Comparing five characters catches both CTYPE1 and CTYPE2. The replacement is exactly eight
    // characters long, so every card keeps its columns and its 80-character length.
    for (size_t at = 0; at + 80 <= header.size(); at += 80)
        if (header.compare(at, 5, "CTYPE") == 0)
            header.replace(at, 8, "COMMENT ");
    struct WorldCoor* wcs = wcsinit(header.data());
    ASSERT_NE(wcs, nullptr);
    // The 11 x 11 grid runs from FITS pixel 1 to 1 + 10 x 9.9 = 100 on each axis, so the corners
    // and edges of the extract are compared as well as its middle.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            // Plate pixel = FITS pixel + CNPIX - 0.5.
            const double fx = 1.0 + i * 9.9;
            const double fy = 1.0 + j * 9.9;
            // FITS counts pixel centres from 1, while the plate model puts them at half values: fx
            // = 1 becomes 8860.5 and fx = 100 becomes 8959.5.
            const double plateX = fx + 8860 - 0.5;
            const double plateY = fy + 1708 - 0.5;
            double raDeg = 0, decDeg = 0;
            ASSERT_EQ(dsspos(fx, fy, wcs, &raDeg, &decDeg), 0);
            // A float near 52196 seconds has steps of about 0.004 s, which is under 0.03 arc
            // seconds on the sky here. The 0.2 arc second tolerance below leaves room for that
            // rounding.
            float ra = 0;
            int32_t dec = 0;
            PlatePixelToSky(plateX, plateY, &ra, &dec);
            // 360 degrees are 86400 seconds of time, hence 240 seconds per degree. The factor 15 x
            // cos(Dec) in the next check turns a difference in those seconds into arc seconds on
            // the sky.
            const double raRefSec = raDeg * 240.0;
            // RA within 0.2" of arc, Dec within 1" (our Dec is whole seconds).
            EXPECT_NEAR((ra - raRefSec) * 15.0 * std::cos(decDeg * M_PI / 180.0), 0.0, 0.2) << i << "," << j;
            EXPECT_NEAR(dec, decDeg * 3600.0, 1.0) << i << "," << j;

            // The opposite direction, from sky to pixel. SkyToPlatePixel rounds to a whole plate
            // pixel, which alone can account for half a pixel of the 1.0 tolerance; the rest is
            // left for differences between the two models.
            double pxRef = 0, pyRef = 0;
            (void)dsspix(raDeg, decDeg, wcs, &pxRef, &pyRef);
            int32_t px = 0, py = 0;
            EXPECT_EQ(SkyToPlatePixel(raDeg * M_PI / 180.0, decDeg * M_PI / 180.0, &px, &py), 1);
            EXPECT_NEAR(px, pxRef + 8860 - 0.5, 1.0);
            EXPECT_NEAR(py, pyRef + 1708 - 0.5, 1.0);
        }
    }
    wcsfree(wcs);
    std::remove(path.c_str());
}

// Checks which headers are accepted and as what kind. The kind column is compared only for rows
// that expect kFitsOk.
TEST_F(FitsImageTest, HeaderRulesTable)
{
    struct Row {
        const char* what;
        std::vector<std::string> cards;
        size_t dataBytes;
        FitsStatus status;
        FitsKind kind;
    };
    // The cards are taken by value, so each row extends its own copy and the shared base list
    // stays as it was.
    const auto with = [](std::vector<std::string> cards, std::vector<std::string> extra) {
        cards.insert(cards.end(), extra.begin(), extra.end());
        return cards;
    };
    const std::vector<std::string> simple = SimpleCards(16, 4, 3);
    // A 4 x 3 image of 16-bit samples needs 24 bytes, so 23 is the smallest possible shortage. The
    // BITPIX 64 row supplies 48 of the 96 bytes such samples would take and still expects
    // kFitsUnrecognised, because the header is judged before the amount of data. The 70000-pixel
    // row has all its data, so only the side limit of 16384 can refuse it.
    const std::vector<Row> rows = {
        {"CRVAL/CDELT only gives simple coordinates", simple, 24, kFitsOk, kFitsSimpleWcs},
        {"AMDX1 with plate values gives a plate solution",
         with(simple, {Card("AMDX1", "67.2"), Card("PLTSCALE", "67.2"), Card("XPIXELSZ", "25.3"),
                       Card("YPIXELSZ", "25.3")}),
         24, kFitsOk, kFitsPlateSolved},
        {"XPIXELSZ without CDELT is no simple image",
         {Card("BITPIX", "16"), Card("NAXIS", "2"), Card("NAXIS1", "4"), Card("NAXIS2", "3"), Card("CRVAL1", "1"),
          Card("CRVAL2", "1"), Card("XPIXELSZ", "25"), Card("YPIXELSZ", "25")},
         24, kFitsUnrecognised, kFitsFailed},
        {"NAXIS 3 refused", with(simple, {Card("NAXIS", "3")}), 24, kFitsUnrecognised, kFitsFailed},
        {"BITPIX 64 refused", with(simple, {Card("BITPIX", "64")}), 48, kFitsUnrecognised, kFitsFailed},
        {"no NAXIS2 refused",
         {Card("BITPIX", "16"), Card("NAXIS", "2"), Card("NAXIS1", "4"), Card("CRVAL1", "1"), Card("CRVAL2", "1"),
          Card("CDELT1", "1"), Card("CDELT2", "1")},
         24, kFitsUnrecognised, kFitsFailed},
        {"side beyond bounds refused", SimpleCards(16, 70000, 1), 140000, kFitsUnrecognised, kFitsFailed},
        {"zero side refused", SimpleCards(16, 0, 3), 0, kFitsUnrecognised, kFitsFailed},
        {"one byte short of the data", simple, 23, kFitsDataShort, kFitsFailed},
    };
    for (const Row& row : rows) {
        FitsImage image;
        const FitsStatus status = ParseFitsImage(FitsFile(row.cards, std::vector<uint8_t>(row.dataBytes, 0)), 0.0,
                                                 &image);
        EXPECT_EQ(status, row.status) << row.what;
        if (status == kFitsOk) {
            EXPECT_EQ(image.kind, row.kind) << row.what;
        }
    }
}

// Plate-solved header values of a DSS extract (the WCSTools sample's plate).
std::vector<std::string> PlateCards(int w, int h)
{
    // AMDX1 is what makes this a plate-solved header; CRVAL and CDELT are left out altogether.
    // Every value lies within its range, so a row that appends one bad card can fail only because
    // of that card.
    return {Card("SIMPLE", "T"),         Card("BITPIX", "16"),        Card("NAXIS", "2"),
            Card("NAXIS1", std::to_string(w)), Card("NAXIS2", std::to_string(h)), Card("PLTRAH", "14"),
            Card("PLTRAM", "37"),        Card("PLTRAS", "46.88"),     Card("PLTDECSN", "'-'"),
            Card("PLTDECD", "60"),       Card("PLTDECM", "12"),       Card("PLTDECS", "59.3"),
            Card("PLTSCALE", "67.2"),    Card("XPIXELSZ", "25.28"),   Card("YPIXELSZ", "25.28"),
            Card("CNPIX1", "8860"),      Card("CNPIX2", "1708"),      Card("AMDX1", "67.19"),
            Card("AMDY1", "67.19")};
}

TEST_F(FitsImageTest, HeaderValuesAreCheckedForRangeBeforeConversion)
{
    // The later card wins, so each row appends the one damaged value. The
    // first three rows are the values a survey answer delivered that reached
    // undefined conversions (fuzz/regressions/survey_files).
    struct Row {
        const char* what;
        std::vector<std::string> cards;
        FitsStatus status;
        // Compared for accepted files too, where it must still be the empty string.
        const char* badKey;
        int32_t pixel = 0;   // every sample (0x0101) of an accepted file
    };
    const auto with = [](std::vector<std::string> cards, const std::string& extra) {
        cards.push_back(extra);
        return cards;
    };
    const std::vector<std::string> simple = SimpleCards(16, 4, 3);
    const std::vector<std::string> plate = PlateCards(4, 3);
    // The table mixes absurd values with ones right at a limit. Declination -90 is accepted, so
    // that bound is inclusive. CNPIX1 at 2147483647 would overflow as soon as half the image width
    // was added. In the row with 90 degrees, 0 minutes and 59.3 seconds each part is acceptable
    // alone, but the sum is about 90.016 degrees, and the degrees keyword gets the blame. With
    // BSCALE 1E30 a sample of 257 scales to 2.57E32 and is held at INT32_MAX.
    const std::vector<Row> rows = {
        {"BSCALE 1E30: samples held at the int32 end", with(plate, Card("BSCALE", "1E30")), kFitsOk, "", INT32_MAX},
        {"CRVAL2 beyond the int range", with(simple, Card("CRVAL2", "1E12")), kFitsOutOfRange, "CRVAL2"},
        {"CNPIX1 near the int limit", with(plate, Card("CNPIX1", "2147483647")), kFitsOutOfRange, "CNPIX1"},
        {"CRVAL2 200: a centre beyond the pole", with(simple, Card("CRVAL2", "200.0")), kFitsOutOfRange, "CRVAL2"},
        {"CRVAL2 -90 is the pole itself", with(simple, Card("CRVAL2", "-90.0")), kFitsOk, "", 257},
        {"CRVAL1 1E30", with(simple, Card("CRVAL1", "1E30")), kFitsOutOfRange, "CRVAL1"},
        {"CRPIX1 at the int limit", with(simple, Card("CRPIX1", "2147483647")), kFitsOutOfRange, "CRPIX1"},
        {"CRPIX2 far off the image", with(simple, Card("CRPIX2", "-5000000")), kFitsOutOfRange, "CRPIX2"},
        {"CDELT1 0 is no pixel size", with(simple, Card("CDELT1", "0.0")), kFitsOutOfRange, "CDELT1"},
        {"CDELT2 1E300", with(simple, Card("CDELT2", "1E300")), kFitsOutOfRange, "CDELT2"},
        {"PLTSCALE 0 given", with(plate, Card("PLTSCALE", "0.0")), kFitsOutOfRange, "PLTSCALE"},
        {"PLTSCALE 1E30", with(plate, Card("PLTSCALE", "1E30")), kFitsOutOfRange, "PLTSCALE"},
        {"XPIXELSZ negative", with(plate, Card("XPIXELSZ", "-25.28")), kFitsOutOfRange, "XPIXELSZ"},
        {"YPIXELSZ 1E20", with(plate, Card("YPIXELSZ", "1E20")), kFitsOutOfRange, "YPIXELSZ"},
        {"CNPIX2 far below the plate", with(plate, Card("CNPIX2", "-5000000")), kFitsOutOfRange, "CNPIX2"},
        {"PLTRAH 24", with(plate, Card("PLTRAH", "24")), kFitsOutOfRange, "PLTRAH"},
        {"PLTRAM 60", with(plate, Card("PLTRAM", "60")), kFitsOutOfRange, "PLTRAM"},
        {"PLTDECD 91: a plate centre beyond the pole", with(plate, Card("PLTDECD", "91")), kFitsOutOfRange,
         "PLTDECD"},
        {"90 deg 0' 59.3\": beyond the pole as a sum", with(with(plate, Card("PLTDECD", "90")), Card("PLTDECM", "0")),
         kFitsOutOfRange, "PLTDECD"},
        {"PLTDECS -1", with(plate, Card("PLTDECS", "-1.0")), kFitsOutOfRange, "PLTDECS"},
    };
    for (const Row& row : rows) {
        FitsImage image;
        // 24 bytes of 0x01 form twelve big-endian samples of 0x0101 = 257, the value expected
        // wherever no scaling is given.
        const FitsStatus status = ParseFitsImage(FitsFile(row.cards, std::vector<uint8_t>(24, 1)), 0.0, &image);
        EXPECT_EQ(status, row.status) << row.what;
        EXPECT_STREQ(image.badKey, row.badKey) << row.what;
        if (status == kFitsOk) {
            EXPECT_EQ(image.pixels, std::vector<int32_t>(12, row.pixel)) << row.what;
        }
    }
}

// Writes bytes to path.
void PutFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Truncation keeps a longer file left by an earlier run from adding bytes at the end. The
    // stream closes on return, so the file is complete when the caller reads it.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(FitsImageTest, TheHeaderIsCheckedAgainstTheFileBeforeTheDataIsRead)
{
    // Each file is refused with its message before any of its data is read,
    // and the image shown before stays. A device without end is not a file
    // and is not opened at all; a file without a header end is stopped by
    // the header bound.
    std::vector<std::string> huge = SimpleCards(-64, 16384, 2048);   // 256 MiB announced
    std::vector<std::string> pole = SimpleCards(16, 4, 3);
    pole.push_back(Card("CRVAL2", "200.0"));
    // One block longer than the largest header allowed and without an END card, so the reader
    // meets its header bound before the end of the file.
    std::vector<uint8_t> endless(kFitsMaxHeaderBytes + 2880, ' ');
    // 16384 x 2048 is exactly kFitsMaxPixels, with a side of exactly kFitsMaxSide, so the header
    // passes both bounds. The refusal must come from comparing the announced 256 MiB with the 100
    // data bytes present.
    PutFile("huge.fits", FitsFile(huge, std::vector<uint8_t>(100, 0)));
    PutFile("pole.fits", FitsFile(pole, std::vector<uint8_t>(24, 0)));
    PutFile("noend.fits", endless);
    const struct {
        const char* path;
        const char* message;
    } rows[] = {
        {"/dev/zero", "Error opening file /dev/zero."},
        {"noend.fits", "Error reading header data for file noend.fits"},
        {"huge.fits", "Error reading file huge.fits"},
        {"pole.fits", "The value of CRVAL2 in file pole.fits is out of range."},
    };
    for (const auto& r : rows) {
        ClearMessageScript();
        // Recognisable values for the previous image, set again for every row so that each failure
        // is checked on its own. The assertions after the call expect them unchanged.
        g_skyImagePixels = {5, 6};
        SkyImageFrame.width = 2;
        SkyImageCoords.centreDec = 1234;
        EXPECT_EQ(ReadFitsImage(r.path), kFitsFailed) << r.path;
        // An ASSERT rather than an EXPECT, because the next line indexes the first message.
        ASSERT_EQ(MessagesShown().size(), 1u) << r.path;
        EXPECT_EQ(MessagesShown()[0], r.message);
        EXPECT_EQ(g_skyImagePixels, (std::vector<int32_t>{5, 6})) << r.path;
        EXPECT_EQ(SkyImageFrame.width, 2) << r.path;
        EXPECT_EQ(SkyImageCoords.centreDec, 1234) << r.path;
    }
    // The same header with its data in full is read, and only its data.
    std::vector<uint8_t> good = FitsFile(SimpleCards(16, 4, 3), std::vector<uint8_t>(24, 1));
    // Surplus bytes after the announced data. If the reader took them as samples, the pixel vector
    // would be longer than the 12 values expected below.
    good.resize(good.size() + 100000, 0xEE);
    PutFile("good.fits", good);
    ClearMessageScript();
    EXPECT_EQ(ReadFitsImage("good.fits"), kFitsSimpleWcs);
    EXPECT_EQ(g_skyImagePixels, std::vector<int32_t>(12, 257));
    for (const char* p : {"huge.fits", "pole.fits", "noend.fits", "good.fits"})
        std::remove(p);
}

TEST_F(FitsImageTest, DataStartFollowsCardCount)
{
    // 35 cards + END = 36: data at 2880; one more card moves it to 5760.
    for (int cards : {36, 37}) {
        std::vector<std::string> list = SimpleCards(8, 2, 1);
        // FitsFile adds the END card itself, so the list is filled to one less than the wanted
        // count: 10 simple cards plus 25 or 26 comments.
        while (static_cast<int>(list.size()) < cards - 1)
            list.push_back(Card("COMMENT", "'x'"));
        std::vector<uint8_t> bytes = FitsFile(list, {7, 9});
        EXPECT_EQ(bytes.size(), (cards == 36 ? 2880u : 5760u) + 2);
        FitsImage image;
        ASSERT_EQ(ParseFitsImage(bytes, 0.0, &image), kFitsOk) << cards;
        // With 37 cards the END card sits at byte 2880. A reader that assumed a single header
        // block would return its first letters, 69 and 78, in place of 7 and 9.
        EXPECT_EQ(image.pixels, (std::vector<int32_t>{7, 9})) << cards;
        EXPECT_EQ(image.refX, 256) << "CRPIX1 256.5 keeps its integer part";
    }
}

// Covers the five accepted BITPIX values with two samples each, so sign, byte order and sample
// width all show in the result.
TEST_F(FitsImageTest, EverySampleFormatIsScaled)
{
    // Values 1 and -2 (or 200 for unsigned bytes) in each format, BSCALE 2,
    // BZERO 10: the results follow physical = BZERO + BSCALE x stored.
    struct Row {
        int bitpix;
        std::vector<uint8_t> data;
        std::vector<int32_t> expected;
    };
    const float f1 = 1.0f, f2 = -2.0f;
    uint32_t u1, u2;
    // Copies the bit pattern of the float into an integer, where a cast would convert the value.
    // 1.0f becomes 0x3F800000, which be32 then writes as 3F 80 00 00 whatever the byte order of
    // the host.
    std::memcpy(&u1, &f1, 4);
    std::memcpy(&u2, &f2, 4);
    const double d1 = 1.0, d2 = -2.0;
    uint64_t v1, v2;
    std::memcpy(&v1, &d1, 8);
    std::memcpy(&v2, &d2, 8);
    const auto be32 = [](uint32_t u) {
        return std::vector<uint8_t>{uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
    };
    const auto be64 = [](uint64_t u) {
        std::vector<uint8_t> b;
        for (int i = 7; i >= 0; --i)
            b.push_back(uint8_t(u >> (8 * i)));
        return b;
    };
    const auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // 1 gives 10 + 2 x 1 = 12 and -2 gives 6. BITPIX 8 is unsigned: the byte 200 must give 410,
    // while reading it as the signed value -56 would give -102.
    const std::vector<Row> rows = {
        {8, {1, 200}, {12, 410}},
        {16, {0, 1, 0xFF, 0xFE}, {12, 6}},
        {32, {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE}, {12, 6}},
        {-32, cat(be32(u1), be32(u2)), {12, 6}},
        {-64, cat(be64(v1), be64(v2)), {12, 6}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> cards = SimpleCards(row.bitpix, 2, 1);
        cards.push_back(Card("BSCALE", "2.0"));
        cards.push_back(Card("BZERO", "10.0"));
        FitsImage image;
        ASSERT_EQ(ParseFitsImage(FitsFile(cards, row.data), 0.0, &image), kFitsOk) << row.bitpix;
        EXPECT_EQ(image.pixels, row.expected) << row.bitpix;
    }
}

TEST_F(FitsImageTest, AmdxSumChoosesTheModel)
{
    // AMDX1..13 only: 14..20 stay at the marker, the sum is not 0 -> polynomial;
    // all 20 given as 0 -> linear form.
    std::vector<std::string> base = SimpleCards(16, 2, 1);
    base.push_back(Card("PLTSCALE", "67.2"));
    base.push_back(Card("XPIXELSZ", "25.0"));
    base.push_back(Card("YPIXELSZ", "25.0"));
    // Seven coefficients left at kAmdNotGiven sum to -6999993, so the total is not zero although
    // every card present says 0.0. The marker thus takes part in the sum that picks the model.
    std::vector<std::string> some = base;
    for (int i = 1; i <= 13; ++i)
        some.push_back(Card("AMDX" + std::to_string(i), "0.0"));
    std::vector<std::string> all = base;
    for (int i = 1; i <= 20; ++i)
        all.push_back(Card("AMDX" + std::to_string(i), "0.0"));
    FitsImage a, b;
    ASSERT_EQ(ParseFitsImage(FitsFile(some, {0, 0, 0, 0}), 0.0, &a), kFitsOk);
    ASSERT_EQ(ParseFitsImage(FitsFile(all, {0, 0, 0, 0}), 0.0, &b), kFitsOk);
    EXPECT_EQ(a.plate.hasPolynomial, 'T');
    // 'T' is also the default in PlateSolutionRecord, so this is the result that shows a choice
    // was made from the coefficients.
    EXPECT_EQ(b.plate.hasPolynomial, 'F');
}

TEST_F(FitsImageTest, FailedReadKeepsThePreviousImageAndSaysWhy)
{
    g_skyImagePixels = {5, 6};
    SkyImageFrame.width = 2;
    EXPECT_EQ(ReadFitsImage("no_such_file.fits"), kFitsFailed);
    {
        std::ofstream f("short.fits", std::ios::binary);
        // A single 80-byte card with no END and no full block, so reading stops in the header and
        // no size or format is ever judged.
        f << Card("SIMPLE", "T");
    }
    EXPECT_EQ(ReadFitsImage("short.fits"), kFitsFailed);
    // Nothing clears the messages between the two reads, so both must be present, one per failure
    // and in call order.
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[0], "Error opening file no_such_file.fits.");
    EXPECT_EQ(MessagesShown()[1], "Error reading header data for file short.fits");
    EXPECT_EQ(g_skyImagePixels, (std::vector<int32_t>{5, 6}));
    std::remove("short.fits");
}

TEST_F(FitsImageTest, PlateCentreAndRounding)
{
    double ra = 0, dec = 0;
    // The sign is passed separately from the degrees, which lets a declination between 0 and -1
    // degree keep its minus. The result here is about -1.051 radians.
    ComputePlateCentre(14, 37, 46.88253, '-', 60, 12, 59.28761, &ra, &dec);
    EXPECT_NEAR(ra, (14 * 3600 + 37 * 60 + 46.88253) * kPlateSecTimeToRad, 1e-12);
    EXPECT_LT(dec, 0.0);
    // Standard coordinates go there and back.
    double xi = 0, eta = 0, ra2 = 0, dec2 = 0;
    // The offsets are roughly 34 arc minutes in right ascension and 69 in declination, far enough
    // from the centre for the curvature of the projection to count. The inverse is exact in
    // theory, so 1e-10 radians, about 0.00002 arc seconds, only allows for rounding.
    SkyToStandard(ra, dec, ra + 0.01, dec - 0.02, &xi, &eta);
    StandardToSky(ra, dec, xi, eta, &ra2, &dec2);
    EXPECT_NEAR(ra2, ra + 0.01, 1e-10);
    EXPECT_NEAR(dec2, dec - 0.02, 1e-10);
}

}  // namespace

namespace {

// Runs 400 variants of a valid file, half of them cut short and half with altered header bytes. A
// refusal is an acceptable outcome; what an accepted file must show is a pixel count that matches
// its size.
TEST_F(FitsImageTest, DamagedFilesNeverOverrun)
{
    std::vector<std::string> cards = SimpleCards(16, 20, 10);
    cards.push_back(Card("AMDX1", "67.2"));
    cards.push_back(Card("PLTSCALE", "67.2"));
    cards.push_back(Card("XPIXELSZ", "25.3"));
    cards.push_back(Card("YPIXELSZ", "25.3"));
    const std::vector<uint8_t> good = FitsFile(cards, std::vector<uint8_t>(400, 7));
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
    // each run, so a failing round can be repeated.
    unsigned s = 5;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        s = s * 1103515245u + 12345u;
        if (round % 2 == 0) {
            // The good file is 2880 + 400 = 3280 bytes, so the new length is 0 to 3279 and at
            // least the last data byte is lost.
            bytes.resize(s % bytes.size());
        } else {
            // Digits of the size cards and random header bytes.
            for (int k = 0; k < 6; ++k) {
                s = s * 1103515245u + 12345u;
                // The 14 cards and END fill exactly 1200 bytes, so the damage falls on cards and
                // never on the padding or the data. The character list has 15 entries, so s % 15
                // cannot pick the string's terminator. The position uses higher bits because the
                // lowest bits of this generator repeat quickly.
                bytes[(s >> 8) % 1200] = static_cast<uint8_t>("0123456789-+. E"[s % 15]);
            }
        }
        FitsImage image;
        if (ParseFitsImage(bytes, 0.0, &image) == kFitsOk) {
            EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
        }
    }
}

}  // namespace
