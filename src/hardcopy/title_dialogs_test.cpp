// The title prompts show the titles that print and store them on OK only.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstring>
#include <string>

#include "hardcopy/title_dialogs.h"
#include "testsupport/globals_reset.h"

namespace {

TEST(TitleDialogs, OkStoresCancelKeeps)
{
    const std::string longLine(120, 'x');
    struct Row {
        const char* what;
        const char* typed;
        bool ok;
        const char* stored;   // line 0 afterwards
    } rows[] = {
        {"OK stores", "Orion and Monoceros", true, "Orion and Monoceros"},
        {"blanks become empty", "    ", true, ""},
        {"Cancel keeps", "Something else", false, "Kept"},
        {"cut at 99 characters", longLine.c_str(), true, nullptr},
    };
    for (const Row& r : rows) {
        ResetGlobalsForTest();
        std::strcpy(g_quadChartTitles[0], "Kept");
        CQuadChartTitlesDlg dialog;
        EXPECT_EQ(dialog.edit[0]->text(), QStringLiteral("Kept")) << r.what;   // shows what prints
        dialog.edit[0]->setMaxLength(200);
        dialog.edit[0]->setText(QString::fromLatin1(r.typed));
        if (r.ok)
            (void)dialog.OnOK();
        else
            (void)dialog.OnCancel();
        if (r.stored != nullptr)
            EXPECT_STREQ(g_quadChartTitles[0], r.stored) << r.what;
        else
            EXPECT_EQ(std::strlen(g_quadChartTitles[0]), 99u) << r.what;
    }
}

TEST(TitleDialogs, EachPromptEditsItsOwnTitles)
{
    ResetGlobalsForTest();
    CChartTitlesDlg doublePrompt;
    doublePrompt.edit[2]->setText(QStringLiteral("Chart two"));
    (void)doublePrompt.OnOK();
    EXPECT_STREQ(g_doubleChartTitles[2], "Chart two");
    CPrintTitlesDlg insetPrompt(g_doubleChartTitles);
    EXPECT_EQ(insetPrompt.edit[2]->text(), QStringLiteral("Chart two"));
    CPrintTitlesDlg fullPrompt;
    fullPrompt.edit[0]->setText(QStringLiteral("Full page"));
    (void)fullPrompt.OnOK();
    EXPECT_STREQ(g_fullPageTitles[0], "Full page");
    EXPECT_STREQ(g_doubleChartTitles[0], "");
}

}  // namespace
