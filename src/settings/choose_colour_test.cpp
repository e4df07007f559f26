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

}  // namespace
