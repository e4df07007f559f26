/*
 * Checks which typed values the re-dating dialog refuses, with which message, and which it lets
 * through, then that Reference Time only reports a message while the chart follows the computer
 * clock.
 */
#include "solarsys/track_redate_dialogs.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "ui/ui_helpers.h"

namespace {

void SetText(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

}  // namespace

TEST(TrackRedateDialogTest, Validation)
{
    ResetGlobalsForTest();
    const int32_t given[5] = {2024, 3, 1, 6, 0};
    const struct {
        int32_t control;
        const char* text;
        const char* message;   // nullptr: accepted (the dialog's rules: year, hour and minute unranged)
    } rows[] = {
        {3502, "13", "Month is out of range."},
        {3503, "", "Invalid value for Starting Day."},
        {3503, "32", "Starting Day is out of range."},
        {3501, "x", "Invalid value for year."},
        {3505, "5m", "Invalid value for Starting Minute."},
        {3504, "25", nullptr},
        {3504, "", nullptr},
    };
    // Each row gets a new dialog filled with the valid start 2024-03-01 06:00 UT and changes one
    // field, so the outcome depends on that field alone.
    for (const auto& row : rows) {
        ClearMessageScript();
        CSetNewStartingDateTimeDlg d;
        d.OnInitDialog(given, 1);
        SetText(d, row.control, row.text);
        const int32_t result = d.OnOK();
        // Hour 25 passes because this dialog reads without range checks, and a blank hour counts
        // as 0. The year and the UT choice show that the other inputs were still taken over.
        if (row.message == nullptr) {
            EXPECT_EQ(result, kDialogOk) << row.text;
            EXPECT_EQ(d.useUt, 1);
            EXPECT_EQ(d.start[0], 2024);
        } else {
            EXPECT_EQ(result, 0) << row.text;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
        }
    }
    ClearMessageScript();
    // Puts the chart on the computer clock, which leaves no static time to copy from.
    ViewParams.usePcClock = 1;
    CSetNewStartingDateTimeDlg d;
    d.OnInitDialog(given, 0);
    d.OnReferenceTime();
    EXPECT_EQ(MessagesShown(),
              std::vector<std::string>{"Static Time mode is not currently set.\nGo to 'Options | Set Date / Time'."});
}
