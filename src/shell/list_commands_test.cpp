// The list commands: which open the Object List, in which mode, and when
// they open nothing.
#include "shell/list_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>

#include "deepsky/double_list.h"
#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_model.h"
#include "deepsky/object_list_options.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "shell/command_registry.h"
#include "shell/document_commands.h"
#include "shell/shell_hooks.h"
#include "testsupport/globals_reset.h"

namespace {

class ListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        ConnectListCommands(registry_, nullptr);
    }
    void TearDown() override
    {
        if (g_objectListDlg != nullptr)
            g_objectListDlg->OnCancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DestroyDummyOwnerWin();
        ClearDialogScript();
    }
    CommandRegistry registry_;
};

TEST_F(ListCommandsTest, CommandsOpenTheirModes)
{
    struct Row {
        int32_t command;
        int32_t mode;
        const char* caption;
    };
    const Row rows[] = {
        {32798, kListPlottedDsos, "DSO List:  0 objects"},
        {32787, kListVariableStars, "Variable List:  0 objects"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(registry_.Dispatch(row.command)) << row.command;
        ASSERT_NE(g_objectListDlg, nullptr) << row.command;
        EXPECT_EQ(g_objectListDlg->listMode(), row.mode);
        EXPECT_EQ(g_objectListDlg->windowTitle().toStdString(), row.caption);
    }
}

TEST_F(ListCommandsTest, ListDoublesOpensOnlyAfterOk)
{
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    ASSERT_TRUE(registry_.Dispatch(32912));
    EXPECT_EQ(g_objectListDlg, nullptr);

    QueueDialogStep([](QDialog& d) {
        static_cast<CDoubleStarListFilterDlg&>(d).OnOK();
        return d.result();
    });
    ASSERT_TRUE(registry_.Dispatch(32912));
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->listMode(), kListDoubleStars);
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Double Star List Filter", "Double Star List Filter"}));
}

TEST_F(ListCommandsTest, ObservingListNeedsAReadableFile)
{
    // No file named and none chosen: nothing opens.
    ASSERT_TRUE(registry_.Dispatch(33190));
    EXPECT_EQ(g_objectListDlg, nullptr);

    std::FILE* f = std::fopen("a.obs", "wb");
    std::fputs(" NGC 7000\r\n", f);
    std::fclose(f);
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "a.obs");
    ASSERT_TRUE(registry_.Dispatch(33190));
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->lines(), (std::vector<std::string>{" NGC 7000"}));

    // The chart's observing-list switch reaches the open list's box.
    g_shellHooks.setObjectListObservingMode(1);
    EXPECT_TRUE(g_objectListDlg->plotBox()->isChecked());
}

TEST_F(ListCommandsTest, ObservingListOptionsStoreBothBoxes)
{
    QueueDialogStep([](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("3500"))->setChecked(true);
        d.findChild<QCheckBox*>(QStringLiteral("3501"))->setChecked(true);
        static_cast<CObservingListOptionsDlg&>(d).OnOK();
        return d.result();
    });
    ASSERT_TRUE(registry_.Dispatch(33189));
    EXPECT_EQ(GlobalParams.obsListOption, 1);
    EXPECT_EQ(GlobalParams.dsoUtilOption3501, 1);
}

}  // namespace
