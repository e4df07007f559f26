// The colour chooser of the colour buttons, answered by the dialog script.
#include "settings/choose_colour.h"

#include <QColorDialog>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "platform/byte_io.h"
#include "platform/modal_dialogs.h"
#include "settings/custom_colours.h"

namespace {

TEST(ChooseColour, OkStoresTheColourAndWritesTheCustomColours)
{
    std::remove("custcolors.dat");
    ClearDialogScript();
    QueueDialogStep([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 20, 30));
        return static_cast<int32_t>(kDialogOk);
    });
    COLORREF c = 0x02FFFFFFu;
    EXPECT_EQ(ChooseColour(&c), 1);
    EXPECT_EQ(c, 0x021E140Au) << "palette flag kept, 0x00BBGGRR";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("custcolors.dat", &bytes));
    EXPECT_EQ(bytes.size(), 64u) << "created with the 16 custom colours";

    std::remove("custcolors.dat");
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    EXPECT_EQ(ChooseColour(&c), 0);
    EXPECT_EQ(c, 0x021E140Au) << "Cancel changes nothing";
    std::FILE* f = std::fopen("custcolors.dat", "rb");
    EXPECT_EQ(f, nullptr) << "and writes nothing";
    if (f != nullptr)
        std::fclose(f);
    ClearDialogScript();
}

// The one chooser serves both kinds of colour button; they differ only in the
// flag byte the chosen colour gets.
TEST(ChooseColour, TheFlagByteFollowsTheCaller)
{
    struct Case {
        const char* name;
        int (*choose)(COLORREF*);
        COLORREF starting;
        COLORREF chosen;
    };
    const Case cases[] = {
        {"colour buttons: palette flag set", [](COLORREF* c) { return ChooseColour(c); }, 0x00FFFFFFu, 0x021E140Au},
        {"settings dialogs: flag kept (none)", [](COLORREF* c) { return ChooseColour(nullptr, c); }, 0x00FFFFFFu,
         0x001E140Au},
        {"settings dialogs: flag kept (palette)", [](COLORREF* c) { return ChooseColour(nullptr, c); },
         0x02FFFFFFu, 0x021E140Au},
    };
    for (const Case& k : cases) {
        std::remove("custcolors.dat");
        ClearDialogScript();
        QueueDialogStep([](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 20, 30));
            return static_cast<int32_t>(kDialogOk);
        });
        COLORREF c = k.starting;
        EXPECT_EQ(k.choose(&c), 1) << k.name;
        EXPECT_EQ(c, k.chosen) << k.name;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile("custcolors.dat", &bytes)) << k.name;
        ASSERT_EQ(bytes.size(), 64u) << k.name;
        EXPECT_EQ(bytes[3], 0x02u) << k.name << ": custom colours always carry the palette flag";
    }
    std::remove("custcolors.dat");
    ClearDialogScript();
}

}  // namespace
