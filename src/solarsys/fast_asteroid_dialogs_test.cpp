/*
 * Drives the search dialog without a user, once directly and once through the menu command. The
 * first test puts one bad value at a time into a fresh dialog and expects a refusal, one message
 * and an unchanged search block. The second queues steps that stand in for the user in each modal
 * dialog, then checks which messages and dialogs appeared. Both begin by resetting the globals,
 * since the dialog takes its defaults only when the stored block is all zero.
 */
#include "solarsys/fast_asteroid_dialogs.h"

#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "solarsys/fast_asteroids.h"
#include "solarsys/solar_messages.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

// The id must belong to a line edit: the cast result is used without a null test.
void SetText(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

}  // namespace

TEST(FastAsteroidDialogsTest, FindChecksItsFieldsAndStoresNothingRefused)
{
    ResetGlobalsForTest();
    const struct {
        int32_t control;
        const char* text;
        const char* message;
    } rows[] = {
        {3502, "2101", "Year is out of range (1900 to 2100)."},
        {3504, "32", "Starting Day is out of range."},
        {3505, "24", "Time hours is out of range.\nValid range is 0 to 23."},
        {3509, "0", "Invalid value for interval minute."},   // the speed divides by it
        {3509, "", "Invalid value for interval minute."},
        {3510, "x", "Invalid value for Magnitude Faint Limit."},
        {3512, "", "Invalid value for Minimum Altitude."},
    };
    for (const auto& row : rows) {
        ClearMessageScript();
        // A new dialog for each row restores good values in the other fields, so the message can
        // come only from the field under test.
        CFastestOrBrightestAsteroidsDlg d;
        d.OnInitDialog();
        // Taken after OnInitDialog, which may itself fill an empty block with defaults.
        const std::vector<int32_t> before(GlobalParams.asteroidSearch, GlobalParams.asteroidSearch + 12);
        SetText(d, row.control, row.text);
        EXPECT_EQ(d.OnFind(), 0) << row.text;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
        EXPECT_EQ(std::vector<int32_t>(GlobalParams.asteroidSearch, GlobalParams.asteroidSearch + 12), before);
    }
}

TEST(FastAsteroidDialogsTest, CommandSearchesThenShowsTheList)
{
    ResetGlobalsForTest();
    ClearMessageScript();
    ClearDialogScript();
    g_solarSysHooks.showMessage = [](const char*) {};
    // With no stored list, Redisplay has to fail.
    std::filesystem::remove(kFastAsteroidFileName);
    CommandRegistry registry;
    ConnectFastAsteroidDialogs(registry, nullptr);
    // The step ends with 0, not the searched result, so the command stops without opening a list.
    QueueDialogStep([](QDialog& d) { return static_cast<CFastestOrBrightestAsteroidsDlg&>(d).OnRedisplay(); });
    ASSERT_TRUE(registry.Dispatch(kCmdFindFastestOrBrightest));
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The asteroid list has not been computed yet."});

    // No element file: the search finds nothing, yet the (empty) list is shown and kept.
    ClearDialogScript();
    QueueDialogStep([](QDialog& d) {
        // Clears the update box, so that Find does not go on to compute the positions file.
        SetControlChecked(&d, 3513, false);
        return static_cast<CFastestOrBrightestAsteroidsDlg&>(d).OnFind();
    });
    QueueDialogStep([](QDialog& d) { return static_cast<CListOfFastestAsteroidsDlg&>(d).OnClose(); });
    ASSERT_TRUE(registry.Dispatch(kCmdFindFastestOrBrightest));
    // The second title says Fastest because the default mode is 1.
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Fastest or Brightest Asteroids", "List of Fastest Asteroids"}));
    EXPECT_EQ(GlobalParams.asteroidSearch[8], 30) << "the default interval";
    std::filesystem::remove(kFastAsteroidFileName);
}
