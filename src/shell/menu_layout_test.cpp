// The menu bar as the user meets it: every menu path a message names leads
// to an item of the built menu bar, every item has a mnemonic of its own in
// its menu, and no top-level mnemonic is taken by a default Alt hot key.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "ui/command_registry.h"
#include "shell/help_contents.h"
#include "shell/hot_keys.h"
#include "shell/main_frame.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

uint32_t g_ticks = 0;
uint32_t FastTicks() { return g_ticks += 97; }

class MenuLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        for (const char* f : {"global.ovp", "default.ovi", "default.hotkeys"})
            std::remove(f);
        SetProfileFileForTest("profile-menus.ini");
        SetTickSourceForTest(&FastTicks);
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        ClearDialogScript();
    }
    void TearDown() override
    {
        frame.reset();
        SetTickSourceForTest(nullptr);
        SetProfileFileForTest("");
        g_initHooks = InitHooksRecord{};
        g_shellHooks = ShellHooksRecord{};
    }
    std::unique_ptr<CMainFrame> frame;
};

// A menu text as a message names it: no mnemonic marks, no trailing dots.
QString Plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

// The mnemonic letter of a menu text (lower case), or 0.
QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// Every menu path quoted in a string literal of the program's sources
// ('A | B | C' or \"A | B\"), adjacent literals joined first.
std::map<std::string, std::string> MessageMenuPaths()
{
    std::map<std::string, std::string> paths;   // path -> file that names it
    const QRegularExpression joins(QStringLiteral("\"\\s*\\n\\s*\""));
    const QRegularExpression quoted(
        QStringLiteral("'([A-Za-z][^'\"\\n|]* \\| [^'\"\\n]+)'|\\\\\"([A-Za-z][^\"\\\\\\n|]* \\| [^\"\\\\\\n]+)\\\\\""));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORVANTIS_SOURCE_ROOT)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".cpp" || name.find("_test.cpp") != std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        QString text = QString::fromLatin1(std::string(std::istreambuf_iterator<char>(in), {}));
        text.replace(joins, QString());
        auto it = quoted.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            const QString path = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            paths[path.toStdString()] = name;
        }
    }
    return paths;
}

TEST_F(MenuLayoutTest, EveryMenuPathAMessageNamesIsAnItemOfTheMenuBar)
{
    const auto paths = MessageMenuPaths();
    // The ones known when this test was written must be among them.
    for (const char* known : {"Database | Observing List | Select Existing List", "File | Configure Context Menu",
                              "SolarSys | Compute All Asteroid Positions", "Options | Set Date / Time"})
        EXPECT_EQ(paths.count(known), 1u) << known;
    for (const auto& [path, file] : paths) {
        const QStringList steps = QString::fromStdString(path).split(QStringLiteral(" | "));
        QList<QAction*> level = frame->menuBar()->actions();
        QAction* found = nullptr;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            found = nullptr;
            for (QAction* action : level)
                if (!action->isSeparator() && Plain(action->text()) == steps[i])
                    found = action;
            if (found == nullptr)
                break;
            const bool last = i + 1 == steps.size();
            if (!last) {
                if (found->menu() == nullptr) {
                    found = nullptr;
                    break;
                }
                level = found->menu()->actions();
            } else if (found->menu() != nullptr) {
                found = nullptr;   // the path must end at a command
            }
        }
        EXPECT_NE(found, nullptr) << "'" << path << "' named in " << file << " is not in the menu bar";
    }
}

// Every item of the menus (submenus too) has an underlined letter, and no
// two items of one menu share it.
void ExpectOwnMnemonics(const QString& where, const QList<QAction*>& actions)
{
    std::map<QChar, QString> seen;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QChar letter = Mnemonic(action->text());
        EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": '" << action->text().toStdString()
                                      << "' has no underlined letter";
        if (!letter.isNull()) {
            const auto [it, inserted] = seen.emplace(letter, action->text());
            EXPECT_TRUE(inserted) << where.toStdString() << ": '" << action->text().toStdString() << "' and '"
                                  << it->second.toStdString() << "' share Alt+" << QString(letter).toStdString();
        }
        if (action->menu() != nullptr)
            ExpectOwnMnemonics(where + QStringLiteral(" | ") + Plain(action->text()), action->menu()->actions());
    }
}

TEST_F(MenuLayoutTest, EveryItemHasItsOwnMnemonicAndNoDefaultAltHotKeyTakesAMenuTitle)
{
    ExpectOwnMnemonics(QStringLiteral("menu bar"), frame->menuBar()->actions());
    for (QAction* top : frame->menuBar()->actions()) {
        const QChar letter = Mnemonic(top->text());
        ASSERT_FALSE(letter.isNull()) << top->text().toStdString();
        const int key = Qt::Key_A + (letter.unicode() - 'a');
        EXPECT_EQ(AcceleratorCommand(key, Qt::AltModifier), 0)
            << "Alt+" << QString(letter).toStdString() << " of " << top->text().toStdString() << " is a hot key";
    }
}

TEST_F(MenuLayoutTest, SecondMenuEntriesSendTheirCommand)
{
    struct Row {
        const char* menu;
        const char* text;
        int32_t command;
    };
    const Row rows[] = {
        {"Overlays", "Edit Tele&scope Data...", 32861},
        {"Options", "&Telescope F.L....", 32861},
        {"View", "&Select Symbols...", 32796},
        {"Options", "&Symbols && Lines...", 32796},
    };
    for (const Row& row : rows) {
        QAction* item = nullptr;
        for (QAction* top : frame->menuBar()->actions())
            if (Plain(top->text()) == QLatin1String(row.menu))
                for (QAction* a : top->menu()->actions())
                    if (a->text() == QLatin1String(row.text))
                        item = a;
        ASSERT_NE(item, nullptr) << row.menu << " | " << row.text;
        int ran = 0;
        g_commandRegistry->Connect(row.command, [&ran] { ++ran; });
        ASSERT_TRUE(item->isEnabled()) << row.text;
        item->trigger();
        EXPECT_EQ(ran, 1) << row.text;
        g_commandRegistry->SetMenuEnabled(row.command, false);
        EXPECT_FALSE(item->isEnabled()) << row.text << " follows the command's greying";
        g_commandRegistry->SetMenuEnabled(row.command, true);
    }
}

}  // namespace

namespace {

// The item of a top-level menu, by its text without mnemonic marks.
QAction* MenuItem(CMainFrame* frame, const char* menu, const char* item)
{
    for (QAction* top : frame->menuBar()->actions())
        if (Plain(top->text()) == QLatin1String(menu))
            for (QAction* action : top->menu()->actions())
                if (Plain(action->text()) == QLatin1String(item))
                    return action;
    return nullptr;
}

// Help | Contents opens the user guide: the menu item works, the page lands
// in the program folder as compiled in, and it goes to the desktop's viewer.
TEST_F(MenuLayoutTest, HelpContentsOpensTheUserGuide)
{
    std::remove(kHelpPageFile);
    ClearDesktopOpenRecord();
    ClearMessageScript();   // the start-up's own questions
    QAction* contents = MenuItem(frame.get(), "Help", "Contents");
    ASSERT_NE(contents, nullptr);
    ASSERT_TRUE(contents->isEnabled()) << "Help | Contents is no longer grey";
    contents->trigger();
    ASSERT_EQ(DesktopOpenRecord().size(), 1u);
    EXPECT_EQ(std::filesystem::path(DesktopOpenRecord()[0]).filename(), kHelpPageFile);
    EXPECT_TRUE(std::filesystem::path(DesktopOpenRecord()[0]).is_absolute());
    std::ifstream in(kHelpPageFile, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, std::string(HelpPageText()));
    EXPECT_NE(written.find("<title>Orvantis help</title>"), std::string::npos);
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    // A stale copy is replaced by the page of this build.
    { std::ofstream(kHelpPageFile, std::ios::binary) << "old page"; }
    contents->trigger();
    std::ifstream again(kHelpPageFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()),
              std::string(HelpPageText()));
    std::remove(kHelpPageFile);
}

// On a desktop with nothing to show a web page, the message says where the
// guide was written, so the user can open it by hand.
TEST_F(MenuLayoutTest, HelpContentsWithoutAViewerSaysWhereTheGuideIs)
{
    std::remove(kHelpPageFile);
    ClearDesktopOpenRecord();
    FailDesktopOpenForTest();
    ClearMessageScript();
    QAction* contents = MenuItem(frame.get(), "Help", "Contents");
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    ASSERT_EQ(MessagesShown().size(), 1u);
    const std::string& text = MessagesShown()[0];
    const std::string folder = std::filesystem::current_path().string();
    EXPECT_NE(text.find("written to the folder\n" + folder + "\nas " + kHelpPageFile), std::string::npos) << text;
    EXPECT_NE(text.find("no web browser or other viewer was found"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(kHelpPageFile)) << "the guide is there to be opened by hand";
    ClearDesktopOpenRecord();
    std::remove(kHelpPageFile);
}

// The four overlay submenus hold their commands in order, Erase All last,
// and each Erase All item takes every placed overlay of its kind away.
TEST_F(MenuLayoutTest, EachOverlaySubmenuErasesAllOfItsKind)
{
    struct Row {
        const char* submenu;
        std::vector<const char*> items;   // texts without marks and dots
        int32_t* count;
    };
    const Row rows[] = {
        {"Eyepiece Field",
         {"Select Eyepiece", "Add New Circle", "Erase All / Add New", "Erase Last Circle", "Erase All Circles"},
         &g_eyepieceCircleCount},
        {"Finder Field",
         {"Select Finder", "Add New Circle", "Erase All / Add New", "Erase Last Circle", "Erase All Circles"},
         &g_finderCircleCount},
        {"Telrad Field", {"Add New", "Erase All / Add New", "Erase Last Telrad", "Erase All Telrads"}, &g_telradCount},
        {"CCD Frame", {"CCD Properties", "Add New", "Erase All / Add New", "Erase Last Frame", "Erase All Frames"},
         &g_ccdFrameCount},
    };
    for (const Row& row : rows) {
        QAction* submenu = MenuItem(frame.get(), "Overlays", row.submenu);
        ASSERT_NE(submenu, nullptr) << row.submenu;
        ASSERT_NE(submenu->menu(), nullptr) << row.submenu;
        std::vector<std::string> shown;
        for (QAction* item : submenu->menu()->actions())
            shown.push_back(Plain(item->text()).toStdString());
        EXPECT_EQ(shown, std::vector<std::string>(row.items.begin(), row.items.end())) << row.submenu;
        QAction* eraseAll = submenu->menu()->actions().back();
        ASSERT_TRUE(eraseAll->isEnabled()) << row.submenu;
        *row.count = 3;
        eraseAll->trigger();
        EXPECT_EQ(*row.count, 0) << row.submenu;
    }
}

// CCD Frame | Add New with ten frames placed: a frame too small to show at
// this field is refused for its size, before the count is looked at.
TEST_F(MenuLayoutTest, CcdAddNewChecksTheSizesBeforeTheCount)
{
    QAction* submenu = MenuItem(frame.get(), "Overlays", "CCD Frame");
    ASSERT_NE(submenu, nullptr);
    ASSERT_NE(submenu->menu(), nullptr);
    QAction* addNew = nullptr;
    for (QAction* item : submenu->menu()->actions())
        if (Plain(item->text()) == QStringLiteral("Add New"))
            addNew = item;
    ASSERT_NE(addNew, nullptr);
    g_ccdFrameCount = 10;
    g_ccdUnits = 2;
    g_ccdValueB = 0.01f;
    g_ccdChipHalfHeight = 0.01f;
    ClearMessageScript();
    addNew->trigger();
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"CCD frame size is too small for this field."});
    EXPECT_EQ(g_ccdFrameCount, 10);
}

// The menu paths the user guide names (<em>Menu | Item</em>) are real items.
TEST_F(MenuLayoutTest, TheUserGuideNamesRealMenuItems)
{
    QString page = QString::fromUtf8(HelpPageText().data(), static_cast<qsizetype>(HelpPageText().size()));
    page = page.simplified();
    const QRegularExpression em(QStringLiteral("<em>([^<]* \\| [^<]*)</em>"));
    int checked = 0;
    auto it = em.globalMatch(page);
    while (it.hasNext()) {
        const QStringList steps = it.next().captured(1).split(QStringLiteral(" | "));
        QList<QAction*> level = frame->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& step : steps) {
            found = nullptr;
            for (QAction* a : level)
                if (!a->isSeparator() && Plain(a->text()) == step)
                    found = a;
            if (found == nullptr)
                break;
            if (found->menu() != nullptr)
                level = found->menu()->actions();
        }
        EXPECT_TRUE(found != nullptr && found->menu() == nullptr) << steps.join(QStringLiteral(" | ")).toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

}  // namespace
