#include "settings/startup_files.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "settings/damaged_file.h"
#include "settings/init_hooks.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"

namespace {

using namespace settings_test;

class StartupFilesTest : public SettingsFixture {};

void WriteText(const char* path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST_F(StartupFilesTest, DataDirsLines)
{
    struct Case {
        const char* file;   // nullptr: no dirs.txt
        int result;
        int focus;          // -7: untouched
        const char* gsc;
        const char* star;
        const char* thumbs;
    } cases[] = {
        {nullptr, 0, -7, "LGSC", "STARDATA", "thumbnails/thumbnails.dat"},
        {"g\r\ns\r\n", 0, 3603, "g", "s", "images/thumbnails.dat"},
        // Only the first missing line takes its fallback; the third keeps
        // the value it had before the file was read.
        {"g\n", 0, 3602, "g", "StarData", "thumbnails/thumbnails.dat"},
        // A missing GSC line names no GSC folder.
        {"", 0, 3601, "", "STARDATA", "thumbnails/thumbnails.dat"},
        // The last line has no line end: nothing of it is lost.
        {"D:\\GSC\r\nE:\\stars\\data\n/data/thumbs.dat", 1, -7, "GSC", "stars/data", "/data/thumbs.dat"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("dirs.txt");
        if (c.file)
            WriteText("dirs.txt", c.file);
        int focus = -7;
        EXPECT_EQ(ReadDataDirs(&focus), c.result) << (c.file ? c.file : "none");
        EXPECT_EQ(focus, c.focus);
        EXPECT_STREQ(g_dirGscData, c.gsc);
        EXPECT_STREQ(g_starCatalogDir, c.star);
        EXPECT_STREQ(g_thumbnailsPath, c.thumbs);
    }
    // Written back with CRLF and read again unchanged.
    ASSERT_EQ(WriteDataDirs(), 1);
    int focus = 0;
    EXPECT_EQ(ReadDataDirs(&focus), 1);
    EXPECT_STREQ(g_thumbnailsPath, "/data/thumbs.dat");
}

// dirs.txt keeps the paths' own bytes: a UTF-8 line stands as it is; a line
// that is not UTF-8 is Windows-1252 text (written on Windows or by earlier
// versions) and is read as the folder it names. Written back as UTF-8.
TEST_F(StartupFilesTest, DataDirsHoldThePathsOwnBytes)
{
    WriteText("dirs.txt", "/data/st\xC3\xA4rs/gsc\r\nD:\\st\xE4rs\r\n/data/thumbs.dat\r\n");
    std::filesystem::create_directory("st\xC3\xA4rs");
    int focus = -7;
    ASSERT_EQ(ReadDataDirs(&focus), 1);
    EXPECT_STREQ(g_dirGscData, "/data/st\xC3\xA4rs/gsc");
    EXPECT_STREQ(g_starCatalogDir, "st\xC3\xA4rs");
    EXPECT_TRUE(MessagesShown().empty());
    ASSERT_EQ(WriteDataDirs(), 1);
    const std::vector<uint8_t> written = FileBytes("dirs.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "/data/st\xC3\xA4rs/gsc\r\nst\xC3\xA4rs\r\n/data/thumbs.dat\r\n");
}

// A damaged dirs.txt is named once, saying which lines were wrong; a line
// that cannot be a path takes its missing-line value and the sound lines
// stay in use. A GSC line that is lost names no GSC folder, and the check
// then asks nothing about one.
TEST_F(StartupFilesTest, ADamagedDataDirsFileIsNamedOnce)
{
    const struct {
        std::string file;
        int focus;
        const char* gsc;
        const char* star;
        const char* message;
    } rows[] = {
        {"g\n", 3602, "g", "StarData",
         "The data folder file dirs.txt is damaged (line 2 is missing).\nPlease check the data folders."},
        {std::string("\x01\x02\xFF\0zz\n", 7) + "/s\n/t.dat\n", 3601, "", "/s",
         "The data folder file dirs.txt is damaged (line 1 is not a path).\nPlease check the data folders."},
        {std::string(300, 'x') + "\n/s\n", 3601, "", "/s",
         "The data folder file dirs.txt is damaged (line 1 is not a path; line 3 is missing).\n"
         "Please check the data folders."},
        // Cut inside the star-data line: the cut path is not used.
        {"g\r\n/data/sta", 3602, "g", "StarData",
         "The data folder file dirs.txt is damaged (line 2 is cut short; line 3 is missing).\n"
         "Please check the data folders."},
        {"/data/gs", 3601, "", "StarData",
         "The data folder file dirs.txt is damaged (line 1 is cut short; line 2 is missing).\n"
         "Please check the data folders."},
    };
    for (const auto& row : rows) {
        ClearMessageScript();
        WriteText("dirs.txt", row.file);
        int focus = -7;
        EXPECT_EQ(ReadDataDirs(&focus), 0) << row.message;
        EXPECT_EQ(focus, row.focus) << row.message;
        EXPECT_STREQ(g_dirGscData, row.gsc) << row.message;
        EXPECT_STREQ(g_starCatalogDir, row.star) << row.message;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
    }
    // No dirs.txt at all is the first start: nothing to say.
    std::filesystem::remove("dirs.txt");
    ClearMessageScript();
    int focus = -7;
    EXPECT_EQ(ReadDataDirs(&focus), 0);
    EXPECT_TRUE(MessagesShown().empty());

    // The data check asks about the star data and the deep sky as before,
    // but not about a GSC folder nobody gave.
    g_dirGscData[0] = '\0';
    std::strcpy(g_starCatalogDir, ".");
    WriteBytes("tycho_pos.bin", {1});
    WriteBytes("dsodata.bin", {1});
    ClearMessageScript();
    EXPECT_EQ(CheckDataFiles(&focus), 1);
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
}

// A dirs.txt that reads well but names a star data folder that cannot be
// opened (one byte changed, a file in its place) says so once, naming the
// folder.
TEST_F(StartupFilesTest, AMissingStarDataFolderIsNamed)
{
    std::filesystem::create_directory("StarData");
    WriteBytes("StarFile", {1});
    const char* const ending = " cannot be opened: it is missing, not a folder or not readable.\n"
                               "Please check the data folders.";
    const struct {
        const char* file;
        std::vector<std::string> messages;
    } rows[] = {
        {"gsc\r\nStarData\r\nthumbs.dat\r\n", {}},
        {"gsc\r\nStarDat\xE1\r\nthumbs.dat\r\n", {std::string("The star data folder StarDat\xE1") + ending}},
        {"gsc\r\nStarDaxa\r\nthumbs.dat\r\n", {std::string("The star data folder StarDaxa") + ending}},
        {"gsc\r\nStarFile\r\nthumbs.dat\r\n", {std::string("The star data folder StarFile") + ending}},
    };
    for (const auto& row : rows) {
        WriteText("dirs.txt", row.file);
        ClearMessageScript();
        int focus = -7;
        EXPECT_EQ(ReadDataDirs(&focus), 1) << row.file;
        EXPECT_EQ(focus, -7) << row.file;
        EXPECT_EQ(MessagesShown(), row.messages) << row.file;
    }
}

// A dirs.txt that is there but cannot be read is named once and never
// written over; the paths before reading serve the run.
TEST_F(StartupFilesTest, AnUnreadableDataDirsFileIsNamedAndKept)
{
    std::filesystem::create_directory("STARDATA");
    for (UnreadableKind kind : {UnreadableKind::kSelfLink, UnreadableKind::kPipe, UnreadableKind::kFolder,
                                UnreadableKind::kNoReadPermission}) {
        if (!PlaceUnreadable("dirs.txt", kind))
            continue;
        ForgetUnreadableFilesTold();
        ClearMessageScript();
        int focus = -7;
        EXPECT_EQ(ReadDataDirs(&focus), 1) << UnreadableKindName(kind);
        EXPECT_EQ(ReadDataDirs(&focus), 1) << UnreadableKindName(kind);
        ASSERT_EQ(MessagesShown().size(), 1u) << UnreadableKindName(kind);
        EXPECT_EQ(MessagesShown()[0].rfind("The data folder file dirs.txt ", 0), 0u) << MessagesShown()[0];
        EXPECT_STREQ(g_starCatalogDir, "STARDATA");
        EXPECT_EQ(WriteDataDirs(), 0) << UnreadableKindName(kind);
        EXPECT_TRUE(StillAsPlaced("dirs.txt", kind)) << UnreadableKindName(kind);
    }
}

TEST_F(StartupFilesTest, DataFileCheckAsksOnlyWhatIsMissing)
{
    std::filesystem::create_directories("stars");
    std::filesystem::create_directories("gsc");
    std::strcpy(g_starCatalogDir, "stars");
    std::strcpy(g_dirGscData, "gsc");
    std::strcpy(g_thumbnailsPath, "thumbs.dat");
    WriteBytes("tycho_pos.bin", {1});
    WriteBytes("stars/WDS.BIN", {1});   // found whatever its case
    std::vector<uint8_t> thumbs(14, 0);
    PutI16(thumbs.data() + 2, 500);
    PutI16(thumbs.data() + 4, 1000);    // 500 and 1000: not valid
    WriteBytes("thumbs.dat", thumbs);
    static int32_t greyed;
    greyed = 0;
    g_initHooks.enableMenuItem = [](int32_t id, int32_t enabled) {
        if (enabled == 0)
            greyed = id;
    };
    QueueMessageAnswer(kAnswerYes);     // DSO question
    int focus = 0;
    EXPECT_EQ(CheckDataFiles(&focus), 1);
    ASSERT_EQ(MessagesShown().size(), 1u) << "no star question with tycho_pos.bin present";
    EXPECT_EQ(MessagesShown()[0], "DSO data not found on drive specified.\nUse anyway?");
    EXPECT_EQ(g_tychoPosPresent, 1);
    EXPECT_EQ(g_hipparcosFilePresent, 0);
    EXPECT_EQ(g_wdsFilePresent, 1);
    EXPECT_EQ(g_thumbnailsValid, 0);
    EXPECT_EQ(greyed, kCmdAutoThumbnails);

    ClearMessageScript();
    std::filesystem::remove("tycho_pos.bin");
    QueueMessageAnswer(kAnswerNo);      // Star question
    EXPECT_EQ(CheckDataFiles(&focus), 0);
    EXPECT_EQ(focus, kFocusStarDir);

    ClearMessageScript();
    std::strcpy(g_dirGscData, "/no-such-top-folder-here/gsc");
    EXPECT_EQ(CheckDataFiles(&focus), 0);
    EXPECT_EQ(focus, kFocusGscDir);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Drive / is invalid.\nSpecify a different drive.");
}

// The zone plotter needs one of 00.gsc to 71.gsc, found in any case.
TEST_F(StartupFilesTest, GscZoneFilesAreFoundByName)
{
    const struct {
        const char* file;   // the one file in the GSC folder, nullptr for none
        int32_t present;
    } rows[] = {
        {nullptr, 0}, {"00.gsc", 1}, {"71.GSC", 1}, {"72.gsc", 0}, {"7.gsc", 0}, {"07.gsc.bak", 0}, {"a7.gsc", 0},
    };
    std::strcpy(g_starCatalogDir, ".");
    std::strcpy(g_dirGscData, "zones");
    WriteBytes("tycho_pos.bin", {1});
    WriteBytes("dsodata.bin", {1});
    for (const auto& r : rows) {
        std::filesystem::remove_all("zones");
        std::filesystem::create_directories("zones");
        if (r.file != nullptr)
            WriteBytes((std::string("zones/") + r.file).c_str(), {1});
        ClearMessageScript();
        int focus = 0;
        (void)CheckDataFiles(&focus);
        EXPECT_EQ(g_gscZoneFilesPresent, r.present) << (r.file != nullptr ? r.file : "(none)");
    }
}

TEST_F(StartupFilesTest, DbInitShortFileAndRoundTrip)
{
    EXPECT_EQ(ReadDbInit(), kDbInitMissing);
    g_dsoListMagMax = 150;
    g_dsoListCatalogueOn[5] = 0;
    g_dsoConstFilter[87] = 0;
    ASSERT_EQ(WriteDbInitDefaults(), kDbInitOk);
    std::vector<uint8_t> bytes = FileBytes("dbinit.ovp");
    ASSERT_EQ(bytes.size(), 588u);
    ResetForTest();
    ASSERT_EQ(ReadDbInit(), kDbInitOk);
    EXPECT_EQ(g_dsoListMagMax, 150);
    EXPECT_EQ(g_dsoConstFilter[87], 0);
    EXPECT_EQ(g_dsoListCatalogueFilterActive, 1);

    // 400 bytes: damaged, and nothing of it loads (a half-read file would
    // mix its filters with the defaults); the caller keeps it beside.
    ResetForTest();
    const int32_t factoryMagMax = g_dsoListMagMax;
    bytes.resize(400);
    WriteBytes("dbinit.ovp", bytes);
    EXPECT_EQ(ReadDbInit(), kDbInitShort);
    EXPECT_EQ(g_dsoListMagMax, factoryMagMax);
    EXPECT_EQ(g_dsoListCatalogueOn[5], 1);   // byte 104, inside the cut file
    EXPECT_EQ(g_dsoConstFilter[87], 1);       // beyond 400
}

// A dbinit.ovp of full length holding what no filter dialog gives, or of
// another version or length, is damaged: nothing of it is loaded.
TEST_F(StartupFilesTest, DbInitWithValuesNoDialogGivesLoadsNothing)
{
    g_dsoListMagMax = 150;
    ASSERT_EQ(WriteDbInitDefaults(), kDbInitOk);
    const std::vector<uint8_t> sound = FileBytes("dbinit.ovp");
    ASSERT_EQ(sound.size(), 588u);
    const struct {
        const char* what;
        size_t at;
        int width;   // 4 or 2 bytes
        uint32_t value;
    } rows[] = {
        {"another version", 0, 4, 400000},
        {"bright limit -1", 4, 4, 0xFFFFFFFFu},
        {"faint limit 25.1", 8, 4, 251},
        {"faint limit 0.0", 8, 4, 0},
        {"size limit not a number", 12, 4, 0x7FC00000u},
        {"size limit infinite", 16, 4, 0x7F800000u},
        {"size limit 10001", 16, 4, 0x461C4400u},
        {"upper size limit 0", 16, 4, 0},
        {"RA past 24h", 24, 4, 8640001},
        {"Dec past the pole", 28, 4, 0xFFCE8FBFu},   // -3240001
        {"unknown-magnitude flag 2", 36, 2, 2},
        {"ignore flag 7", 40, 2, 7},
        {"word after the ignore flags 1", 48, 2, 1},
        {"type flag 1000", 52, 2, 1000},
        {"catalogue flag -1", 94 + 2 * 156, 2, 0xFFFF},
        {"seventh group", 408, 4, 64},
        {"no group", 408, 4, 0},
        {"constellation flag 3", 412 + 2 * 87, 2, 3},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> bytes = sound;
        if (row.width == 4)
            PutI32(bytes.data() + row.at, static_cast<int32_t>(row.value));
        else
            PutI16(bytes.data() + row.at, static_cast<int16_t>(row.value));
        WriteBytes("dbinit.ovp", bytes);
        ResetForTest();
        const int32_t factoryMagMax = g_dsoListMagMax;
        const float factorySizeMax = g_dsoListSizeMax;
        EXPECT_EQ(ReadDbInit(), kDbInitShort) << row.what;
        EXPECT_EQ(g_dsoListMagMax, factoryMagMax) << row.what;
        EXPECT_EQ(g_dsoListSizeMax, factorySizeMax) << row.what;
        EXPECT_EQ(g_dsoGroupListMask, 1u) << row.what;
    }
    // Grown past its 588 bytes (sparse, no disk used): damaged, not read through.
    WriteBytes("dbinit.ovp", sound);
    std::filesystem::resize_file("dbinit.ovp", uintmax_t{1} << 30);
    ResetForTest();
    EXPECT_EQ(ReadDbInit(), kDbInitShort);
    // The sound file loads.
    WriteBytes("dbinit.ovp", sound);
    ResetForTest();
    EXPECT_EQ(ReadDbInit(), kDbInitOk);
    EXPECT_EQ(g_dsoListMagMax, 150);
}

TEST_F(StartupFilesTest, WindowLayoutIsFittedToTheScreen)
{
    g_starLegendPos = {1024, 10};   // x equal to the screen width stays
    g_dsoLegendPos = {-5, 10};
    g_rotateWinPos = {900, 10};
    g_rotateWinWidth = 200;         // beyond the right edge
    g_rotateWinHeight = 100;
    g_dataBoxSettings[2] = {2000, 5, -1, -1, -1};
    g_dataBoxSettings[3].enabled = -1;
    ASSERT_EQ(WriteDataWindowLayout(), 1);
    EXPECT_EQ(FileBytes("datawins.ovp").size(), 324u);
    ResetForTest();
    ASSERT_EQ(ReadDataWindowLayout(), 1);
    EXPECT_EQ(g_starLegendPos.x, 1024);
    EXPECT_EQ(g_dsoLegendPos.x, -1);
    EXPECT_EQ(g_rotateWinPos.x, -1);
    EXPECT_EQ(g_rotateWinWidth, -1);
    EXPECT_EQ(g_dataBoxSettings[2].x, -1);
    EXPECT_EQ(g_dataBoxSettings[3].enabled, 1) << "-1 reads as enabled";

    std::vector<uint8_t> bytes = FileBytes("datawins.ovp");
    PutI32(bytes.data(), 500001);
    WriteBytes("datawins.ovp", bytes);
    EXPECT_EQ(ReadDataWindowLayout(), 0);
    WriteBytes("datawins.ovp", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 50));
    EXPECT_EQ(ReadDataWindowLayout(), 0);
    // Grown past its 324 bytes: not read.
    PutI32(bytes.data(), 500000);
    WriteBytes("datawins.ovp", bytes);
    ASSERT_EQ(ReadDataWindowLayout(), 1);
    std::filesystem::resize_file("datawins.ovp", uintmax_t{1} << 30);
    EXPECT_EQ(ReadDataWindowLayout(), 0);
}

TEST_F(StartupFilesTest, CcdListDefaultsAndSelectedFrame)
{
    ReadCcdListAtStartup();   // no file: the default list, frame 0 in force
    EXPECT_EQ(FileBytes("ccd.lis").size(), 245u);
    EXPECT_STREQ(g_ccdDescription, "ST-8");
    EXPECT_FLOAT_EQ(g_ccdValueB, 0.544f * 25.4f / 2.0f);        // inches to half mm
    EXPECT_FLOAT_EQ(g_ccdValueC, 0.326f * 25.4f);

    std::vector<uint8_t> bytes = FileBytes("ccd.lis");
    PutI16(bytes.data() + 4, 2);   // select ST-6
    PutI16(bytes.data() + 6, 2);   // arc minutes
    WriteBytes("ccd.lis", bytes);
    ReadCcdListAtStartup();
    EXPECT_EQ(g_ccdSelectedFrame, 2);
    EXPECT_STREQ(g_ccdDescription, "ST-6");
    EXPECT_FLOAT_EQ(g_ccdValueB, 0.339f * 30.0f);
    EXPECT_FLOAT_EQ(g_ccdGuiderHalfWidth, -1.0f);

    PutI16(bytes.data() + 4, 9);   // no such frame: a damaged file
    WriteBytes("ccd.lis", bytes);
    ReadCcdListAtStartup();
    EXPECT_EQ(g_ccdSelectedFrame, 0);
    EXPECT_EQ(GetI16(FileBytes("ccd.lis").data() + 4), 0) << "the default list is written";
}

// The tidy-up keeps the comet lines and rewrites comet.txt only when it
// drops or cuts a line; the old file is then kept as comet.txt.bad and the
// user told how many lines went.
TEST_F(StartupFilesTest, CometTidyKeepsTheOldFileWhenItDropsOrCutsLines)
{
    EXPECT_EQ(TidyCometFile(), kCometTidyNoFile);
    const std::string len117(116, 'a');   // 117 with its line end: dropped
    const std::string len118(117, 'b');   // 118: kept
    const std::string len300(299, 'c');   // longer than one read of 178: kept whole
    const std::string tooLong(kCometTidyMaxLineBytes + 500, 'd');
    const std::string capped(kCometTidyMaxLineBytes, 'd');
    struct Case {
        std::string file;
        std::string tidied;    // comet.txt afterwards
        const char* message;   // "": nothing said and no kept copy
    } const cases[] = {
        {len118 + "\r\n" + len300 + "\n", len118 + "\r\n" + len300 + "\n", ""},
        {len117 + "\n" + len118 + "\r\n" + "short\n" + len300 + "\n", len118 + "\r\n" + len300 + "\r\n",
         "comet.txt: 2 lines shorter than a comet record were removed; the old file was kept as comet.txt.bad."},
        // A file cut inside its last line loses that line, and says so.
        {len118 + "\r\n" + len118.substr(0, 40), len118 + "\r\n",
         "comet.txt: 1 line shorter than a comet record was removed; the old file was kept as comet.txt.bad."},
        {tooLong + "\n" + "x\n", capped + "\r\n",
         "comet.txt: 1 line shorter than a comet record was removed and 1 line longer than 1024 characters was "
         "cut; the old file was kept as comet.txt.bad."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove("comet.txt.bad");
        WriteText("comet.txt", c.file);
        const size_t shown = MessagesShown().size();
        EXPECT_EQ(TidyCometFile(), kCometTidyDone);
        const std::vector<uint8_t> out = FileBytes("comet.txt");
        EXPECT_EQ(std::string(out.begin(), out.end()), c.tidied);
        if (c.message[0] == '\0') {
            EXPECT_EQ(MessagesShown().size(), shown);
            EXPECT_FALSE(std::filesystem::exists("comet.txt.bad"));
            continue;
        }
        ASSERT_EQ(MessagesShown().size(), shown + 1);
        EXPECT_EQ(MessagesShown().back(), c.message);
        const std::vector<uint8_t> kept = FileBytes("comet.txt.bad");
        EXPECT_EQ(std::string(kept.begin(), kept.end()), c.file);
    }
    std::filesystem::remove("comet.txt.bad");
}

// A tidy-up whose step fails says so and never loses comet.txt: a tidied
// file that cannot be written, or an old file that cannot be kept, leaves
// comet.txt byte for byte as it was; a tidied file that cannot be put in
// place leaves the old one under a name the message gives.
TEST_F(StartupFilesTest, CometTidyThatFailsKeepsTheOldFile)
{
    const std::string file = std::string(117, 'b') + "\r\nshort\r\n";
    const std::string head = "comet.txt: 1 line shorter than a comet record was removed, but ";
    const struct {
        AtomicFileFaults faults;
        const char* comet;     // what comet.txt holds afterwards: "old", or "" when it is gone
        const char* keptAs;    // the kept copy holding the old file, "" for none
        std::string message;
    } rows[] = {
        {{"comet.txt", ""}, "old", "", head + "the tidied file could not be written; the old file was left as it is."},
        {{"", "comet.txt.bad"}, "old", "", head + "the old file could not be kept; it was left as it is."},
        {{"", "comet.txt"}, "", "comet.txt.bad",
         head + "the tidied file could not be put in its place; the old file is kept as comet.txt.bad."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        EmptyProgramFolder();
        WriteText("comet.txt", file);
        ::chmod("comet.txt", 0600);
        ClearMessageScript();
        g_atomicFileFaults = row.faults;
        const CometTidyResult result = TidyCometFile();
        g_atomicFileFaults = AtomicFileFaults{};
        EXPECT_EQ(result, kCometTidyFailed);
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
        if (row.comet[0] != '\0') {
            const std::vector<uint8_t> after = FileBytes("comet.txt");
            EXPECT_EQ(std::string(after.begin(), after.end()), file);
            struct stat info {};
            ASSERT_EQ(::stat("comet.txt", &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        } else {
            EXPECT_FALSE(std::filesystem::exists("comet.txt"));
        }
        if (row.keptAs[0] != '\0') {
            const std::vector<uint8_t> kept = FileBytes(row.keptAs);
            EXPECT_EQ(std::string(kept.begin(), kept.end()), file);
        } else {
            EXPECT_FALSE(std::filesystem::exists("comet.txt.bad"));
        }
        // No temporary file is left behind.
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("."))
            ++files;
        EXPECT_EQ(files, 1u);
    }
}

// The tidied comet.txt keeps the old file's permissions.
TEST_F(StartupFilesTest, CometTidyKeepsThePermissionsOfTheFile)
{
    const std::string whole(117, 'b');
    for (const mode_t mode : {0600u, 0640u, 0604u}) {
        SCOPED_TRACE(mode);
        EmptyProgramFolder();
        WriteText("comet.txt", whole + "\r\nshort\r\n");
        ASSERT_EQ(::chmod("comet.txt", mode), 0);
        EXPECT_EQ(TidyCometFile(), kCometTidyDone);
        const std::vector<uint8_t> after = FileBytes("comet.txt");
        EXPECT_EQ(std::string(after.begin(), after.end()), whole + "\r\n");
        struct stat info {};
        ASSERT_EQ(::stat("comet.txt", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, mode);
    }
}

// comet.txt that is there but cannot be read (a pipe, a folder, a link to
// itself, no read permission) is named once, by the message every settings
// file that cannot be read has, and left as it is; a pipe is not waited on.
TEST_F(StartupFilesTest, CometTidyLeavesAnUnreadableFileAsItIs)
{
    const struct {
        UnreadableKind kind;
        const char* message;
    } rows[] = {
        {UnreadableKind::kPipe, "The comet file comet.txt is not a regular file; it was left as it is and the "
                                "defaults are used for this run."},
        {UnreadableKind::kFolder, "The comet file comet.txt is not a regular file; it was left as it is and the "
                                  "defaults are used for this run."},
        {UnreadableKind::kSelfLink, "The comet file comet.txt cannot be read; it was left as it is and the "
                                    "defaults are used for this run."},
        {UnreadableKind::kNoReadPermission, "The comet file comet.txt cannot be read; it was left as it is and "
                                            "the defaults are used for this run."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(UnreadableKindName(row.kind));
        if (!PlaceUnreadable("comet.txt", row.kind))
            continue;
        ForgetUnreadableFilesTold();
        ClearMessageScript();
        EXPECT_EQ(TidyCometFile(), kCometTidyUnreadable);
        EXPECT_EQ(TidyCometFile(), kCometTidyUnreadable);
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
        EXPECT_TRUE(StillAsPlaced("comet.txt", row.kind));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("comet.txt.bad")));
    }
    std::filesystem::remove_all("comet.txt");
}

} // namespace
