// Tests of "Save or Display a View" over view files in the program folder.
#include "shell/navigation/saved_views.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

QByteArray Contents(const char* path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<std::string> Listed(const CSaveOrDisplayAViewDlg& d)
{
    std::vector<std::string> names;
    for (int i = 0; i < d.list()->count(); ++i)
        names.push_back(d.list()->item(i)->text().toStdString());
    return names;
}

void Select(CSaveOrDisplayAViewDlg& d, const char* name)
{
    for (int i = 0; i < d.list()->count(); ++i)
        if (d.list()->item(i)->text() == QLatin1String(name))
            d.list()->setCurrentRow(i);
}

class SavedViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        for (const QString& f : QDir::current().entryList({QStringLiteral("*.ovi"), QStringLiteral("*.OVI")}))
            QFile::remove(f);
    }
    void TearDown() override { g_atomicFileFaults = AtomicFileFaults{}; }
};

TEST(SavedViewNames, ProtectedNamesAndFileNames)
{
    const std::pair<const char*, bool> protectedNames[] = {
        {"Default", true}, {"DEFAULT", true}, {"default", true}, {"Chart 2 of 4", true}, {"chart 1 of 2", true},
        {"chart 12 of 4", false},   // 13 characters
        {"defaults", false}, {"chart 2 to 4", false}, {"", false},
    };
    for (const auto& [name, refused] : protectedNames)
        EXPECT_EQ(IsProtectedViewName(name), refused) << name;
    const std::pair<const char*, bool> fileNames[] = {
        {"Orion wide", true}, {"M31 (1 deg)", true}, {"../x", false}, {"a/b", false}, {"a\\b", false},
        {".hidden", false}, {"tab\there", false}, {"v1.2", true},
    };
    for (const auto& [name, fine] : fileNames)
        EXPECT_EQ(ViewNameProblem(name).empty(), fine) << name;
}

TEST_F(SavedViewsTest, SaveOverwriteAndRefusedNames)
{
    ASSERT_EQ(WriteViewFile("Zeta.ovi", 0), kViewOk);
    CSaveOrDisplayAViewDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Zeta"}));

    struct Case {
        const char* what;
        const char* name;
        std::vector<MessageAnswer> answers;
        const char* message;    // first message shown, "" none
        bool fieldEmptied;
    };
    const Case cases[] = {
        {"blank", "   ", {}, "Name cannot be blank.  Enter a name for this view.", false},
        {"parent folder", "../x", {}, "A view name cannot", false},
        {"sub folder", "a/b", {}, "A view name cannot", false},
        {"new view", "alpha", {}, "", true},
        {"existing, No", "ALPHA", {kAnswerNo}, "ALPHA already exists.  Overwrite?", false},
        {"existing, Yes", "Alpha", {kAnswerYes}, "Alpha already exists.  Overwrite?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageScript();
        for (MessageAnswer a : c.answers)
            QueueMessageAnswer(a);
        dialog.nameField()->setText(QString::fromLatin1(c.name));
        dialog.OnSave();
        if (*c.message == '\0') {
            EXPECT_TRUE(MessagesShown().empty());
        } else {
            ASSERT_FALSE(MessagesShown().empty());
            EXPECT_EQ(MessagesShown()[0].rfind(c.message, 0), 0u) << MessagesShown()[0];
        }
        EXPECT_EQ(dialog.nameField()->text().isEmpty(), c.fieldEmptied);
    }
    // One file and one line for "alpha", however it was typed; nothing outside.
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"alpha", "Zeta"}));
    EXPECT_TRUE(QFile::exists(QStringLiteral("alpha.ovi")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("Alpha.ovi")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("../x.ovi")));
    EXPECT_EQ(dialog.result(), 0);   // Save never closes
}

// A name typed in the shown dialog and Save clicked: a name with letters
// Windows-1252 lacks is refused (it would be saved and listed as "??-?",
// and the next such name would replace it); one the code page holds is
// saved under its own letters.
TEST_F(SavedViewsTest, ANameTheCodePageCannotHoldIsRefused)
{
    CSaveOrDisplayAViewDlg dialog;
    dialog.OnInitDialog();
    ASSERT_TRUE(ShowTopLevel(&dialog));
    QWidget* save = dialog.findChild<QPushButton*>(QStringLiteral("1296"));
    ASSERT_NE(save, nullptr);
    const struct {
        const char* typed;   // UTF-8
        const char* message;   // "" saved
        const char* file;      // the view file, UTF-8, "" none
    } cases[] = {
        {"\u8996\u56f3-\u0142", "The view name\n?\?-?\nholds letters that the view list cannot store "
                                 "(Windows-1252 text only).\nPlease choose a name that has none.", ""},
        {"\u56f3\u8996-\u0141", "The view name\n?\?-?\nholds letters", ""},
        {"Caf\u00e9 \u0152", "", "Caf\u00e9 \u0152.ovi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClearMessageScript();
        // Set as an input method commits it: the test keys carry Latin-1 only.
        dialog.nameField()->setText(QString::fromUtf8(c.typed));
        ClickAsUser(save);
        if (*c.message == '\0') {
            EXPECT_TRUE(MessagesShown().empty());
            EXPECT_TRUE(QFile::exists(QString::fromUtf8(c.file)));
        } else {
            ASSERT_EQ(MessagesShown().size(), 1u) << "no question of overwriting";
            EXPECT_EQ(MessagesShown()[0].rfind(c.message, 0), 0u) << MessagesShown()[0];
            EXPECT_EQ(dialog.nameField()->selectedText(), QString::fromUtf8(c.typed)) << "the name is selected";
        }
    }
    const QStringList views = QDir::current().entryList({QStringLiteral("*.ovi")});
    EXPECT_EQ(views, QStringList{QString::fromUtf8("Caf\u00e9 \u0152.ovi")});
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Caf\u00e9 \u0152"}));
}

TEST_F(SavedViewsTest, AFailedOverwriteKeepsTheOldView)
{
    ViewParams.fieldSize = 7200.0f;
    ASSERT_EQ(WriteViewFile("Beta.ovi", 0), kViewOk);
    const QByteArray before = Contents("Beta.ovi");
    ViewParams.fieldSize = 3600.0f;
    g_atomicFileFaults.failCommitOf = "Beta.ovi";
    CSaveOrDisplayAViewDlg dialog;
    dialog.OnInitDialog();
    dialog.nameField()->setText(QStringLiteral("Beta"));
    QueueMessageAnswer(kAnswerYes);
    dialog.OnSave();
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[1], "Error writing initialization file.\nPossibly insufficient disk space.");
    EXPECT_EQ(Contents("Beta.ovi"), before);
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Beta"}));
}

TEST_F(SavedViewsTest, DeleteRefusesProtectedViews)
{
    for (const char* f : {"Default.ovi", "Chart 2 of 4.ovi", "chart 12 of 4.ovi", "defaults.ovi"})
        ASSERT_EQ(WriteViewFile(f, 0), kViewOk);
    CSaveOrDisplayAViewDlg dialog;
    dialog.OnInitDialog();
    struct Case {
        const char* name;
        bool deleted;
    };
    const Case cases[] = {{"Default", false}, {"Chart 2 of 4", false}, {"chart 12 of 4", true}, {"defaults", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMessageScript();
        QueueMessageAnswer(kAnswerYes);
        Select(dialog, c.name);
        dialog.OnDelete();
        const std::string file = std::string(c.name) + ".ovi";
        EXPECT_EQ(QFile::exists(QString::fromLatin1(file.c_str())), !c.deleted);
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], c.deleted ? "Delete " + std::string(c.name) + "?" : "This view cannot be deleted.");
    }
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Chart 2 of 4", "Default"}));
}

TEST_F(SavedViewsTest, CloseSavesTheTypedNameAndDisplayLoadsAView)
{
    ViewParams.fieldSize = 5400.0f;
    CSaveOrDisplayAViewDlg first;
    first.OnInitDialog();
    // A blank name is refused by Close as by Save: the dialog stays open.
    first.nameField()->setText(QStringLiteral("  "));
    first.OnClose();
    EXPECT_EQ(first.result(), 0);
    first.nameField()->setText(QStringLiteral("Gamma"));
    first.OnClose();
    EXPECT_EQ(first.result(), kDialogOk);
    ASSERT_TRUE(QFile::exists(QStringLiteral("Gamma.ovi")));

    // Close with an existing name answered No stays open and writes nothing.
    const QByteArray before = Contents("Gamma.ovi");
    ViewParams.fieldSize = 900.0f;
    CSaveOrDisplayAViewDlg second;
    second.OnInitDialog();
    second.nameField()->setText(QStringLiteral("Gamma"));
    QueueMessageAnswer(kAnswerNo);
    second.OnClose();
    EXPECT_EQ(second.result(), 0);
    EXPECT_EQ(Contents("Gamma.ovi"), before);

    // Display brings the saved field back and closes with OK.
    Select(second, "Gamma");
    second.OnDisplay();
    EXPECT_EQ(second.viewDisplayed, 1);
    EXPECT_EQ(second.result(), kDialogOk);
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 5400.0f);
}

} // namespace
