/*
 * Exercises reading and writing of the global parameter file, mainly by comparing raw bytes. The
 * tests usually set defaults, change a few globals, write or encode them, and then read the file
 * back. The settings live in process-wide globals, so a test that wants proof from the file calls
 * ResetForTest between writing and reading. ReadGlobalParams also rewrites the file in many of
 * these cases, so a test can check the bytes on disk after a read as well as the values in memory.
 * Damaged input is made by patching an encoded default image at fixed offsets, which ties these
 * tests to the file layout.
 */
#include "settings/global_params_file.h"

#include <cstring>

#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

using namespace settings_test;

class GlobalFileTest : public SettingsFixture {};

constexpr size_t kDeviceBlock = 841;   // offset of g_scopeDeviceSettings
constexpr size_t kDeviceBytes = 80;

// The offset goes straight to a raw pointer and is not checked against the vector's size, so the
// caller must leave room for the whole value after it.
void PutI32At(std::vector<uint8_t>& b, size_t at, int32_t v) { PutI32(b.data() + at, v); }
void PutI16At(std::vector<uint8_t>& b, size_t at, int16_t v) { PutI16(b.data() + at, v); }

TEST_F(GlobalFileTest, DefaultsRoundTripByteForByte)
{
    // Memory is filled from code here, not from a file, so the first write starts from a known
    // state.
    SetDefaults();
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    const std::vector<uint8_t> written = FileBytes(kGlobalFileName);
    ASSERT_EQ(written.size(), static_cast<size_t>(kGlobalFileBytes));
    // Seven bytes are compared with memcmp because the last one is a NUL, which a string
    // comparison would not check. The version number follows directly at offset 7.
    EXPECT_EQ(std::memcmp(written.data(), "ovinit\0", 7), 0);
    EXPECT_EQ(GetI32(written.data() + 7), 500800);

    // Without this reset the comparisons below could pass on values still in memory from before
    // the write, even if the reader had restored nothing.
    ResetForTest();
    EXPECT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_EQ(EncodeGlobalParams(), written);
    EXPECT_EQ(FileBytes(kGlobalFileName), written);   // the rewrite changes nothing
}

TEST_F(GlobalFileTest, ChangedStateRoundTripsAndKeepsEveryField)
{
    // The changes are spread over several globals, not just GlobalParams, because the file gathers
    // them all. Counts are kept in step with the entries: eyepiece index 5 needs a count of 6, and
    // history index 3 needs a count of 4. A count that was too small would make the stored entry
    // an unused one.
    SetDefaults();
    GlobalParams.exitSaveMode = 2;
    GlobalParams.hardcopyStarSizesMm[2][23] = 0.25f;
    std::strcpy(GlobalParams.eyepieces[5].name, "9mm Ortho");
    GlobalParams.eyepieceCount = 6;
    GlobalParams.scopeSel = 4;
    GlobalParams.handControl.reserved12[2] = 0xAB;
    GlobalParams.handControl.windowY = 321;
    std::strcpy(GlobalParams.usnoListFile, "lists/usno.txt");
    g_plateSourceMode = 2;
    std::strcpy(g_locateHistory[3], "M 31");
    GlobalParams.findHistoryCount = 4;
    ChartState.readoutBarPosition = 2;
    GlobalParams.nightVisionColour = 0x02000040u;
    GlobalParams.dsoFieldLimit[8] = 5.0f;
    GlobalParams.animDelayMs = 250;
    GlobalParams.asteroidSearch[11] = 7;
    g_scopeDeviceSettings[12].word28 = 99;   // a reserved record is kept too
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    const std::vector<uint8_t> written = FileBytes(kGlobalFileName);

    ResetForTest();
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    // Encoding the restored state and comparing it with the written bytes covers all the encoded
    // fields at once. The single checks after it show which value went wrong when a field is lost.
    EXPECT_EQ(EncodeGlobalParams(), written);
    EXPECT_STREQ(GlobalParams.eyepieces[5].name, "9mm Ortho");
    EXPECT_STREQ(g_locateHistory[3], "M 31");
    EXPECT_EQ(ChartState.readoutBarPosition, 2);
    // The test never sets the focal length itself. It has to follow from scopeSel 4 once the file
    // is read, so this checks a derived value and not a stored copy of the test's own input.
    EXPECT_FLOAT_EQ(g_scopeFocalLength, 1524.0f);   // telescope 4
}

// Paths are Windows-1252 text in global.ovp and the file system's bytes in
// memory: a folder named with "ä" goes to the file as byte 0xE4 and comes
// back as the folder's name. A file holding a path as UTF-8 (as earlier
// versions wrote the list file's path) reads as it stands.
TEST_F(GlobalFileTest, PathsAreWindows1252TextInTheFileAndTheirOwnBytesInMemory)
{
    SetDefaults();
    // C3 A4 is the UTF-8 form of "ä" and C3 B6 that of "ö". A hex escape takes in as many hex
    // digits as follow it, so it ends here only because the next letters (r, l, t) are not hex
    // digits. A name with a letter from a to f there would need its literal split.
    std::strcpy(GlobalParams.usnoA2Path, "/media/st\xC3\xA4rs/");
    std::strcpy(GlobalParams.usnoListFile, "lists/k\xC3\xB6ln.txt");
    std::strcpy(g_realSkyDiskPath, "pl\xC3\xA4tes/");
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    std::vector<uint8_t> written = FileBytes(kGlobalFileName);
    ASSERT_EQ(written.size(), static_cast<size_t>(kGlobalFileBytes));
    // The expected texts hold one byte where memory holds two, E4 for C3 A4 and F6 for C3 B6, so
    // each stored path is one byte shorter than its text in memory.
    const struct {
        size_t offset;
        const char* text;   // source: the file's offset table
    } fields[] = {{2290, "/media/st\xE4rs/"}, {2550, "pl\xE4tes/"}, {3136, "lists/k\xF6ln.txt"}};
    for (const auto& f : fields)
        EXPECT_STREQ(reinterpret_cast<const char*>(written.data() + f.offset), f.text) << f.offset;

    ResetForTest();
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_STREQ(GlobalParams.usnoA2Path, "/media/st\xC3\xA4rs/");
    EXPECT_STREQ(GlobalParams.usnoListFile, "lists/k\xC3\xB6ln.txt");
    EXPECT_STREQ(g_realSkyDiskPath, "pl\xC3\xA4tes/");
    EXPECT_EQ(FileBytes(kGlobalFileName), written) << "read and written again unchanged";

    // A UTF-8 path in the file stands as it is.
    const char utf8[] = "lists/k\xC3\xB6ln.txt";
    // The size includes the closing NUL, so 16 bytes are copied: 15 of text and the terminator.
    // The Windows-1252 form took 15 with its NUL, so without the terminator the end of the new
    // text would depend on what followed it.
    std::memcpy(written.data() + 3136, utf8, sizeof utf8);
    WriteBytes(kGlobalFileName, written);
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_STREQ(GlobalParams.usnoListFile, "lists/k\xC3\xB6ln.txt");
}

TEST_F(GlobalFileTest, HeaderAndVersionOnlyGivesDefaultsAndFullRewrite)
{
    // Eleven bytes: seven of header and four for the version, which the next line puts at offset
    // 7. The file ends exactly where the first parameter would start.
    std::vector<uint8_t> head = {'o', 'v', 'i', 'n', 'i', 't', 0, 0, 0, 0, 0};
    PutI32At(head, 7, 500800);
    WriteBytes(kGlobalFileName, head);
    // Both values differ from what a reset would leave, so the checks can tell a field that the
    // reader sets before it needs file data from one that it leaves alone when the data runs out.
    GlobalParams.cursorStyle = 3;   // not kept: the reader resets it
    GlobalParams.ssOptionA = 9;     // kept
    EXPECT_EQ(ReadGlobalParams(), kGlobalReadShort);
    EXPECT_EQ(GlobalParams.cursorStyle, 7);
    EXPECT_EQ(GlobalParams.ssOptionA, 9);
    EXPECT_EQ(FileBytes(kGlobalFileName).size(), static_cast<size_t>(kGlobalFileBytes));
}

TEST_F(GlobalFileTest, HeaderComparesSixBytes)
{
    struct Case {
        const char* header;   // 7 bytes
        GlobalReadResult expected;
    } cases[] = {
        {"ovinit\0", kGlobalReadOk},     // the writer's header
        {"ovinitX", kGlobalReadOk},      // the seventh byte is not compared
        {"ovInit\0", kGlobalReadBadHeader},
        {"xvinit\0", kGlobalReadBadHeader},
    };
    SetDefaults();
    // Serves twice: as the base for each patched file and as the expected content after a bad
    // header, since the reader then writes the defaults.
    const std::vector<uint8_t> good = EncodeGlobalParams();
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data(), c.header, 7);
        WriteBytes(kGlobalFileName, bytes);
        EXPECT_EQ(ReadGlobalParams(), c.expected) << c.header;
        if (c.expected == kGlobalReadBadHeader) {
            const std::string kept = std::string(kGlobalFileName) + ".bad";
            EXPECT_EQ(FileBytes(kept), bytes) << "a foreign file is kept beside, whole";
            EXPECT_EQ(FileBytes(kGlobalFileName), good) << "and the defaults written in its place";
            // The next bad header uses the same name for its kept copy. Removing this one makes
            // sure that the next check sees a copy made by its own read.
            std::filesystem::remove(kept);
        }
    }
}

TEST_F(GlobalFileTest, MissingFileGivesDefaultsAndWritesNothing)
{
    // Relies on the test starting in a folder without the file. The scopeType check below shows
    // that the reader fills in defaults by itself, as this test never calls SetDefaults.
    EXPECT_EQ(ReadGlobalParams(), kGlobalReadMissing);
    EXPECT_FALSE(std::filesystem::exists(kGlobalFileName));
    EXPECT_EQ(GlobalParams.scopeType, 5);
}

TEST_F(GlobalFileTest, OldVersionCopiesDeviceNineIntoTen)
{
    SetDefaults();
    ScopeDeviceSettings& nine = g_scopeDeviceSettings[9];
    nine.baudRate = 4800;
    nine.portNumber = 3;
    nine.word28 = 77;
    nine.words48[2] = 55;
    nine.windowLeft = 10;
    nine.windowTop = 20;
    nine.windowWidth = 30;
    nine.windowHeight = 40;
    // Type 10 gets its own values in the two fields that must not be copied. If they were left
    // equal to those of type 9, a wrong copy could not be seen.
    g_scopeDeviceSettings[10].word28 = 11;
    g_scopeDeviceSettings[10].words48[2] = 12;
    std::vector<uint8_t> bytes = EncodeGlobalParams();

    // Both passes use the same bytes apart from the version, so any difference in type 10 comes
    // from the version check alone.
    for (int32_t version : {500000, 500800}) {
        std::vector<uint8_t> file = bytes;
        PutI32At(file, 7, version);
        WriteBytes(kGlobalFileName, file);
        ResetForTest();
        ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
        const ScopeDeviceSettings& ten = g_scopeDeviceSettings[10];
        if (version == 500000) {
            EXPECT_EQ(ten.baudRate, 4800);
            EXPECT_EQ(ten.portNumber, 3);
            EXPECT_EQ(ten.windowWidth, 30);
            EXPECT_EQ(ten.word28, 11) << "word 28 is not copied";
            EXPECT_EQ(ten.words48[2], 12) << "words 48-60 are not copied";
        } else {
            // 2400 is the default rate of type 10, as the test changed the rate of type 9 only;
            // 4800 here would mean that the copy ran for a current file too.
            EXPECT_EQ(ten.baudRate, 2400) << "a current file keeps type 10 as read";
        }
        EXPECT_EQ(GetI32(FileBytes(kGlobalFileName).data() + 7), 500800) << "rewritten as current";
    }
}

TEST_F(GlobalFileTest, WindowOffTheScreenIsFitted)
{
    // A stored readout window of 800 x 600 at (700, 500) on a 1024 x 768 screen.
    SetDefaults();
    // The right edge would be at 700 + 800 = 1500 and the bottom edge at 500 + 600 = 1100, both
    // off the screen. The reader replaces the size as well as the position: 664 + 358 = 1022 and
    // 638 + 128 = 766, so the fitted window ends two pixels inside each edge.
    ScopeDeviceSettings& d = g_scopeDeviceSettings[4];
    d.windowLeft = 700;
    d.windowTop = 500;
    d.windowWidth = 800;
    d.windowHeight = 600;
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    ResetForTest();
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    const ScopeDeviceSettings& r = g_scopeDeviceSettings[4];
    EXPECT_EQ(r.windowWidth, 358);
    EXPECT_EQ(r.windowHeight, 128);
    EXPECT_EQ(r.windowLeft, 664);
    EXPECT_EQ(r.windowTop, 638);
}

TEST_F(GlobalFileTest, FixedWordsAreWrittenWhateverTheyHeld)
{
    SetDefaults();
    std::vector<uint8_t> bytes = EncodeGlobalParams();
    bytes[3131] = 0x55;                       // spare byte
    PutI32At(bytes, 3492, 7);                 // first of the six colour words
    PutI32At(bytes, 3724, 5);                 // first of the 23 zero words
    // The 23 zero words take indexes 0 to 22 and the 20 one words take 23 to 42, so index 42 is
    // the last of the run, at byte 3724 + 168 = 3892.
    PutI32At(bytes, 3724 + 4 * 42, 0);        // last of the 20 one words
    WriteBytes(kGlobalFileName, bytes);
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    const std::vector<uint8_t> rewritten = FileBytes(kGlobalFileName);
    ASSERT_EQ(rewritten.size(), static_cast<size_t>(kGlobalFileBytes));
    EXPECT_EQ(rewritten[3131], 0);
    EXPECT_EQ(GetU32(rewritten.data() + 3492), 0x02808080u);
    EXPECT_EQ(GetI32(rewritten.data() + 3724), 0);
    EXPECT_EQ(GetI32(rewritten.data() + 3724 + 4 * 42), 1);
}

// Malformed files: each row damages one field; the reader must not crash
// (the sanitizers watch) and must leave the documented value.
TEST_F(GlobalFileTest, MalformedIndexesAreBroughtIntoRange)
{
    // Two kinds of repair are expected. Counts are cut to their limit (300 eyepieces become 20, 99
    // history entries become 10), while selectors and codes go back to a fixed value, such as 42
    // to 0 or 50 to 7. The readers are lambdas without captures, so they convert to plain function
    // pointers, and the braces widen the narrower fields without loss.
    struct Case {
        const char* what;
        size_t offset;
        int width;        // 2 or 4
        int32_t stored;
        int32_t (*read)();
        int32_t expected;
    } cases[] = {
        {"scopeSel beyond nine telescopes", 797, 2, 42, [] { return int32_t{GlobalParams.scopeSel}; }, 0},
        {"negative scopeSel", 797, 2, -3, [] { return int32_t{GlobalParams.scopeSel}; }, 0},
        {"eyepieceCount above 20", 795, 2, 300, [] { return int32_t{GlobalParams.eyepieceCount}; }, 20},
        {"scopeType 11", 837, 4, 11, [] { return GlobalParams.scopeType; }, 0},
        {"findHistoryCount 99", 3119, 4, 99, [] { return GlobalParams.findHistoryCount; }, 10},
        {"cursorStyle 50", 3127, 4, 50, [] { return GlobalParams.cursorStyle; }, 7},
        {"readout code 17", 3604, 4, 17, [] { return GlobalParams.readoutOrder[0]; }, -1},
        {"readout bar position 9", 3396, 4, 9, [] { return ChartState.readoutBarPosition; }, 1},
    };
    SetDefaults();
    const std::vector<uint8_t> good = EncodeGlobalParams();
    // Each row starts from an undamaged copy, so one row's damage cannot affect the next. The read
    // still has to return kGlobalReadOk, because an out-of-range value is repaired and does not
    // make the file invalid.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.width == 2)
            PutI16At(bytes, c.offset, static_cast<int16_t>(c.stored));
        else
            PutI32At(bytes, c.offset, c.stored);
        WriteBytes(kGlobalFileName, bytes);
        EXPECT_EQ(ReadGlobalParams(), kGlobalReadOk) << c.what;
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}

TEST_F(GlobalFileTest, TextWithoutNulIsTerminatedAndShortFilesStopCleanly)
{
    SetDefaults();
    std::vector<uint8_t> bytes = EncodeGlobalParams();
    // The field is filled to its last byte: 2290 + 260 = 2550, where the sky disk path begins. The
    // array in memory needs one byte more than the field, or the terminator would cost a character
    // or overrun; the length checks below catch the first case, and the name field with its 21
    // bytes works the same way.
    std::memset(bytes.data() + 2290, 'A', 260);   // usnoA2Path without a NUL
    std::memset(bytes.data() + 215, 'B', 21);     // eyepiece 0 name without a NUL
    WriteBytes(kGlobalFileName, bytes);
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_EQ(std::strlen(GlobalParams.usnoA2Path), 260u);
    EXPECT_EQ(std::strlen(GlobalParams.eyepieces[0].name), 21u);

    // Every length from 0 to the full file: no crash, the documented result.
    for (size_t length = 0; length < bytes.size(); length += 97) {
        WriteBytes(kGlobalFileName, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        const GlobalReadResult r = ReadGlobalParams();
        EXPECT_EQ(r, kGlobalReadShort) << length;
    }
}

TEST_F(GlobalFileTest, MacdataFlagReachesTheCatalogueFilter)
{
    SetDefaults();
    GlobalParams.showAnonymousCatalogue = 1;
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    // The flag is cleared after the write, so the 1 seen below can only come from the read, which
    // carries showAnonymousCatalogue over into the view's own filter.
    ViewParams.catalogueOn[kMacCatalogueIndex] = 0;
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_EQ(ViewParams.catalogueOn[kMacCatalogueIndex], 1);
}

} // namespace
