/*
 * Runs the comet editor and the delete dialog against a real comet.txt by calling their handlers
 * directly. The fixture writes a file holding one inactive comet; a test fills in or selects
 * something, calls a handler and reads the file back to see what changed. Prompts take their
 * answers from a script queued beforehand, and messages are compared as text. Write failures come
 * from the atomic writer's shared fault record, which must be cleared before a save can succeed.
 */
#include "solarsys/comet_editor_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_messages.h"
#include "testsupport/globals_reset.h"
#include "ui/ui_helpers.h"

namespace {

// The cast result is used unchecked, so id must name a line edit of this dialog.
void SetText(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

// Halley's elements (the published values for the 1986 return) as typed.
void TypeHalley(QDialog& d)
{
    // Equinox 1950 makes ParseCometLine precess the angles to J2000, so a read-back can match the
    // typed q, e and K but not the typed omega, node and inclination.
    const struct {
        int32_t id;
        const char* text;
    } fields[] = {{3600, "Halley"}, {3601, "1P"},      {3501, "1986"},    {3502, "2"},      {3503, "9.4589"},
                  {3504, "0.587104"}, {3505, "0.967277"}, {3507, "111.8657"}, {3508, "58.8601"}, {3509, "162.2422"},
                  {3514, ""},        {3515, "4.0"},     {3513, "1950"},   {3602, "MPC 1234"}};
    for (const auto& f : fields)
        SetText(d, f.id, f.text);
}

std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadCometFileLines(&lines));
    return lines;
}

class CometEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        g_atomicFileFaults = {};
        g_solarSysHooks.showMessage = [](const char*) {};
        // The seeded line has a name, a designation and the X mark but no elements, so
        // ParseCometLine would refuse its YEAR. The tests need only its text and its mark.
        std::string inactive(140, ' ');
        inactive.replace(0, 5, "Encke");
        inactive.replace(30, 2, "2P");
        inactive[125] = 'X';
        ASSERT_TRUE(WriteCometFileLines({inactive}));
    }
    void TearDown() override
    {
        g_atomicFileFaults = {};
        std::filesystem::remove(kCometFileName);
    }
};

}  // namespace

TEST_F(CometEditorTest, AddedLineParsesBackToWhatWasTyped)
{
    CCometOrbitalElementsDlg d;
    d.OnInitDialog();
    TypeHalley(d);
    ASSERT_EQ(d.OnOK(), kDialogOk);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string& line = lines[1];
    EXPECT_EQ(line.substr(118, 6), "      ") << "G left empty";
    // The text stays as typed: FormatCometLine would write 4.00 here, with two decimals.
    EXPECT_EQ(line.substr(126, 5), "  4.0") << "K right-aligned ending in column 130";
    EXPECT_EQ(line[125], ' ') << "a written comet is active";
    EXPECT_EQ(line.substr(140), "MPC 1234");
    CometElements e;
    CometNameRecord names;
    const char* message = nullptr;
    ASSERT_EQ(ParseCometLine(line, &e, &names, &message), kCometLineOk) << (message ? message : "");
    EXPECT_STREQ(names.name, "Halley");
    EXPECT_STREQ(names.designation, "1P");
    EXPECT_DOUBLE_EQ(e.q, 0.587104);
    EXPECT_DOUBLE_EQ(e.e, 0.967277);
    EXPECT_FLOAT_EQ(e.k, 4.0f);
}

TEST_F(CometEditorTest, RefusedFieldsWriteNothing)
{
    // A null message marks a value that must be accepted. Several rows sit at a limit: 10.000 has
    // six characters, too many for K's five columns but right for G's six; day 32 passes and 32.5
    // does not; the designation has 13 characters against 12.
    const struct {
        int32_t id;
        const char* text;
        const char* message;
    } rows[] = {
        {3515, "10.000", "Value has too many digits."},
        {3514, "10.000", nullptr},   // G takes six characters
        {3505, "3.1", "Eccentricity is out of range (0 to 3)."},
        {3505, "3.0", nullptr},
        {3502, "13", "Perihelion date MONTH is out of range (1 to 12)."},
        {3503, "32", nullptr},
        {3503, "32.5", "Perihelion date DAY is out of range (0 to 32)."},
        {3501, "2301", "Perihelion date YEAR is out of range (1800 to 2300)."},
        {3601, "P/1999 XN1201", "Maximum length of provisional\ndesignation is 12 characters."},
    };
    for (const auto& row : rows) {
        // Restores the one-line file and empties the message record, so that one row's saved comet
        // or message is not counted in the next.
        SetUp();
        CCometOrbitalElementsDlg d;
        d.OnInitDialog();
        TypeHalley(d);
        SetText(d, row.id, row.text);
        const int32_t result = d.OnOK();
        if (row.message == nullptr) {
            EXPECT_EQ(result, kDialogOk) << row.text;
            EXPECT_EQ(Lines().size(), 2u);
        } else {
            EXPECT_EQ(result, 0) << row.text;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
            EXPECT_EQ(Lines().size(), 1u);
        }
    }
}

TEST_F(CometEditorTest, EditActivatesAndAFailedWriteKeepsTheFile)
{
    const std::vector<std::string> before = Lines();
    g_atomicFileFaults.failRenameOnto = kCometFileName;
    {
        CCometOrbitalElementsDlg d;
        // Must be set before OnInitDialog, which fills the fields from this line.
        d.cometIndex = 0;
        d.OnInitDialog();
        EXPECT_EQ(qobject_cast<QLineEdit*>(DialogControl(&d, 3600))->text().toStdString(), "Encke");
        TypeHalley(d);
        EXPECT_EQ(d.OnOK(), 0);
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Error creating temporary file.  Data could not be modified."});
    }
    g_atomicFileFaults = {};
    CCometOrbitalElementsDlg d;
    d.cometIndex = 0;
    d.OnInitDialog();
    TypeHalley(d);
    ASSERT_EQ(d.OnOK(), kDialogOk);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(CometLineActive(Lines()[0]));
}

TEST_F(CometEditorTest, DeleteTheOnlyEntryLeavesAnEmptyFile)
{
    CCometModifyDeleteDlg d;
    d.OnInitDialog();
    auto* list = qobject_cast<QListWidget*>(DialogControl(&d, 3500));
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    // Queued first because DeleteCometLine asks before it removes the line.
    QueueMessageAnswer(kAnswerYes);
    EXPECT_TRUE(d.DeleteCometLine());
    // Lines also expects the read to succeed, so the file must still exist, with no lines in it.
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(MessagesShown()[0], "Delete comet 2P        Encke?");
}
