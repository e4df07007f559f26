// The box writers on fixture files: star boxes of each catalogue, the name
// file, the deep-sky box and list line, the commands of a box, the resolver
// and the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "deepsky/dso_records.h"
#include "deepsky/zone_index.h"
#include "objinfo/box_text.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/data_win.h"
#include "objinfo/dso_box.h"
#include "objinfo/dso_record_rewrite.h"
#include "objinfo/fbdbox_file.h"
#include "objinfo/locate_object.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/star_box.h"
#include "objinfo/tycho_data_dlg.h"
#include "objinfo/tycho_data_file.h"
#include "platform/byte_io.h"
#include "platform/clipboard_text.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "stars/hipparcos_files.h"
#include "stars/star_pos_files.h"
#include "testsupport/globals_reset.h"

#include <QDir>

namespace {

std::vector<std::string> BoxLines(int32_t kind)
{
    std::vector<std::string> lines;
    // EXPECT rather than ASSERT, because googletest's fatal checks return from the function
    // without a value and so need a void one; after a failure the lines may come back empty or
    // partial.
    EXPECT_TRUE(ReadBoxTextFile(kDataBoxFiles[kind], &lines));
    return lines;
}

// The lines before the four horizon lines, which follow the clock.
std::vector<std::string> CatalogueLines(int32_t kind)
{
    std::vector<std::string> lines = BoxLines(kind);
    EXPECT_GE(lines.size(), 4u);
    // AddHorizonLines ends the box with four lines: altitude and azimuth, transit, rise, set. The
    // size test is needed because the check above does not stop the function, and size() - 4 would
    // wrap to a huge unsigned number for a shorter box.
    lines.resize(lines.size() >= 4 ? lines.size() - 4 : 0);
    return lines;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// One-star position file (header and record 0).
void WriteOneStar(const std::string& path, int32_t recordBytes, const uint8_t* record)
{
    // The zone index is all zeros: the tests pick the star by record number, and record 0 begins
    // right after the index.
    std::vector<uint8_t> bytes(kZoneIndexBytes, 0);
    bytes.insert(bytes.end(), record, record + recordBytes);
    WriteBytes(path, bytes);
}

// Gives each test a Tycho and a Hipparcos position file with one and the same star, already picked
// as record 0. The identifier, name and data files are removed first and written back just by the
// tests that want them, so the box can be checked with and without them.
class BoxWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        QDir().mkpath(QStringLiteral("STARDATA"));
        for (const char* f : {"STARDATA/tycho_data.bin", "STARDATA/tycho_ids.bin", "STARDATA/hipp_data.bin",
                              "STARDATA/hipp_ids.bin", "fbdbox.bin", "spect.lis", "tycho_pos.bin", "hipp_pos.bin",
                              "STARDATA/tycho2_pos.bin"})
            std::remove(f);
        // Vega: 18h 36m 56.33s +38d 47' 01.3", V 0.03.
        StarPosRecord pos{.ra = 6701633, .dec = 1396213, .magnitude = 0, .colourClass = 5};
        // Right ascension counts hundredths of a second of time: 6701633 is 67016.33 s, or 18 x
        // 3600 + 36 x 60 + 56.33. Declination counts tenths of an arc second: 1396213 is 139621.3,
        // or 38 x 3600 + 47 x 60 + 1.3.
        uint8_t rec[kStarPosRecordBytes];
        EncodeStarPosRecord(pos, rec);
        WriteOneStar("tycho_pos.bin", kStarPosRecordBytes, rec);
        WriteOneStar("hipp_pos.bin", kStarPosRecordBytes, rec);
        g_catalogStarPicked = 1;
        // selectionB is the record number in the position file; selectionA, set by the tests,
        // chooses the catalogue: 0 Tycho, 1 Hipparcos, 2 GSC, 3 Tycho-2.
        g_dataBoxSettings[kBoxStar].selectionB = 0;
    }
    void WriteIds(const char* path)
    {
        uint8_t id[kTychoIdRecordBytes];
        // The signs of the PPM and HD numbers are part of the test: the star box drops them,
        // giving 12345 and 172167, while the Tycho dialog shows 12345 * and -172167.
        EncodeTychoIdRecord(TychoIdRecord{.ra = 0, .dec = 0, .magnitude = 0, .ppm = -12345, .sao = 67174, .hd = -172167}, id);
        WriteBytes(path, std::vector<uint8_t>(id, id + kTychoIdRecordBytes));
    }
    void WriteNames()
    {
        // The entry is keyed by SAO 67174, the number WriteIds stores, and that is the link from
        // the star to its name; the two have to agree or the name lines vanish.
        FbdBoxEntry vega{.sao = 67174, .flamsteed = 3, .greek = 1, .superscript = 0, .constellation = 51, .name = "Vega"};
        ASSERT_EQ(WriteFbdBoxFile("fbdbox.bin", {vega}), kFbdBoxOk);
        // Spectra are numbered from 1: code 1 in a data record gives this first entry.
        ASSERT_EQ(WriteSpectList("spect.lis", {"A0Va"}), kStarFileOk);
    }
};

TEST_F(BoxWriterTest, TychoStarWithAndWithoutItsDataRecord)
{
    g_dataBoxSettings[kBoxStar].selectionA = 0;
    // No data record: the fallback lines.
    ASSERT_GT(WriteStarBox(0), 0);
    // With no data file the magnitude comes from the position record, with one decimal, and the T
    // number is dashes.
    EXPECT_EQ(CatalogueLines(kBoxStar),
              (std::vector<std::string>{"T ---", "RA: 18h 36m 56.330s", "Dec: +38\xB0 47' 01.30\"", "Mag(v): 0.0"}));

    WriteIds("STARDATA/tycho_ids.bin");
    WriteNames();
    TychoDataRecord d = EmptyTychoDataRecord();
    // Links the data record to the first record of the identifier file, from which the PPM, SAO
    // and HD lines come.
    SetTychoDataIdOffset(&d, 0);
    PutI16(d.bytes + 4, 3105);
    PutI16(d.bytes + 6, 2070);
    SetTychoDataField(&d, kTycFieldTyc3, 1);
    // The code has an offset of 144 and counts hundredths: (147 - 144) / 100 = 0.03. By the same
    // rule the code 2046, used further down, gives 19.02.
    SetTychoDataField(&d, kTycFieldV, 147);          // 0.03
    SetTychoDataField(&d, kTycFieldSpect, 1);
    ASSERT_TRUE(WriteTychoDataFile("STARDATA/tycho_data.bin", {d}));   // B-V stays "none"
    ASSERT_GT(WriteStarBox(0), 0);
    EXPECT_EQ(CatalogueLines(kBoxStar),
              (std::vector<std::string>{"Vega", "Alpha, 3 Lyr", "T 3105:2070:1", "PPM 12345 ", "SAO 67174 ", "HD 172167",
                                        "RA: 18h 36m 56.330s", "Dec: +38\xB0 47' 01.30\"", "Mag(v): 0.03", "B-V: ---",
                                        "Spect: A0Va"}));
    EXPECT_STREQ(g_singleStarListExtraLine, "Vega  Alpha, 3 Lyr  3105:2070:1  PPM 12345   SAO 67174   HD 172167");
    // The list line has fixed columns, so its parts are checked by position: the coordinates begin
    // at column 57, counted from 0.
    EXPECT_EQ(std::string(g_singleStarListLine).substr(57), "TYC 18 36 56.3 +38 47 01");
    EXPECT_EQ(std::string(g_singleStarListLine).substr(0, 12), " Star  0.03 ");
}

TEST_F(BoxWriterTest, HipparcosAndTycho2Stars)
{
    g_dataBoxSettings[kBoxStar].selectionA = 1;
    HipparcosValues v;
    v.hip = 0;   // first word 0x7FFF or less: no HIP number
    v.vMag = 0.03;
    v.bv = -0.001;
    ASSERT_EQ(WriteHipparcosDataFile("STARDATA/hipp_data.bin", {MakeHipparcosDataRecord(v)}), kStarFileOk);
    ASSERT_GT(WriteStarBox(0), 0);
    const std::vector<std::string> hip = CatalogueLines(kBoxStar);
    ASSERT_GE(hip.size(), 5u);
    EXPECT_EQ(hip[0], "HIP ---");
    EXPECT_EQ(hip[3], "Mag(v): 0.03");
    EXPECT_EQ(hip[4], "B-V: -0.001");

    // Tycho-2 without VT: its +12 magnitude is BT, and the list line carries it.
    g_dataBoxSettings[kBoxStar].selectionA = 3;
    // The magnitude counts hundredths, so 1234 is 12.34. The flag marks it as BT instead of VT,
    // and a region and number of 0 leave the T-2 line with dashes.
    Tycho2PosRecord t2{.ra = 6701633, .dec = 1396213, .tycRegion = 0, .tycNumber = 0, .magnitude = 1234,
                       .flags = kTycho2NoVtBit};
    uint8_t rec[kTycho2PosRecordBytes];
    EncodeTycho2PosRecord(t2, rec);
    WriteOneStar("STARDATA/tycho2_pos.bin", kTycho2PosRecordBytes, rec);
    ASSERT_GT(WriteStarBox(0), 0);
    EXPECT_EQ(CatalogueLines(kBoxStar), (std::vector<std::string>{"T-2  ---", "RA: 18h 36m 56.330s",
                                                                   "Dec: +38\xB0 47' 01.30\"", "Mag(vt): ---",
                                                                   "Mag(bt): 12.34"}));
    EXPECT_EQ(std::string(g_singleStarListLine).substr(7, 5), "12.34");
}

TEST(FbdBoxFile, NamesDesignationsAndDamagedFiles)
{
    ResetGlobalsForTest();
    const std::vector<FbdBoxEntry> entries = {
        {.sao = 67174, .flamsteed = 3, .greek = 1, .superscript = 0, .constellation = 51, .name = "Vega"},
        {.sao = 12345, .flamsteed = 12, .greek = 1, .superscript = 2, .constellation = 0, .name = ""},
        {.sao = 99999, .flamsteed = 61, .greek = 0, .superscript = 0, .constellation = 30, .name = ""},
    };
    ASSERT_EQ(WriteFbdBoxFile("fbdbox.bin", entries), kFbdBoxOk);
    // The hits cover a proper name, a designation with a superscript (2 after Alpha) and a
    // Flamsteed number alone, where greek is 0. The misses ask for a name that is empty, a number
    // not in the file, and the numbers 0 and 260000; each must report 0 and leave the text empty.
    struct Row {
        int32_t mode, sao;
        int32_t found;
        const char* text;
    } rows[] = {
        {kStarNameProper, 67174, 1, "Vega"},
        {kStarNameBayerFlamsteed, 67174, 1, "Alpha, 3 Lyr"},
        {kStarNameBayerFlamsteed, 12345, 1, "Alpha2, 12 And"},   // the format's own example
        {kStarNameBayerFlamsteed, 99999, 1, "61 Cyg"},
        {kStarNameProper, 12345, 0, ""},
        {kStarNameProper, 67175, 0, ""},
        {kStarNameProper, 0, 0, ""},          // SAO 0: no names
        {kStarNameProper, 260000, 0, ""},     // bucket 26 is past the table
    };
    for (const Row& row : rows) {
        std::string text;
        EXPECT_EQ(LookupStarNames(row.mode, row.sao, &text), row.found) << row.sao;
        EXPECT_EQ(text, row.text) << row.sao;
    }
    // A bucket offset beyond the file reads nothing.
    std::FILE* f = std::fopen("fbdbox.bin", "r+b");
    ASSERT_NE(f, nullptr);
    // Overwrites one entry of the bucket table in place, at byte 4 + 4 x 7 = 32. Mode r+b keeps
    // the rest of the file, which wb would empty. Read low byte first, the new value is
    // 0x0FFFFFFF, about 268 million, far past the end.
    std::fseek(f, 4 + 4 * 7, SEEK_SET);
    const uint8_t far[4] = {0xFF, 0xFF, 0xFF, 0x0F};
    std::fwrite(far, 1, 4, f);
    std::fclose(f);
    std::string text;
    EXPECT_EQ(LookupStarNames(kStarNameProper, 67174, &text), 0);
}

DsoDetailRecord Galaxy()
{
    DsoDetailRecord d;
    d.base.ra = 256994;    // 0h 42m 49.94s
    d.base.dec = 1481690;  // +41 9' 29"
    d.base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
    // Magnitude and axes count tenths: 34 becomes 3.4, and 1780 by 630 becomes 178.0' x 63.0'.
    d.base.magnitude = 34;
    d.base.majorAxis = 1780;
    d.base.minorAxis = 630;
    d.base.positionAngle = 35;
    d.designationCount = 2;
    std::strcpy(d.designations[0], "M 31");
    std::strcpy(d.designations[1], "NGC 224");
    d.designationWord = MakeDesignationWord(0, 2, kBandV, 0);
    // The text fills its 15 bytes with spaces and is copied without a terminator; the box prints
    // the padding too, so the expected Class line ends in spaces.
    std::memcpy(d.classText, "Sb             ", 15);
    d.detailA = 77;            // inclination
    d.detailB = 135;           // surface brightness 13.5
    d.bMinusV = 92;
    d.radialVelocity = -300;
    d.dataSource = 1 << 3;     // RC3
    return d;
}

TEST(DsoBox, GalaxyBoxAndListLine)
{
    ResetGlobalsForTest();
    // One call writes the box file and also sets the list line and the designations line, which
    // are checked further down.
    ASSERT_GT(WriteDsoBoxFor(Galaxy()), 0);
    EXPECT_EQ(CatalogueLines(kBoxDso),
              (std::vector<std::string>{"M 31", "NGC 224", "Galaxy", "RA: 00h 42m 49.9s", "Dec: +41\xB0 09' 29\"",
                                        "Mag: 3.4 (V)", "S.B.: 13.5", "B-V: +0.92", "Size: 178.0'x63.0'",
                                        "Class: Sb             ", "P.A.: 35", "Inclination: 77", "R.V.: -300",
                                        "Source: RC3"}));
    const std::string line = g_dsoListLine;
    // The fixed length of 81 is asserted first, as substr throws when it starts past the end of a
    // shorter string.
    ASSERT_EQ(line.size(), 81u);
    struct Col {
        size_t at;
        const char* text;
    } cols[] = {{1, "Glxy"}, {7, " 3.4v"}, {14, " 178x  63'"}, {25, " 35"}, {32, "Sb"}, {57, "RC3"},
                {61, "00 42 49.9 +41 09 29"}};
    for (const Col& c : cols)
        EXPECT_EQ(line.substr(c.at, std::strlen(c.text)), c.text) << c.at;
    EXPECT_STREQ(g_dsoListDesignationsLine, " M 31  NGC 224  ");
}

TEST(DsoBox, QuasarAndClusterLines)
{
    ResetGlobalsForTest();
    DsoDetailRecord q = Galaxy();
    q.base.typeByte = MakeTypeByte(kDsoQuasar, 0);
    q.designationCount = 1;
    // The type gives the shared fields other meanings. For a quasar detailA and detailB are digits
    // and decimals, 158 with 3 making 0.158, where the galaxy had inclination and surface
    // brightness; classText becomes the Em Elem line.
    q.detailA = 158;           // z(em) digits
    q.detailB = 3;             // decimals
    // The value packs to 64 + 1 + 4 = 69: the 2 shifted by 5 gives the decimals of z(abs), 1 adds
    // var to the magnitude and 4 adds (?) to z(em).
    q.detailC = (2 << 5) | 1 | 4;   // abs decimals 2, variable, uncertain
    q.radialVelocity = 15;     // z(abs) 0.15
    ASSERT_GT(WriteDsoBoxFor(q), 0);
    const std::vector<std::string> lines = CatalogueLines(kBoxDso);
    // Drops the designation line. The axes and position angle are still set from Galaxy(), yet a
    // quasar box shows no Size or P.A. line.
    const std::vector<std::string> tail(lines.begin() + 1, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Quasar", "RA: 00h 42m 49.9s", "Dec: +41\xB0 09' 29\"", "Mag: 3.4 (V) var",
                                              "B-V: +0.92", "z(abs): 0.15", "z(em): 0.158 (?)", "Em Elem: Sb             ",
                                              "Source: RC3"}));
}

TEST(BoxCommands, ClipboardAppendAndObservingList)
{
    ResetGlobalsForTest();
    ClearMessageScript();
    BoxText box;
    box.Add("Line 1");
    box.Add("Line 2");
    ASSERT_EQ(WriteBoxTextFile(kDataBoxFiles[kBoxStar], box), 2);
    CDataWin win(kBoxStar, nullptr);
    win.OnCopyToClipboard();
    EXPECT_EQ(LastClipboardText(), "Line 1\r\nLine 2\r\n") << "CR LF after every line, also the last";

    // Appending adds to what is there, so a file left by an earlier run would spoil the
    // comparison.
    std::remove("append.txt");
    ClearFileDialogScript();
    // One answer is queued for two append commands: the second reuses the path chosen first.
    QueueFileDialogAnswer(FileDialogAnswer{.accepted = true, .path = "append.txt", .filterIndex = 1});
    win.OnAppendToFile();
    win.OnAppendToFile();
    EXPECT_EQ(FileDialogsShown().size(), 1u) << "the file is chosen once per run";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("append.txt", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Line 1\r\nLine 2\r\n\r\nLine 1\r\nLine 2\r\n\r\n");

    ViewParams.observingListFile[0] = '\0';
    win.OnAddToObservingList();
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(),
              "Observing List file has not been selected.\nGo to 'Database | Observing List | Select Existing List'.");
    ClearMessageScript();
}

TEST(BoxCommands, UnreadableBoxFileIsTreatedAsMissing)
{
    // Regression: a box file that opens but cannot be read (here a folder by
    // its name) counted as an empty box, so the copy command put an empty
    // text on the clipboard; it now does nothing, as for a missing file.
    ResetGlobalsForTest();
    ClearMessageScript();
    const char* name = kDataBoxFiles[kBoxUserData];
    std::remove(name);
    ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(name)));
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadBoxTextFile(name, &lines));
    // Known text goes on the clipboard first, so an unwanted copy would be seen as a change, even
    // a copy of nothing.
    ASSERT_TRUE(SetClipboardText("before"));
    EXPECT_EQ(CopyTextFileToClipboard(name), 0);
    EXPECT_EQ(LastClipboardText(), "before");
    // The folder has to go, or the box file of this kind could not be written by later tests.
    ASSERT_TRUE(QDir().rmdir(QString::fromLatin1(name)));
}

TEST(BoxCommands, MenuItemsByKind)
{
    ResetGlobalsForTest();
    g_dataBoxSettings[kBoxStar].selectionA = 2;   // a GSC star: no More Data
    CDataWin star(kBoxStar, nullptr);
    EXPECT_EQ(star.MenuItems(), (std::vector<int32_t>{kCmdBoxAddToObservingList, kCmdBoxCopy, kCmdBoxAppend}));
    g_dataBoxSettings[kBoxStar].selectionA = 1;
    // The window was built while selectionA was 2; the list changes because MenuItems looks at the
    // setting when it is called.
    EXPECT_EQ(star.MenuItems().front(), kCmdBoxMoreData);
    CDataWin solar(kBoxSolarSystem, nullptr);
    EXPECT_EQ(solar.MenuItems(), (std::vector<int32_t>{kCmdBoxCopy, kCmdBoxAppend}));
    ViewParams.singleTargetMode = 1;
    CDataWin dso(kBoxDso, nullptr);
    EXPECT_EQ(dso.MenuItems(), (std::vector<int32_t>{kCmdBoxSelectSingleDso, kCmdBoxProperties, kCmdBoxCopy,
                                                    kCmdBoxAppend, kCmdBoxUnderline}))
        << "single-target mode: no Add to Observing List";

    // Thumbnail Image: a deep-sky object with a thumbnail, a valid file found
    // at start-up and a field of 90" to 21700" both ways.
    g_pickedDsoIndex = 0;
    g_plottedDsos[0].identity = kIdThumbnail;
    g_pickedDsoIdentity = kIdThumbnail;
    g_thumbnailsValid = 1;
    ViewParams.fieldSize = 3600.0f;
    ChartState.fieldWidth = 4800.0f;
    // Each refused row breaks one condition. In the wide one the height of 18000 is allowed and
    // the width of 24000 is not; in the small one the width of 120 is allowed and the height of 89
    // is not, so both directions are tested.
    struct Row {
        const char* what;
        uint32_t identity;
        int32_t large, valid;
        float height, width;
        bool offered;
    } rows[] = {
        {"thumbnail bit", kIdThumbnail, 0, 1, 3600.0f, 4800.0f, true},
        {"large edition", 0, 1, 1, 3600.0f, 4800.0f, true},
        {"no thumbnail", 0, 0, 1, 3600.0f, 4800.0f, false},
        {"no valid file", kIdThumbnail, 1, 0, 3600.0f, 4800.0f, false},
        {"field too wide", kIdThumbnail, 0, 1, 18000.0f, 24000.0f, false},
        {"field too small", kIdThumbnail, 0, 1, 89.0f, 120.0f, false},
    };
    for (const Row& row : rows) {
        g_plottedDsos[0].identity = row.identity;
        g_pickedDsoIdentity = row.identity;
        g_thumbnails1000 = row.large;
        g_thumbnailsValid = row.valid;
        ViewParams.fieldSize = row.height;
        ChartState.fieldWidth = row.width;
        EXPECT_EQ(dso.MenuItems().front() == kCmdBoxThumbnail, row.offered) << row.what;
    }
    g_plottedDsos[0].identity = 0;
    g_pickedDsoIdentity = 0;
    g_thumbnails1000 = 0;
    ClearMessageScript();
    // With neither the bit nor the large edition the command itself must refuse, even though the
    // menu would not have offered it.
    dso.OnThumbnailImage();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "No image is available for this object.");
    solar.OnThumbnailImage();
    EXPECT_EQ(MessagesShown().back(), "Object cannot be selected.  This option applies to DSOs only.");
    g_pickedDsoIndex = -1;
}

TEST(Resolver, StarNumbersAndNames)
{
    ResetGlobalsForTest();
    QDir().mkpath(QStringLiteral("STARDATA"));
    // The index files hold hundredths of a second of time and tenths of an arc second, while the
    // resolver gives seconds and whole arc seconds: 6701633 becomes 67016.33 and 1396213 becomes
    // 139621. For HD, -1396215 is -139621.5 and rounds to -139622.
    ASSERT_TRUE(WritePositionIndexFile("STARDATA/sao.idx", kSaoLast, {{67174, 6701633, 1396213}}));
    ASSERT_TRUE(WritePositionIndexFile("STARDATA/hd.idx", kHdLast, {{172167, 6701633, -1396215}}));
    ASSERT_TRUE(WriteCommonNamesFile("comnames.bin", {{"Vega", 6701633, 1396213}, {"Arcturus", 5127000, 688000}}));
    struct Row {
        const char* text;
        int32_t found;
        float ra;
        int32_t dec;
        int32_t kind;
    } rows[] = {
        {"SAO 67174", 1, 67016.33f, 139621, kBoxStar},
        {"sao67174", 1, 67016.33f, 139621, kBoxStar},
        {"HD 172167", 1, 67016.33f, -139622, kBoxStar},   // halves away from zero
        {"SAO 999999", 0, 0, 0, 0},                        // too large, digit after the prefix: not found
        {"SAO 12", 0, 0, 0, 0},                            // no star of that number
        {"HD 99999999999999", 0, 0, 0, 0},                 // more digits than any number: not found
        {"vega", 1, 67016.33f, 139621, kBoxDso},
        {"ARCTURUS", 1, 51270.0f, 68800, kBoxDso},
        {"Saonix", 0, 0, 0, 0},                            // letters after SAO go on to the names
    };
    for (const Row& row : rows) {
        float ra = 0.0f;
        int32_t dec = 0, kind = -1;
        EXPECT_EQ(ResolveObjectName(row.text, &ra, &dec, &kind), row.found) << row.text;
        if (row.found == 0)
            continue;
        EXPECT_FLOAT_EQ(ra, row.ra) << row.text;
        EXPECT_EQ(dec, row.dec) << row.text;
        EXPECT_EQ(kind, row.kind) << row.text;
    }
}

TEST(Resolver, HistoryMovesAndDrops)
{
    ResetGlobalsForTest();
    // AddToLocateHistory takes its text from the global g_enteredDesignation, so the entry is put
    // there first.
    auto enter = [](const char* text) {
        std::snprintf(g_enteredDesignation, sizeof g_enteredDesignation, "%s", text);
        AddToLocateHistory();
    };
    for (int i = 0; i < 10; ++i)
        enter(("NGC " + std::to_string(i)).c_str());
    EXPECT_EQ(GlobalParams.findHistoryCount, 10);
    EXPECT_STREQ(g_locateHistory[0], "NGC 9");
    enter("NGC 3");   // already there: moves to the top, count unchanged
    EXPECT_EQ(GlobalParams.findHistoryCount, 10);
    EXPECT_STREQ(g_locateHistory[0], "NGC 3");
    EXPECT_STREQ(g_locateHistory[1], "NGC 9");
    // NGC 3 stood at index 6. Entries 0 to 5 moved down one place, and those below it, among them
    // NGC 0 at index 9, stayed.
    EXPECT_STREQ(g_locateHistory[9], "NGC 0");
    enter("M 31");    // an eleventh: the oldest falls off
    EXPECT_STREQ(g_locateHistory[0], "M 31");
    EXPECT_STREQ(g_locateHistory[9], "NGC 1");
}

} // namespace

namespace {

// An auxiliary file of two records and a picked object of it.
TEST(BoxCommands, UnderlineTwiceRestoresBytesAndPropertiesRewriteAt115n)
{
    ResetGlobalsForTest();
    ClearMessageScript();
    std::vector<uint8_t> bytes(2 * kAuxFileRecordSize);
    // A repeating pattern, where neighbouring bytes differ, lets a write to the wrong place show
    // up in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    WriteBytes("aux.dat", bytes);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "aux.dat");

    long offset = 0;
    std::string path;
    ASSERT_TRUE(DsoRecordLocation(1, 1, &offset, &path));
    EXPECT_EQ(offset, 115) << "auxiliary records have no header";
    ASSERT_EQ(ToggleDsoLabelUnderline(offset, 1, 1), 1);
    ASSERT_EQ(ToggleDsoLabelUnderline(offset, 1, 0), 1);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile("aux.dat", &after));
    // Byte 131 (record 1's identity) holds 0x95: bit 6 starts clear.
    EXPECT_EQ(after, bytes) << "set then clear restores every byte";

    // In record 1 the class goes to bits 10 to 13 of the identity word at byte 16, and 0x3F to the
    // upper six bits of byte 15. That byte, 130 in the file, starts as 130 x 7 mod 256 = 0x8E,
    // keeps its low bits 2 and becomes 0xFE.
    ASSERT_EQ(WriteDsoDisplayClass(offset, 1, 5, 0x3F), 1);
    ASSERT_TRUE(ReadWholeFile("aux.dat", &after));
    EXPECT_EQ((GetU32(after.data() + 115 + 16) >> 10) & 0xF, 5u);
    EXPECT_EQ(after[115 + 15] >> 2, 0x3F);
    EXPECT_EQ(after[115 + 15] & 3, bytes[115 + 15] & 3) << "bits 0-1 of the group byte kept";
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 115, bytes.begin())) << "record 0 untouched";

    // A record past the end of the file: nothing written, failure.
    ASSERT_TRUE(DsoRecordLocation(1, 5, &offset, &path));
    // Record 5 would begin at 5 x 115 = 575 in a file of 230 bytes. DsoRecordLocation still works
    // out the offset; the refusal comes from the writer.
    EXPECT_EQ(WriteDsoDisplayClass(offset, 1, 5, 0), 0);
}

} // namespace

namespace {

TEST_F(BoxWriterTest, TychoDataDialogDecoding)
{
    WriteIds("STARDATA/tycho_ids.bin");
    WriteNames();
    TychoDataRecord d = EmptyTychoDataRecord();
    SetTychoDataIdOffset(&d, 0);
    PutI16(d.bytes + 4, 3105);
    PutI16(d.bytes + 6, 2070);
    SetTychoDataField(&d, kTycFieldTyc3, 1);
    SetTychoDataField(&d, kTycFieldV, 147);
    // Parallax is stored with an offset of 91910, in hundredths of a mas: 12899 above it is
    // 128.99.
    SetTychoDataField(&d, kTycFieldParallax, 91910 + 12899);   // 128.99 mas
    SetTychoDataField(&d, kTycFieldCcdm, 1);
    SetTychoDataField(&d, kTycFieldSpect, 1);
    ASSERT_TRUE(WriteTychoDataFile("STARDATA/tycho_data.bin", {d}));
    CTychoDataDlg dialog;
    // Called directly, it fills the controls without running the dialog; Text then reads them by
    // number.
    dialog.OnInitDialog();
    struct Row {
        int32_t control;
        const char* text;
    } rows[] = {
        {3500, "T 3105:2070:1"}, {3502, "12345 *"}, {3503, "67174"}, {3504, "-172167"},
        {3513, "0.03"},          {3517, ""},        // B-V stored as 8191: none
        {3519, "128.99"},        {3510, "AB"},      {3505, "A0Va"}, {3511, "18h 36m 56.330s"},
        {3535, ""},              {3509, " "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(dialog.Text(row.control), row.text) << row.control;
}

TEST_F(BoxWriterTest, TychoDataOfAnEmptyRecordShowsNothingButTheBlankCodes)
{
    // The record the data builder writes for a star it has no data for:
    // every numeric field holds the format's "none", so none shows a value.
    TychoDataRecord empty = EmptyTychoDataRecord();
    PutI16(empty.bytes + 4, 3105);
    PutI16(empty.bytes + 6, 2070);
    // One star with the last value below each "none" the format gives (the
    // smaller ones of V and the astrometry count).
    TychoDataRecord full = empty;
    SetTychoDataField(&full, kTycFieldV, 2046);
    SetTychoDataField(&full, kTycNumericAstromCount.field, 1022);
    SetTychoDataField(&full, kTycFieldPhotomCount, 1022);
    ASSERT_TRUE(WriteTychoDataFile("STARDATA/tycho_data.bin", {empty, full}));
    struct Row {
        int32_t control;
        const char* empty;   // record 0
        const char* full;    // record 1
    } rows[] = {
        {3537, "", "1022"},  {3513, "", "19.02"}, {3539, "", "1022"},
        {3517, "", ""},      {3515, "", ""},      {3516, "", ""},  {3518, "", ""},  {3519, "", ""},
        {3520, "", ""},      {3521, "", ""},      {3522, "", ""},  {3523, "", ""},  {3524, "", ""},
        {3525, "", ""},      {3526, "", ""},      {3528, "", ""},  {3529, "", ""},  {3530, "", ""},
        {3531, "", ""},      {3532, "", ""},      {3533, "", ""},  {3535, "", ""},  {3536, "", ""},
        // Codes 0 show their blank; the identifier without its record.
        {3509, " ", " "},    {3514, " ", " "},    {3534, " ", " "}, {3510, "  ", "  "},
        {3500, "T 3105:2070:0", "T 3105:2070:0"}, {3502, "", ""},
    };
    // A new dialog is made for each record because the controls are filled in OnInitDialog from
    // the record selectionB names.
    for (int32_t record : {0, 1}) {
        g_dataBoxSettings[kBoxStar].selectionB = record;
        CTychoDataDlg dialog;
        dialog.OnInitDialog();
        for (const Row& row : rows)
            EXPECT_EQ(dialog.Text(row.control), record == 0 ? row.empty : row.full) << record << " " << row.control;
    }
    // The star box says the same of V.
    g_dataBoxSettings[kBoxStar].selectionA = 0;
    g_dataBoxSettings[kBoxStar].selectionB = 0;
    ASSERT_GT(WriteStarBox(0), 0);
    const std::vector<std::string> lines = CatalogueLines(kBoxStar);
    // The box writes dashes for a missing V where the dialog leaves the control blank.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Mag(v): ---"), lines.end());
}

TEST_F(BoxWriterTest, MoreDataOfAHipparcosStar)
{
    g_dataBoxSettings[kBoxStar].selectionA = 1;
    g_dataBoxSettings[kBoxStar].selectionB = 0;
    CDataWin star(kBoxStar, nullptr);
    ClearMessageScript();
    ClearDialogScript();
    star.OnMoreData();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Hipparcos data file 'hipp_data.bin'  is not available.");
    WriteBytes("STARDATA/hipp_data.bin", std::vector<uint8_t>(73, 0));
    // Answers the modal dialog at once; the step is queued before OnMoreData because that call
    // does not return until the dialog closes.
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogOk); });
    star.OnMoreData();
    EXPECT_EQ(MessagesShown().size(), 1u) << "no further message";
    ASSERT_EQ(DialogsRun().size(), 1u);
    EXPECT_EQ(DialogsRun()[0], "Hipparcos Data");
    // The scripts are global, so they are emptied here for the tests that follow.
    ClearDialogScript();
    ClearMessageScript();
}

} // namespace
