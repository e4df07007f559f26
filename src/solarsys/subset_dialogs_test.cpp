#include "solarsys/subset_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/solar_messages.h"
#include "testsupport/globals_reset.h"
#include "ui/ui_helpers.h"

namespace {

void WriteElementFile(const char* path, int32_t layout, int32_t records)
{
    AsteroidElements e;
    std::snprintf(e.name, sizeof e.name, "%-18s", "Ceres");
    e.number = 1;
    e.epochYear = 2022;
    e.epochMonth = 8;
    e.epochDay = 9.0f;
    e.a = 2.77;
    e.e = 0.08;
    std::string line;
    ASSERT_TRUE(FormatAsteroidElementLine(e, layout, &line));
    std::ofstream out(path, std::ios::binary);
    for (int32_t k = 0; k < records; ++k)
        out << line << "\r\n";
}

class SubsetDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        g_solarSysHooks.showMessage = [](const char* text) { ShowMessageOk(text); };
        WriteElementFile("old.mpc", 1, 2);
        WriteElementFile("new.lwl", 3, 5);
        std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "old.mpc");
        ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
        ViewParams.asteroidFileSubsetCount = 6000;
        ViewParams.asteroidFileSubsetMode = 0;
        g_listSelection[3] = 7;
    }
    void TearDown() override
    {
        for (const char* f : {"old.mpc", "old.mpcpos", "new.lwl", "new.lwlpos"})
            std::filesystem::remove(f);
    }
};

int32_t ChooseNewFile(QDialog& d)
{
    auto& s = static_cast<CAsteroidElementsSelectionDlg&>(d);
    EXPECT_TRUE(s.ChooseElementFile("new.lwl"));
    return s.OnOK();
}

}  // namespace

TEST_F(SubsetDialogsTest, NoPutsThePreviousFileBack)
{
    QueueDialogStep(ChooseNewFile);
    QueueDialogStep([](QDialog& d) { return static_cast<CRecomputeAsteroidPositionsDlg&>(d).OnCancel(); });
    EXPECT_FALSE(RunSelectOrFilterAsteroidFile(nullptr));
    EXPECT_STREQ(g_asteroidElementPath, "old.mpc");
    EXPECT_EQ(g_asteroidFileLayout, 1);
    EXPECT_EQ(g_asteroidRecordCount, 2);
    EXPECT_FALSE(std::filesystem::exists("new.lwlpos"));
    EXPECT_EQ(g_listSelection[3], 0) << "the remembered list entries belong to the old selection";
}

TEST_F(SubsetDialogsTest, YesSelectsAndComputes)
{
    QueueDialogStep(ChooseNewFile);
    QueueDialogStep([](QDialog& d) { return static_cast<CRecomputeAsteroidPositionsDlg&>(d).OnOK(); });
    EXPECT_TRUE(RunSelectOrFilterAsteroidFile(nullptr));
    EXPECT_STREQ(g_asteroidElementPath, "new.lwl");
    EXPECT_EQ(g_asteroidFileLayout, 3);
    EXPECT_EQ(g_asteroidRecordCount, 5);
    EXPECT_TRUE(std::filesystem::exists("new.lwlpos"));
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Asteroid Elements Selection", "Recompute Asteroid Positions?"}));
}

TEST_F(SubsetDialogsTest, CancelOrNothingChangedAsksNothing)
{
    QueueDialogStep([](QDialog& d) { return static_cast<CAsteroidElementsSelectionDlg&>(d).OnOK(); });
    EXPECT_FALSE(RunSelectOrFilterAsteroidFile(nullptr));
    QueueDialogStep([](QDialog& d) {
        auto& s = static_cast<CAsteroidElementsSelectionDlg&>(d);
        EXPECT_TRUE(s.ChooseElementFile("new.lwl"));
        return s.OnCancel();
    });
    EXPECT_FALSE(RunSelectOrFilterAsteroidFile(nullptr));
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Asteroid Elements Selection", "Asteroid Elements Selection"}));
    EXPECT_STREQ(g_asteroidElementPath, "old.mpc") << "a file chosen in a cancelled dialog is not selected";
    EXPECT_EQ(g_listSelection[3], 7);
}

TEST_F(SubsetDialogsTest, CountValidation)
{
    const struct {
        const char* text;
        const char* message;
    } rows[] = {{"abc", "Invalid value."},
                {"-1", "Value is out of range.\nValid range is 0 to 999999."},
                {"1000000", "Value is out of range.\nValid range is 0 to 999999."}};
    for (const auto& row : rows) {
        ClearMessageScript();
        CAsteroidElementsSelectionDlg d;
        d.OnInitDialog();
        qobject_cast<QLineEdit*>(DialogControl(&d, 3502))->setText(QString::fromLatin1(row.text));
        EXPECT_EQ(d.OnOK(), 0);
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
    }
    EXPECT_EQ(ElementFileCaption(""), "No File Selected");
    EXPECT_EQ(ElementFileCaption("a/very/long/folder/name/of/many/parts/MPCORB.MPC"), "MPCORB.MPC");
}

// The caption shows the selected file's path, which holds the file system's
// UTF-8 bytes: a folder named with "ä" reads "ä", not two garbled letters.
TEST_F(SubsetDialogsTest, CaptionShowsAFolderNamedWithAnUmlaut)
{
    std::strcpy(g_asteroidElementPath, "st\xC3\xA4rs/a.lwl");
    CAsteroidElementsSelectionDlg d;
    d.OnInitDialog();
    auto* caption = qobject_cast<QLabel*>(DialogControl(&d, 3503));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QString::fromUtf8("st\xC3\xA4rs/a.lwl"));
}

TEST_F(SubsetDialogsTest, CreateSubsetAndMakeItActive)
{
    const auto run = [](const char* output, bool answerYes) {
        CCreateAsteroidFileSubsetDlg d;
        d.OnInitDialog();
        EXPECT_EQ(d.input, "old.mpc");
        qobject_cast<QLineEdit*>(DialogControl(&d, 3602))->setText(QString::fromLatin1(output));
        SetControlChecked(&d, 3606, false);
        qobject_cast<QLineEdit*>(DialogControl(&d, 3604))->setText(QStringLiteral("2"));
        qobject_cast<QLineEdit*>(DialogControl(&d, 3605))->setText(QStringLiteral("3"));
        if (answerYes)
            QueueDialogStep([](QDialog& r) { return static_cast<CAsteroidSubsetResultsDlg&>(r).OnOK(); });
        const int32_t result = d.OnCreateFile();
        return std::make_pair(result, d.outputSelected);
    };
    // A layout 1 input wants a .MPC output.
    EXPECT_EQ(run("sub.lwl", false).first, 0);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Input and output files do not have the same file extension."});

    // Onto its own input: refused after the overwrite question, the input whole.
    ClearMessageScript();
    QueueMessageAnswer(kAnswerYes);
    std::ifstream before("old.mpc", std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_EQ(run("old.mpc", false).first, 0);
    std::ifstream after("old.mpc", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), input);
    ASSERT_EQ(MessagesShown().size(), 2u);

    // Both records pass a = 2-3; Yes makes the subset the selected file.
    ClearMessageScript();
    const auto made = run("sub.mpc", true);
    EXPECT_EQ(made.first, kDialogOk);
    EXPECT_TRUE(made.second);
    EXPECT_STREQ(g_asteroidElementPath, "sub.mpc");
    EXPECT_EQ(g_asteroidRecordCount, 2);
    EXPECT_TRUE(std::filesystem::exists("sub.mpcpos"));
    EXPECT_STREQ(ViewParams.asteroidSubsetAxisMinText, "2") << "typed ranges are remembered";
    std::filesystem::remove("sub.mpc");
    std::filesystem::remove("sub.mpcpos");
}
