#include "shell/shell_dialogs.h"

#include <gtest/gtest.h>

#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "testsupport/globals_reset.h"

namespace {

class ShellDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(ShellDialogsTest, ExitSaveDecision)
{
    struct Row {
        int32_t mode;
        bool withPrompt;
        ExitDecision expected;   // source: the exit-save modes
    };
    const Row rows[] = {
        {0, false, kExitAskDialog}, {0, true, kExitAskDialog},   {1, false, kExitSaveFull},
        {1, true, kExitAskDialog},  {2, false, kExitSavePartial}, {2, true, kExitAskDialog},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecideExitSave(row.mode, row.withPrompt), row.expected) << row.mode << " " << row.withPrompt;
}

TEST_F(ShellDialogsTest, EveryWayOutOfTheExitDialogStoresTheMode)
{
    struct Row {
        int32_t (CExitOrvantisDlg::*handler)();
        int32_t result;
    };
    const Row rows[] = {{&CExitOrvantisDlg::OnOK, kDialogOk},
                        {&CExitOrvantisDlg::OnNo, kDialogNo},
                        {&CExitOrvantisDlg::OnCancel, kDialogCancel}};
    for (const Row& row : rows) {
        GlobalParams.exitSaveMode = 1;
        CExitOrvantisDlg dialog;
        dialog.OnInitDialog();
        dialog.SelectMode(2);
        EXPECT_EQ((dialog.*row.handler)(), row.result);
        EXPECT_EQ(GlobalParams.exitSaveMode, 2);
    }
}

TEST_F(ShellDialogsTest, ToolbarsDialogStoresItsBoxesOnOkOnly)
{
    CToolbarsDlg dialog;
    dialog.OnInitDialog();
    dialog.SetChecked(3, false);
    EXPECT_EQ(dialog.OnCancel(), kDialogCancel);
    EXPECT_EQ(GlobalParams.toolbarShown[3], 1);
    dialog.OnInitDialog();
    dialog.SetChecked(3, false);
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(GlobalParams.toolbarShown[3], 0);
    EXPECT_EQ(GlobalParams.toolbarShown[2], 1);
}

} // namespace
