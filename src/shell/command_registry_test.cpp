#include "ui/command_registry.h"

#include <QAction>
#include <QMenuBar>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

#include "shell/main_frame.h"
#include "shell/toolbar_layout.h"
#include "testsupport/globals_reset.h"

namespace {

class CommandRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(CommandRegistryTest, EveryMenuItemAndToolbarButtonHasItsText)
{
    std::set<int32_t> ids;
    for (const MenuDef& menu : MainMenuLayout()) {
        for (int32_t item : menu.items)
            if (item > 0)
                ids.insert(item);
        for (const MenuDef& sub : menu.submenus)
            for (int32_t item : sub.items)
                if (item > 0)
                    ids.insert(item);
    }
    for (const ToolbarDefinition& bar : ToolbarDefinitions())
        for (const ToolbarButtonDef& b : bar.buttons)
            if (b.command != kSeparator)
                ids.insert(b.command);
    for (int32_t id : ids)
        EXPECT_FALSE(CommandTextOf(id).empty()) << id;
    const auto& texts = CommandTexts();
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_LT(texts[i - 1].id, texts[i].id) << "ascending, once each";
}

TEST_F(CommandRegistryTest, CommandsWithoutHandlersAreGreyAndDoNothing)
{
    CommandRegistry registry;
    QMenuBar bar;
    registry.BuildMenuBar(&bar);
    EXPECT_FALSE(registry.IsEnabled(32824));
    EXPECT_FALSE(registry.Dispatch(32824));
    int runs = 0;
    registry.Connect(32824, [&runs] { ++runs; });
    EXPECT_TRUE(registry.IsEnabled(32824));
    registry.Action(32824)->trigger();
    EXPECT_EQ(runs, 1);
    // The program greys and ticks items itself.
    registry.SetMenuEnabled(32824, false);
    EXPECT_FALSE(registry.Dispatch(32824));
    registry.SetChecked(32845, true);
    EXPECT_TRUE(registry.IsChecked(32845));
    registry.SetText(32781, "&Replace Stars");
    EXPECT_EQ(registry.Action(32781)->text(), QStringLiteral("&Replace Stars"));
}

TEST_F(CommandRegistryTest, DsoDataRepairTouchesOnlyTheDamagedPattern)
{
    struct Row {
        unsigned char at0, at1, at2, at3;   // bytes at offsets 1412903-1412906
        unsigned char expected;             // source: the start-up repair rule
    };
    const Row rows[] = {{59, 99, 18, 0, 57}, {59, 7, 18, 1, 59}, {58, 0, 18, 0, 58}, {59, 0, 17, 0, 59}};
    for (const Row& row : rows) {
        std::FILE* f = std::fopen("dsorepair.bin", "wb");
        ASSERT_NE(f, nullptr);
        std::vector<unsigned char> bytes(1412910, 0);
        bytes[1412903] = row.at0;
        bytes[1412904] = row.at1;
        bytes[1412905] = row.at2;
        bytes[1412906] = row.at3;
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        (void)RepairDsoDataByte("dsorepair.bin");
        f = std::fopen("dsorepair.bin", "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        EXPECT_EQ(bytes[1412903], row.expected);
        EXPECT_EQ(bytes[1412904], row.at1) << "the byte between is not examined or written";
    }
    std::remove("dsorepair.bin");
    EXPECT_EQ(RepairDsoDataByte("no-such-file.bin"), 0);
}

} // namespace
