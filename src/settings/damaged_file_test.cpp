// Kept copies of damaged files: each takes the first free name, so no copy
// ever replaces an older one.
#include "settings/damaged_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "settings/settings_test_support.h"

namespace {

using namespace settings_test;

class DamagedFileTest : public SettingsFixture {};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST_F(DamagedFileTest, EachCopyTakesTheFirstFreeName)
{
    struct Row {
        const char* what;
        std::vector<std::string> there;   // older copies, each holding its own name
        bool folderNamedBad;              // "x.ovp.bad" is a folder
        const char* kept;
    } rows[] = {
        {"no copy yet", {}, false, "x.ovp.bad"},
        {"one copy", {"x.ovp.bad"}, false, "x.ovp.bad2"},
        {"two copies", {"x.ovp.bad", "x.ovp.bad2"}, false, "x.ovp.bad3"},
        {"a gap is filled", {"x.ovp.bad", "x.ovp.bad3"}, false, "x.ovp.bad2"},
        {"a copy named in other case", {"X.OVP.BAD"}, false, "x.ovp.bad2"},
        {"a folder of that name", {}, true, "x.ovp.bad2"},
    };
    for (const Row& row : rows) {
        EmptyProgramFolder();
        for (const std::string& name : row.there)
            WriteBytes(name, Bytes(name));
        if (row.folderNamedBad)
            std::filesystem::create_directory("x.ovp.bad");
        WriteBytes("x.ovp", Bytes("damaged"));
        EXPECT_EQ(KeepDamagedFile("x.ovp"), row.kept) << row.what;
        EXPECT_FALSE(std::filesystem::exists("x.ovp")) << row.what;
        EXPECT_EQ(FileBytes(row.kept), Bytes("damaged")) << row.what;
        for (const std::string& name : row.there)
            EXPECT_EQ(FileBytes(name), Bytes(name)) << row.what << ": " << name << " kept as it was";
    }
}

TEST_F(DamagedFileTest, TheMessageNamesTheCopyMade)
{
    WriteBytes("default.hotkeys.bad", Bytes("older"));
    WriteBytes("default.hotkeys", Bytes("damaged"));
    ClearMessageScript();
    EXPECT_EQ(SetDamagedFileAside("default.hotkeys", "hot-key file"), kDamagedFileSetAside);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The hot-key file default.hotkeys is damaged; it was kept as "
                                                        "default.hotkeys.bad2 and the defaults are used."});
    EXPECT_EQ(FileBytes("default.hotkeys.bad"), Bytes("older"));
    EXPECT_EQ(FileBytes("default.hotkeys.bad2"), Bytes("damaged"));
    EXPECT_EQ(SetDamagedFileAside("default.hotkeys", "hot-key file"), kDamagedFileAbsent);

    // A saved view named outside ASCII is named as the message box reads
    // text: Windows-1252, "ö" one byte, not two stray letters.
    WriteBytes("B\xc3\xb6tes.ovi", Bytes("damaged"));
    ClearMessageScript();
    EXPECT_EQ(SetDamagedFileAside("B\xc3\xb6tes.ovi", "saved view"), kDamagedFileSetAside);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The saved view B\xf6tes.ovi is damaged; it was kept as "
                                                        "B\xf6tes.ovi.bad and the defaults are used."});
}

// A command that would have written a settings file that cannot be read
// says why it did not, naming what stands there; a file that can be read,
// or none at all, gives no message.
TEST_F(DamagedFileTest, TheNotWrittenOverMessageSaysWhatStandsThere)
{
    const char* const ending = ", so it was not written over; the frames given are used for this run only.";
    const struct {
        UnreadableKind kind;
        const char* why;
    } rows[] = {
        {UnreadableKind::kSelfLink, " cannot be read"},
        {UnreadableKind::kFolder, " is not a regular file"},
        {UnreadableKind::kPipe, " is not a regular file"},
        {UnreadableKind::kNoReadPermission, " cannot be read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(UnreadableKindName(row.kind));
        if (!PlaceUnreadable("ccd.lis", row.kind))
            continue;
        ClearMessageScript();
        EXPECT_TRUE(ShowSettingsFileNotWrittenOver("ccd.lis", "CCD frame list",
                                                   "the frames given are used for this run only"));
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{std::string("The CCD frame list ccd.lis") + row.why +
                                                            ending});
        EXPECT_TRUE(StillAsPlaced("ccd.lis", row.kind));
    }
    std::filesystem::remove_all("ccd.lis");
    ClearMessageScript();
    EXPECT_FALSE(ShowSettingsFileNotWrittenOver("ccd.lis", "CCD frame list", "unused"));
    WriteBytes("ccd.lis", Bytes("readable"));
    EXPECT_FALSE(ShowSettingsFileNotWrittenOver("ccd.lis", "CCD frame list", "unused"));
    EXPECT_TRUE(MessagesShown().empty());
}

}  // namespace
