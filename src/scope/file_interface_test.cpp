#include "scope/file_interface.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "scope_test_support.h"
#include "settings/chart_state.h"
#include "testsupport/test_files.h"
#include "testsupport/user_input.h"

namespace {



std::string InFolder(const char* name) { return ProgramFolder() + "/" + name; }

class FileInterfaceTest : public ScopeFixture {
protected:
    void TearDown() override
    {
        std::remove(InFolder("slew.dat").c_str());
        std::remove(InFolder("slew_out.dat").c_str());
        g_atomicFileFaults = AtomicFileFaults{};
        ScopeFixture::TearDown();
    }
};

TEST_F(FileInterfaceTest, SlewFileRoundTripThroughTheDrive)
{
    // The chart centre goes out in slew.dat; a drive that reached it writes
    // the same position back in slew_out.dat; Show Scope Field centres there.
    g_chartCentreRaPrev = 5.0f * 3600.0f + 35.0f * 60.0f;   // 5h 35m = 83.75 deg
    g_lastCentreDec = -(5 * 3600 + 23 * 60 + 28);                      // -5 23' 28" = -5.391111 deg
    ASSERT_EQ(WriteSlewFile(), 1);
    const std::string slew = ReadFileText(InFolder("slew.dat"));
    EXPECT_EQ(slew, "R 83.750000\nD -5.391111\n");

    double ra = 0.0, dec = 0.0;
    ASSERT_EQ(std::sscanf(slew.c_str(), "R %lf\nD %lf", &ra, &dec), 2);
    char reply[80];
    std::snprintf(reply, sizeof reply, "R %.6f %.6f\r\n", ra, dec);
    WriteFileText(InFolder("slew_out.dat"), reply);
    g_chartCentreRa = 0.0f;
    g_chartCentreDec = 0;
    ASSERT_EQ(ReadSlewOutFile(), 1);
    EXPECT_NEAR(g_chartCentreRa, 5.0f * 3600.0f + 35.0f * 60.0f, 0.01f);
    EXPECT_NEAR(g_chartCentreDec, -(5 * 3600 + 23 * 60 + 28), 1);
    EXPECT_EQ(g_lastCentreDec, g_chartCentreDec);
}

TEST_F(FileInterfaceTest, SlewFileFailureKeepsTheOldFile)
{
    WriteFileText(InFolder("slew.dat"), "R 1.000000\nD 2.000000\n");
    g_atomicFileFaults.failCommitOf = "slew.dat";
    EXPECT_EQ(WriteSlewFile(), 0);
    EXPECT_EQ(MessagesShown().back(), "Error creating file \"slew.dat\"");
    EXPECT_EQ(ReadFileText(InFolder("slew.dat")), "R 1.000000\nD 2.000000\n");
}

TEST(SlewOutLine, AcceptedAndRefused)
{
    // Rows: first lines of slew_out.dat and the verdict (ranges 0..360, -90..90).
    struct Row {
        const char* line;
        SlewOutStatus status;
    } rows[] = {
        {"R 360 90", kSlewOutOk},           {"R 0 -90", kSlewOutOk},
        {"R 360.1 0", kSlewOutBadRa},       {"R -0.000001 0", kSlewOutBadRa},
        {"R 10 90.0001", kSlewOutBadDec},   {"R nan 0", kSlewOutBadRa},
        {"R 10 nan", kSlewOutBadDec},       {"R 1e400 0", kSlewOutBadRa},
        {"R 10", kSlewOutBadFormat},        {"D 10 20", kSlewOutBadFormat},
        {"", kSlewOutBadFormat},
        // Only the first 79 characters are looked at.
        {"R 10                                                                                20", kSlewOutBadFormat},
    };
    for (const Row& r : rows) {
        double ra = 0.0, dec = 0.0;
        EXPECT_EQ(ParseSlewOutLine(r.line, &ra, &dec), r.status) << r.line;
    }
}

TEST_F(FileInterfaceTest, SlewOutMessages)
{
    // Rows: file contents and the message (none when missing a file: its own).
    struct Row {
        const char* contents;   // null: no file
        const char* message;
    } rows[] = {
        {nullptr, "Error opening file \"slew_out.dat\""},
        {"", "Error reading file \"slew_out.dat\""},
        {"R 360.1 0\n", "File \"slew_out.dat\" has invalid RA"},
        {"hello\n", "File \"slew_out.dat\" has invalid format"},
    };
    for (const Row& r : rows) {
        std::remove(InFolder("slew_out.dat").c_str());
        if (r.contents != nullptr)
            WriteFileText(InFolder("slew_out.dat"), r.contents);
        ClearMessageScript();
        g_chartCentreRa = 123.0f;
        EXPECT_EQ(ReadSlewOutFile(), 0);
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown().back(), r.message);
        EXPECT_EQ(g_chartCentreRa, 123.0f);
    }
}

// An observing-list line: the name, then the position in the columns from
// index 61 (RA h m s, the Dec sign at index 72, Dec d m s), then more.
std::string ListLine(const char* name, const char* fields)
{
    std::string line = name;
    line.resize(61, ' ');
    line += fields;
    line += "  6.5  Ori  notes";
    return line;
}

TEST(UploadLine, Commands)
{
    // Rows: the 20-character window and the command (values by hand).
    struct Row {
        const char* fields;
        int32_t entry;
        const char* command;   // null: skipped
    } rows[] = {
        {"05 35 17.3 -05 23 28", 1, "L01 05.588 -05.391\r"},
        {"00 10 00.0 -00 30 00", 2, "L02 00.167 -00.500\r"},   // the sign lives apart from the degrees
        {"23 59 59.0 +89 59 59", 59, "L59 00.000 +90.000\r"},  // rounds into the next day / the pole
        {"24 00 01.0 +10 00 00", 3, nullptr},                  // past 24 h
        {"12 00 00.0 +90 00 01", 3, nullptr},                  // past the pole
        {"12 00 xx.0 +10 00 00", 3, nullptr},                  // not a number
        {"12 00 00.0 +10 00 00", 60, nullptr},                 // no such entry
    };
    for (const Row& r : rows) {
        std::string command;
        const bool ok = FormatUploadCommand(ListLine("M 42", r.fields), r.entry, &command);
        EXPECT_EQ(ok, r.command != nullptr) << r.fields;
        if (ok && r.command != nullptr) {
            EXPECT_EQ(command, r.command) << r.fields;
        }
    }
    std::string command;
    EXPECT_FALSE(FormatUploadCommand("Header line, not an object", 1, &command));
}

class UploadTest : public ScopeFixture {
protected:
    void SetUp() override
    {
        ScopeFixture::SetUp();
        g_scopeHooks.chooseObservingListFile = [](char* path) {
            std::snprintf(path, 200, "%s", ListPath().c_str());
            return int32_t{1};
        };
        g_uploadCancelProbe = [] { return ++probes_ > cancelAfter_ ? kCancelButton : kCancelNone; };
        probes_ = 0;
        cancelAfter_ = 1000;
    }
    void TearDown() override
    {
        g_uploadCancelProbe = ProbeForCancel;
        std::remove(ListPath().c_str());
        ScopeFixture::TearDown();
    }
    static std::string ListPath() { return InFolder("upload_test.obl"); }
    // Seventy objects behind two header lines.
    static void WriteList()
    {
        std::string text = "Observing list\r\nName and position\r\n";
        for (int i = 0; i < 70; ++i) {
            char name[16], fields[32];
            std::snprintf(name, sizeof name, "Object %d", i + 1);
            std::snprintf(fields, sizeof fields, "%02d %02d %04.1f %c%02d %02d %02d", i % 24, i * 7 % 60,
                          (i * 13 % 600) / 10.0, i % 2 == 0 ? '-' : '+', i % 80, i * 11 % 60, i * 17 % 60);
            text += ListLine(name, fields) + "\r\n";
        }
        WriteFileText(ListPath(), text);
    }
    static inline int probes_ = 0;
    static inline int cancelAfter_ = 0;
};

TEST_F(UploadTest, SeventyObjectsStoreFiftyNineAgainstTheGoldenBytes)
{
    WriteList();
    std::vector<std::string> writes;
    int secondObjectTries = 0;
    FakeSerialTransport::PrepareNext([&](FakeSerialTransport& port, const std::string& written) {
        writes.push_back(written);
        if (written.rfind("L02 ", 0) == 0 && ++secondObjectTries < 3) {
            port.Deliver("?", 20);
            return;
        }
        port.Deliver("A", 20);
    });
    GlobalParams.scopeType = kScopeSkyCommander;
    // Seventy objects fill the 59 places and stop.
    ASSERT_EQ(UploadSkyCommanderObjects(), 59);
    EXPECT_EQ(MessagesShown().back(), "Done.  59 objects loaded.");
    EXPECT_EQ(g_scopeLinked, 0);   // the port opened for the upload is closed again
    EXPECT_EQ(g_scopeLinkBusy, 0);
    // Every byte sent, one command a line, against the stored fixture.
    std::string sent;
    for (const std::string& w : writes)
        sent += w + "\n";
    const std::string golden = ReadFileText(std::string(SCOPE_TESTDATA_DIR) + "/sky_commander_upload.txt");
    EXPECT_EQ(sent, golden);
    EXPECT_EQ(secondObjectTries, 3);
}

TEST_F(UploadTest, CancelStopsBeforeTheNextLine)
{
    WriteList();
    FakeSerialTransport::PrepareNext([](FakeSerialTransport& port, const std::string&) { port.Deliver("A", 20); });
    GlobalParams.scopeType = kScopeSkyCommander;
    cancelAfter_ = 7;   // two header lines, then five objects
    EXPECT_EQ(UploadSkyCommanderObjects(), 5);
    EXPECT_EQ(MessagesShown().back(), "Terminated.  5 objects loaded.");
}

// Regression: a real click on the progress window's Cancel reaches its
// top-level window, where the cancel probe ate it; the upload went on to
// the end and said "Done.".
TEST_F(UploadTest, ARealClickOnCancelStopsTheUpload)
{
    WriteList();
    static QWidget* mainWindow = nullptr;
    QWidget frame;
    frame.resize(200, 100);
    ASSERT_TRUE(ShowTopLevel(&frame));
    mainWindow = &frame;
    g_scopeHooks.dialogParent = [] { return mainWindow; };
    g_uploadCancelProbe = ProbeForCancel;
    // The user clicks Cancel while the third object is being stored.
    FakeSerialTransport::PrepareNext([](FakeSerialTransport& port, const std::string& written) {
        if (written.rfind("L03 ", 0) == 0) {
            auto* cancel = mainWindow->findChild<QPushButton*>();
            EXPECT_NE(cancel, nullptr);
            if (cancel != nullptr)
                ClickAsUserDuringWork(cancel);
        }
        port.Deliver("A", 20);
    });
    GlobalParams.scopeType = kScopeSkyCommander;
    EXPECT_EQ(UploadSkyCommanderObjects(), 3);
    EXPECT_EQ(MessagesShown().back(), "Terminated.  3 objects loaded.");
    g_scopeHooks.dialogParent = nullptr;
}

// A port or a list that does not open ends the upload with its own
// message: a "Done." after it would tell the user something was loaded.
TEST_F(UploadTest, FailureToOpenEndsWithItsOwnMessageOnly)
{
    struct Case {
        const char* what;
        bool portFails;
        bool listMissing;
        const char* messageStart;
    } cases[] = {
        {"port", true, false, "Error opening COM Port 1 ("},
        {"list", false, true, "Error opening file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageScript();
        WriteList();
        if (c.listMissing)
            std::remove(ListPath().c_str());
        FakeSerialTransport::PrepareNext([](FakeSerialTransport& port, const std::string&) { port.Deliver("A", 20); },
                                         c.portFails);
        GlobalParams.scopeType = kScopeSkyCommander;
        g_scopeDeviceSettings[kScopeSkyCommander].portNumber = 1;
        EXPECT_EQ(UploadSkyCommanderObjects(), 0);
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0].rfind(c.messageStart, 0), 0u) << MessagesShown()[0];
        EXPECT_EQ(g_scopeLinked, 0);
        EXPECT_EQ(g_scopeLinkBusy, 0);
    }
}

} // namespace
