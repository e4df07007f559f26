// Locate Object by name: every row of the resolver on small catalogue files
// written by the program's own writers, through the command the menu runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/user_data_file.h"
#include "deepsky/user_data_import.h"
#include "deepsky/zone_index.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/locate_object.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/star_kind_boxes.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "ui/command_registry.h"
#include "shell/navigation/field_commands.h"
#include "stars/double_star_files.h"
#include "stars/gsc_zone_file.h"
#include "stars/variable_star_files.h"
#include "stars/zone_file_writer.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr char kStars[] = "STARDATA/";
constexpr char kGsc[] = "LGSC/";

// Places in the files' units: RA 0.01 s, Dec 0.1".
struct Place {
    int32_t ra;
    int32_t dec;
};

// A zone-indexed file of records made by encode from places; returns the
// byte offset of each record (in the order given).
template <typename Record, typename Encode>
std::vector<int32_t> WriteZoneRecords(const std::string& path, int32_t recordBytes, const std::vector<Record>& records,
                                      Encode encode)
{
    std::vector<ZoneSortKey> keys;
    std::vector<uint8_t> bytes;
    for (const Record& r : records) {
        keys.push_back(ZoneSortKey{r.ra, r.dec});
        std::vector<uint8_t> b(static_cast<size_t>(recordBytes));
        encode(r, b.data());
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    std::vector<int32_t> order;
    if (WriteZoneIndexedRecords(path, recordBytes, keys, bytes, &order) != kStarFileOk)
        return {};
    std::vector<int32_t> offsets(records.size());
    for (size_t n = 0; n < order.size(); ++n)
        offsets[static_cast<size_t>(order[n])] = kZoneIndexBytes + static_cast<int32_t>(n) * recordBytes;
    return offsets;
}

GcvsRecord Variable(const char* name, uint8_t constellation, Place p)
{
    GcvsRecord r = BlankGcvsRecord();
    r.ra = p.ra;
    r.dec = p.dec;
    r.constellation = constellation;
    SetBlankPadded(r.name, 5, name);
    return r;
}

// gcvs.bin and gcvs.idx: R And, NU Pav and nu Pav (the Greek letter written
// as the catalogue writes it, "nu."), V1234 Sgr and a six-character name.
void WriteGcvsFixture()
{
    const std::vector<GcvsRecord> stars = {
        Variable("R", 1, {8657, 385200}),            // And is 1
        Variable("NU", 61, {7200000, -600005}),      // Pav is 61
        Variable("nu.", 61, {7300000, -610015}),
        Variable("V1234", 72, {6500000, -250000}),   // Sgr is 72
        Variable("mu.", 20, {7800000, 588000}),      // Cep is 20: the Greek letter alone
    };
    const std::vector<int32_t> offsets = WriteZoneRecords(std::string(kStars) + kGcvsFile, kGcvsRecordBytes, stars,
                                                          [](const GcvsRecord& r, uint8_t* out) { EncodeGcvsRecord(r, out); });
    ASSERT_EQ(offsets.size(), stars.size());
    std::vector<GcvsIndexItem> items;
    const char* const names[] = {"R", "NU", "nu.", "V1234", "mu."};
    for (size_t i = 0; i < stars.size(); ++i)
        items.push_back(GcvsIndexItem{.constellation = stars[i].constellation, .designation = names[i],
                                      .recordOffset = offsets[i]});
    ASSERT_EQ(WriteGcvsIndexFile(std::string(kStars) + kGcvsIndexFile, items), kStarFileOk);
}

// nsv.bin and nsv.idx with NSV 1234 and NSV 14811.
void WriteNsvFixture()
{
    NsvRecord a = BlankNsvRecord();
    a.ra = 1234567;
    a.dec = 123455;   // 12345.5": rounds away from zero
    a.number = 1234;
    NsvRecord b = BlankNsvRecord();
    b.ra = 8000000;
    b.dec = -5;
    b.number = 14811;
    const std::vector<int32_t> offsets = WriteZoneRecords(std::string(kStars) + kNsvFile, kNsvRecordBytes,
                                                          std::vector<NsvRecord>{a, b},
                                                          [](const NsvRecord& r, uint8_t* out) { EncodeNsvRecord(r, out); });
    ASSERT_EQ(offsets.size(), 2u);
    std::vector<int32_t> index(kNsvLast + 1, 0);
    index[1234] = offsets[0];
    index[14811] = offsets[1];
    ASSERT_TRUE(WriteNsvIndexFile(std::string(kStars) + kNsvIndexFile, index));
}

// wds.bin with ADS 8891 (Mizar's place) and ads.idx pointing at it.
void WriteAdsFixture()
{
    WdsRecord w;
    w.ra = 4823548;
    w.dec = 1977350;
    std::memcpy(w.discoverer, "STF", 3);
    w.number = 1744;
    w.ads = 8891;
    const std::vector<int32_t> offsets = WriteZoneRecords(std::string(kStars) + kWdsFile, kWdsRecordBytes,
                                                          std::vector<WdsRecord>{w},
                                                          [](const WdsRecord& r, uint8_t* out) { EncodeWdsRecord(r, out); });
    ASSERT_EQ(offsets.size(), 1u);
    std::vector<int32_t> ads(kAdsNumberMax, -1);
    ads[8891 - 1] = offsets[0];
    ASSERT_EQ(WriteAdsIndexFile(std::string(kStars) + kAdsIndexFile, ads), kStarFileOk);
}

// GSC zone files and gscreg.bin: region 4 (zone 1, +87.5 to +85 degrees) with
// stars 20 and 21, and region 1234 whose box spans zones 17 and 18 (+45 to
// +42.5 and below), its star 567 in the southern zone.
void WriteGscFixture()
{
    QDir().mkpath(QStringLiteral("LGSC"));
    auto star = [](uint32_t region, uint32_t number, double raSeconds, int32_t zone, double decArcsec) {
        return GscZoneRecord{.identifier = GscIdentifier(region, number, 2),
                             .position = GscPositionWord(raSeconds, 3),
                             .decOffset = GscDecOffset(zone, decArcsec),
                             .magnitude = 95,
                             .classByte = 0};
    };
    ASSERT_EQ(WriteGscZoneFile(std::string(kGsc) + GscZoneFileName(1),
                               {star(4, 20, 3000.0, 1, 310000.0), star(4, 21, 3100.5, 1, 309000.0)}),
              kStarFileOk);
    ASSERT_EQ(WriteGscZoneFile(std::string(kGsc) + GscZoneFileName(17), {star(1234, 5, 43300.0, 17, 162500.0)}),
              kStarFileOk);
    ASSERT_EQ(WriteGscZoneFile(std::string(kGsc) + GscZoneFileName(18),
                               {star(1234, 566, 43290.0, 18, 160000.0), star(1234, 567, 43320.25, 18, 159000.0)}),
              kStarFileOk);
    std::vector<GscRegionBox> regions(1234);
    regions[4 - 1] = GscRegionBox{.raLow = 45, .raHigh = 60, .decLow = 85 * 60, .decHigh = 87 * 60};
    regions[1234 - 1] = GscRegionBox{.raLow = 720, .raHigh = 724, .decLow = 44 * 60, .decHigh = 45 * 60 + 30};
    ASSERT_TRUE(WriteGscRegionFile(std::string(kGsc) + kGscRegionFile, regions));
}

// Two enabled user data files and a disabled one: "Obj 2" is in the first
// and the second, "Obj 1" only in the second, "Obj 3" only in the disabled.
void WriteUserDataFixture()
{
    const char* const data[] = {
        "Obj 2     01 00 00.0 +10 00 00\r\n",
        "Obj 1     02 00 00.0 +20 00 00\r\nObj 2     03 00 00.0 +30 00 00\r\n",
        "Obj 3     04 00 00.0 +40 00 00\r\n",
    };
    g_userDataDefinitions.clear();
    for (int i = 0; i < 3; ++i) {
        const std::string path = "userdata" + std::to_string(i) + ".txt";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(data[i], f);
        std::fclose(f);
        UserDataDefinition d;
        d.ClearColumns();
        const int32_t columns[][2] = {{10, 2}, {13, 2}, {16, 4}, {21, 3}, {25, 2}, {28, 2}};
        for (int32_t c = 0; c < 6; ++c) {
            d.columnStart[c] = columns[c][0];
            d.columnLength[c] = columns[c][1];
        }
        d.columnStart[kUdDesignation] = 0;
        d.columnLength[kUdDesignation] = 10;
        std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", path.c_str());
        d.enabled = i < 2 ? 1 : 0;
        g_userDataDefinitions.push_back(d);
    }
    g_userDataDefinitionCount = 3;
    CountEnabledUserData();
    ASSERT_EQ(ImportUserDataFiles(), 1);
}

class LocateObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        ASSERT_TRUE(render_test::LayOut(0.0f, 0, 3600.0f));
        QDir().mkpath(QStringLiteral("STARDATA"));
        for (const char* f : {"STARDATA/gcvs.bin", "STARDATA/gcvs.idx", "STARDATA/nsv.bin", "STARDATA/nsv.idx",
                              "STARDATA/wds.bin", "STARDATA/ads.idx", "LGSC/gscreg.bin", "comnames.bin"})
            std::remove(f);
        ClearMessageScript();
        ClearDialogScript();
    }
    void TearDown() override
    {
        g_userDataDefinitions.clear();
        g_userDataDefinitionCount = 0;
        CountEnabledUserData();
        ClearMessageScript();
        ClearDialogScript();
    }
};

// Types the text in the dialog and presses Locate, as the user does.
void LocateThroughTheMenu(CommandRegistry* registry, const std::string& text)
{
    QueueDialogStep([text](QDialog& dialog) {
        auto* d = dynamic_cast<CEnterObjectDesignationDlg*>(&dialog);
        if (d == nullptr)
            return static_cast<int32_t>(kDialogCancel);
        d->combo->setEditText(QString::fromLatin1(text.c_str()));
        return d->OnOK();
    });
    ASSERT_TRUE(registry->Dispatch(kCmdLocateObject));
}

TEST_F(LocateObjectTest, EveryRowOfTheResolver)
{
    WriteGcvsFixture();
    WriteNsvFixture();
    WriteAdsFixture();
    WriteGscFixture();
    WriteUserDataFixture();
    ASSERT_TRUE(WritePositionIndexFile("STARDATA/sao.idx", kSaoLast, {{67174, 6701633, 1396213}}));
    g_haveGcvsData = 1;
    g_nsvFilePresent = 1;
    g_gscRegionLayout = 0;
    CommandRegistry registry;
    ConnectObjInfoCommands(registry);

    constexpr int32_t kNotFound = -1;
    // GSC places as the zone records hold them (RA in 86400 / 8388607 s,
    // Dec in 9000 / 65536" below the zone's edge, truncated).
    const float gsc21Ra = static_cast<float>(GscRaSeconds(GscPositionWord(3100.5, 3)));
    const int32_t gsc21Dec = GscDecArcsec(1, GscDecOffset(1, 309000.0));
    const float gsc567Ra = static_cast<float>(GscRaSeconds(GscPositionWord(43320.25, 3)));
    const int32_t gsc567Dec = GscDecArcsec(18, GscDecOffset(18, 159000.0));
    struct Row {
        const char* text;
        int32_t kind;     // kNotFound: "<text> not found in database."
        float ra;         // seconds of time
        int32_t dec;      // arc seconds
        const char* firstMessage;   // a lookup's own message before the result, or ""
    } rows[] = {
        // Row 1, GCVS: designation and constellation, any case, blanks ignored;
        // declinations to the nearest arc second, halves away from zero.
        {"VS R And", kBoxGcvs, 86.57f, 38520, ""},
        {"vs r and", kBoxGcvs, 86.57f, 38520, ""},
        {"VS NU Pav", kBoxGcvs, 72000.0f, -60001, ""},        // the two-letter name
        {"VS nu. Pav", kBoxGcvs, 73000.0f, -61002, ""},       // the Greek letter
        // The Greek letter without the catalogue's full stop, as people write
        // it; where a two-letter name exists it comes first.
        {"VS mu Cep", kBoxGcvs, 78000.0f, 58800, ""},
        {"VS mu. Cep", kBoxGcvs, 78000.0f, 58800, ""},
        {"vs MU cep", kBoxGcvs, 78000.0f, 58800, ""},
        {"VS nu Pav", kBoxGcvs, 72000.0f, -60001, ""},
        {"VS m Cep", kNotFound, 0, 0, ""},
        {"VS muu Cep", kNotFound, 0, 0, ""},
        {"VS V1234 Sgr", kBoxGcvs, 65000.0f, -25000, ""},
        {"VS V123456 Sgr", kBoxGcvs, 65000.0f, -25000, ""},   // compared on its first five characters
        {"VS S And", kNotFound, 0, 0, ""},                    // no such star: on to the other rows
        {"VS R Xyz", kNotFound, 0, 0, "Invalid constellation name."},
        // Row 2, NSV: at most five digits, 1 to 14811.
        {"NSV 1234", kBoxNsv, 12345.67f, 12346, ""},
        {"nsv14811", kBoxNsv, 80000.0f, -1, ""},
        {"NSV 14812", kNotFound, 0, 0, ""},
        {"NSV 99", kNotFound, 0, 0, ""},
        // Row 3, ADS: only the digits count; not found ends the search.
        {"ADS 8891", kBoxDouble, 48235.48f, 197735, ""},
        {"ads 8891 AB", kBoxDouble, 48235.48f, 197735, ""},
        {"ADS 5", kNotFound, 0, 0, ""},
        {"ADS 17180", kNotFound, 0, 0, ""},
        {"ADS", kNotFound, 0, 0, ""},
        // Row 4 still first for SAO numbers.
        {"SAO 67174", kBoxStar, 67016.33f, 139621, ""},
        // Row 6, GSC region and number (':' or '-'), truncated declination.
        {"GSC 4:21", kBoxStar, gsc21Ra, gsc21Dec, ""},
        {"gsc 4-21", kBoxStar, gsc21Ra, gsc21Dec, ""},
        {"GSC 1234:567", kBoxStar, gsc567Ra, gsc567Dec, ""},    // the box's second, southern zone
        {"GSC 4:22", kNotFound, 0, 0, ""},
        // Row 9, Tycho: region-number-component, the component ignored.
        {"TYC 4-21-1", kBoxStar, gsc21Ra, gsc21Dec, ""},
        {"TYC 1234-567-2", kBoxStar, gsc567Ra, gsc567Dec, ""},
        {"TYC 4-99-1", kNotFound, 0, 0, ""},
        // Row 14, user data: as typed, case counts, the first enabled file
        // holding the name; a disabled file is not searched.
        {"Obj 1", kBoxUserData, 7200.0f, 72000, ""},
        {"Obj 2", kBoxUserData, 3600.0f, 36000, ""},
        {"obj 1", kNotFound, 0, 0, ""},
        {"Obj 3", kNotFound, 0, 0, ""},
    };
    for (const Row& row : rows) {
        ClearMessageScript();
        g_gotoTargetRa = -1.0f;
        g_gotoTargetDec = -1;
        LocateThroughTheMenu(&registry, row.text);
        const std::vector<std::string> shown = MessagesShown();
        if (row.kind == kNotFound) {
            ASSERT_FALSE(shown.empty()) << row.text;
            EXPECT_EQ(shown.back(), std::string(row.text) + " not found in database.") << row.text;
            EXPECT_EQ(g_gotoTargetRa, -1.0f) << row.text << ": the go-to target stays";
        } else {
            EXPECT_FLOAT_EQ(g_gotoTargetRa, row.ra) << row.text;
            EXPECT_EQ(g_gotoTargetDec, row.dec) << row.text;
            float ra = 0.0f;
            int32_t dec = 0, kind = -1;
            ASSERT_EQ(ResolveObjectName(row.text, &ra, &dec, &kind), 1) << row.text;
            EXPECT_EQ(kind, row.kind) << row.text;
        }
        if (row.firstMessage[0] != '\0') {
            ASSERT_FALSE(shown.empty()) << row.text;
            EXPECT_EQ(shown.front(), row.firstMessage) << row.text;
        } else if (row.kind != kNotFound) {
            EXPECT_TRUE(shown.empty()) << row.text << ": " << (shown.empty() ? "" : shown.front());
        }
    }
    EXPECT_EQ(g_gcvsRecord.ra, 6500000) << "the GCVS lookup leaves the record it read";
}

TEST_F(LocateObjectTest, RowsThatNeedTheirFiles)
{
    WriteGcvsFixture();
    WriteNsvFixture();
    WriteGscFixture();
    float ra = 0.0f;
    int32_t dec = 0, kind = -1;
    // Without the data file flags the GCVS and NSV rows are passed over.
    g_haveGcvsData = 0;
    g_nsvFilePresent = 0;
    EXPECT_EQ(ResolveObjectName("VS R And", &ra, &dec, &kind), 0);
    EXPECT_EQ(ResolveObjectName("NSV 1234", &ra, &dec, &kind), 0);
    // GSC numbers need the zone layout; Tycho numbers are tried in any case.
    g_gscRegionLayout = 1;
    EXPECT_EQ(ResolveObjectName("GSC 4:21", &ra, &dec, &kind), 0);
    EXPECT_EQ(ResolveObjectName("TYC 4-21-1", &ra, &dec, &kind), 1);
    EXPECT_TRUE(MessagesShown().empty());

    // An index without its data file, or no index: the lookup names the file.
    g_haveGcvsData = 1;
    g_nsvFilePresent = 1;
    struct Row {
        const char* removed;
        const char* text;
        const char* message;
    } rows[] = {
        {"STARDATA/nsv.bin", "NSV 1234", "Error opening file STARDATA/nsv.bin."},
        {"STARDATA/nsv.idx", "NSV 1234", "Error opening file STARDATA/nsv.idx."},
        {"STARDATA/gcvs.bin", "VS R And", "Error opening file STARDATA/gcvs.bin."},
        {"STARDATA/gcvs.idx", "VS R And", "Error opening file STARDATA/gcvs.idx."},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(std::remove(row.removed), 0) << row.removed;
        ClearMessageScript();
        EXPECT_EQ(ResolveObjectName(row.text, &ra, &dec, &kind), 0) << row.text;
        ASSERT_FALSE(MessagesShown().empty()) << row.text;
        EXPECT_EQ(MessagesShown().front(), row.message);
    }
    // A gcvs.idx too short for its constellation table.
    std::FILE* f = std::fopen("STARDATA/gcvs.idx", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    std::fclose(f);
    ClearMessageScript();
    EXPECT_EQ(ResolveObjectName("VS R And", &ra, &dec, &kind), 0);
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().front(), "Error reading file GCVS.IDX");
}

// The message box shows Windows-1252 text while a path holds the file
// system's UTF-8 bytes: a star folder named with "ä" is named in the
// message with that letter, not as two garbled ones.
TEST_F(LocateObjectTest, MissingFileInAFolderNamedWithAnUmlautIsNamedReadably)
{
    WriteGcvsFixture();
    const std::string folder = "st\xC3\xA4rs";
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(folder.c_str())));
    ASSERT_EQ(std::rename("STARDATA/gcvs.idx", (folder + "/gcvs.idx").c_str()), 0);   // the index without its data
    const std::string savedFolder = g_starCatalogDir;
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", folder.c_str());
    g_haveGcvsData = 1;
    CommandRegistry registry;
    ConnectObjInfoCommands(registry);
    LocateThroughTheMenu(&registry, "VS R And");
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", savedFolder.c_str());
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().front(), "Error opening file st\xE4rs/gcvs.bin.");
    EXPECT_EQ(Cp1252ToUnicode(MessagesShown().front()), QString::fromUtf8("Error opening file st\xC3\xA4rs/gcvs.bin."));
    QDir(QString::fromUtf8(folder.c_str())).removeRecursively();
}

TEST_F(LocateObjectTest, DamagedIndexesFindNothing)
{
    WriteGscFixture();
    g_gscRegionLayout = 0;
    // A region record whose box points at zones beyond the catalogue and an
    // inverted box: nothing found, nothing read past the files.
    std::vector<GscRegionBox> regions(5);
    regions[0] = GscRegionBox{.raLow = -30000, .raHigh = 30000, .decLow = -32000, .decHigh = 32000};
    regions[1] = GscRegionBox{.raLow = 60, .raHigh = 45, .decLow = 87 * 60, .decHigh = 85 * 60};
    ASSERT_TRUE(WriteGscRegionFile("LGSC/gscreg.bin", regions));
    float ra = 0.0f;
    int32_t dec = 0, kind = -1;
    for (const char* text : {"GSC 1:1", "GSC 2:21", "GSC 5:1", "GSC 6:1", "GSC 0:1", "GSC :1", "GSC 1:", "GSC 99999:1"})
        EXPECT_EQ(ResolveObjectName(text, &ra, &dec, &kind), 0) << text;
    // nsv.idx offsets inside the zone index, past the end of nsv.bin or
    // inside a record (4 bytes in, where the rest of this record would read
    // as a place on the sky).
    NsvRecord zero = BlankNsvRecord();
    zero.ra = 0;
    zero.dec = 0;
    zero.number = 0;
    zero.maxMag = 0;
    const std::vector<int32_t> at = WriteZoneRecords(std::string(kStars) + kNsvFile, kNsvRecordBytes,
                                                     std::vector<NsvRecord>{zero, zero},
                                                     [](const NsvRecord& r, uint8_t* out) { EncodeNsvRecord(r, out); });
    ASSERT_EQ(at.size(), 2u);
    g_nsvFilePresent = 1;
    std::vector<int32_t> index(kNsvLast + 1, 0);
    index[1] = 100;
    index[2] = 1 << 30;
    index[3] = -7;
    index[4] = std::min(at[0], at[1]) + 4;
    ASSERT_TRUE(WriteNsvIndexFile("STARDATA/nsv.idx", index));
    for (const char* text : {"NSV 1", "NSV 2", "NSV 3", "NSV 4"})
        EXPECT_EQ(ResolveObjectName(text, &ra, &dec, &kind), 0) << text;
}

TEST_F(LocateObjectTest, PlacesOffTheSkyAreNotLocated)
{
    // Records and index entries whose place lies off the sky (a damaged
    // file): not found, and never the chart's centre. The pole itself is a
    // place.
    NsvRecord nsv = BlankNsvRecord();
    std::vector<NsvRecord> nsvStars;
    for (const Place p : {Place{1234567, INT32_MAX}, Place{-5, 100}, Place{8640001, 100}, Place{4000000, -3240000}}) {
        nsv.ra = p.ra;
        nsv.dec = p.dec;
        nsvStars.push_back(nsv);
    }
    const std::vector<int32_t> offsets = WriteZoneRecords(std::string(kStars) + kNsvFile, kNsvRecordBytes, nsvStars,
                                                          [](const NsvRecord& r, uint8_t* out) { EncodeNsvRecord(r, out); });
    ASSERT_EQ(offsets.size(), nsvStars.size());
    std::vector<int32_t> index(kNsvLast + 1, 0);
    for (size_t n = 0; n < offsets.size(); ++n)
        index[n + 1] = offsets[n];
    ASSERT_TRUE(WriteNsvIndexFile(std::string(kStars) + kNsvIndexFile, index));
    ASSERT_TRUE(WritePositionIndexFile("STARDATA/sao.idx", kSaoLast, {{5, 100, 3240001}, {6, 8640001, 0}}));
    const std::vector<GcvsRecord> gcvsStars = {Variable("R", 1, {8657, -4000000})};
    const std::vector<int32_t> gcvsOffsets = WriteZoneRecords(
        std::string(kStars) + kGcvsFile, kGcvsRecordBytes, gcvsStars,
        [](const GcvsRecord& r, uint8_t* out) { EncodeGcvsRecord(r, out); });
    ASSERT_EQ(gcvsOffsets.size(), 1u);
    ASSERT_EQ(WriteGcvsIndexFile(std::string(kStars) + kGcvsIndexFile,
                                 {GcvsIndexItem{.constellation = 1, .designation = "R", .recordOffset = gcvsOffsets[0]}}),
              kStarFileOk);
    g_haveGcvsData = 1;
    g_nsvFilePresent = 1;
    float ra = 0.0f;
    int32_t dec = 0, kind = -1;
    for (const char* text : {"NSV 1", "NSV 2", "NSV 3", "SAO 5", "SAO 6", "VS R And"})
        EXPECT_EQ(ResolveObjectName(text, &ra, &dec, &kind), 0) << text;
    ASSERT_EQ(ResolveObjectName("NSV 4", &ra, &dec, &kind), 1);
    EXPECT_EQ(dec, -324000);

    // Through Locate Object: the message, and the chart stays where it was.
    CommandRegistry registry;
    ConnectObjInfoCommands(registry);
    SetChartCentre(3600.0f, 7200);
    ClearMessageScript();
    LocateThroughTheMenu(&registry, "NSV 1");
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "NSV 1 not found in database.");
    EXPECT_EQ(g_chartCentreRa, 3600.0f);
    EXPECT_EQ(g_chartCentreDec, 7200);
}

}  // namespace

// The dialog shown, the keys typed and Enter pressed on its window as the
// windowing system delivers them.
void TypeInTheShownDialog(CommandRegistry* registry, const std::string& keys, std::string* textAtOpening)
{
    QueueDialogStep([keys, textAtOpening](QDialog& dialog) {
        auto* d = dynamic_cast<CEnterObjectDesignationDlg*>(&dialog);
        if (d == nullptr)
            return static_cast<int32_t>(kDialogCancel);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QWindow* window = dialog.windowHandle();
        if (window == nullptr || !QTest::qWaitForWindowExposed(window))
            return static_cast<int32_t>(kDialogCancel);
        *textAtOpening = d->combo->lineEdit()->selectedText().toStdString();
        for (const char c : keys)
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        const int32_t result = dialog.result();
        dialog.hide();
        return result;
    });
    ASSERT_TRUE(registry->Dispatch(kCmdLocateObject));
}

void SetHistory(std::initializer_list<const char*> entries)
{
    GlobalParams.findHistoryCount = 0;
    for (const char* e : entries)
        std::snprintf(g_locateHistory[GlobalParams.findHistoryCount++], sizeof g_locateHistory[0], "%s", e);
}

std::vector<std::string> History()
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < GlobalParams.findHistoryCount; ++i)
        out.emplace_back(g_locateHistory[i]);
    return out;
}

// A pipe where comnames.bin belongs is not waited on: Locate answers that
// the name was not found.
TEST_F(LocateObjectTest, APipeInPlaceOfTheCommonNamesFileDoesNotHangLocate)
{
    std::filesystem::remove("comnames.bin");
    ASSERT_EQ(::mkfifo("comnames.bin", 0644), 0);
    CommandRegistry registry;
    ConnectObjInfoCommands(registry);
    SetHistory({"M 42"});
    ClearMessageScript();
    g_gotoTargetRa = -1.0f;
    g_gotoTargetDec = -1;
    std::string offered;
    TypeInTheShownDialog(&registry, "Orion Nebula", &offered);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Orion Nebula not found in database.");
    EXPECT_EQ(g_gotoTargetRa, -1.0f);
    std::filesystem::remove("comnames.bin");
}

TEST_F(LocateObjectTest, TheDialogOffersTheLastEntrySelectedAndEnterLocatesTheTextShown)
{
    ASSERT_TRUE(WriteCommonNamesFile("comnames.bin", {{"M 42", 2010000, -195000}, {"NGC 7000", 7510000, 1584000}}));
    CommandRegistry registry;
    ConnectObjInfoCommands(registry);
    struct Row {
        std::initializer_list<const char*> history;
        const char* keys;             // typed in the dialog before Enter
        const char* message;          // "" when located
        float ra;                     // the located place, seconds of time
        int32_t dec;                  // arc seconds
        std::vector<std::string> historyAfter;
    } rows[] = {
        // Typing replaces the entry offered, it does not append to it.
        {{"NGC 7000"}, "M 42", "", 20100.0f, -19500, {"M 42", "NGC 7000"}},
        // No inline completion from an older entry that starts alike.
        {{"M 42NGC 7000", "NGC 7000"}, "M 42", "", 20100.0f, -19500, {"M 42", "M 42NGC 7000", "NGC 7000"}},
        // Enter alone locates the entry offered again.
        {{"NGC 7000", "M 42"}, "", "", 75100.0f, 158400, {"NGC 7000", "M 42"}},
        // A name that was not found stays out of the history.
        {{"NGC 7000"}, "Nowhere 1", "Nowhere 1 not found in database.", -1.0f, -1, {"NGC 7000"}},
    };
    for (const Row& row : rows) {
        SetHistory(row.history);
        ClearMessageScript();
        g_gotoTargetRa = -1.0f;
        g_gotoTargetDec = -1;
        std::string offered;
        TypeInTheShownDialog(&registry, row.keys, &offered);
        EXPECT_EQ(offered, *row.history.begin()) << row.keys << ": the last entry is offered selected";
        const std::vector<std::string> shown = MessagesShown();
        if (row.message[0] != '\0') {
            ASSERT_EQ(shown.size(), 1u) << row.keys;
            EXPECT_EQ(shown[0], row.message);
        } else {
            EXPECT_TRUE(shown.empty()) << row.keys << ": " << (shown.empty() ? "" : shown[0]);
        }
        EXPECT_FLOAT_EQ(g_gotoTargetRa, row.ra) << row.keys;
        EXPECT_EQ(g_gotoTargetDec, row.dec) << row.keys;
        EXPECT_EQ(History(), row.historyAfter) << row.keys;
    }
}
