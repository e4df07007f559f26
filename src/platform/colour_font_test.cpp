// Colour values and font records at the Qt boundary.
#include "platform/colour_font.h"

#include <QFontInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ColourFontTest, ColourValuesIgnoreThePaletteFlag)
{
    EXPECT_EQ(ColourToQColor(0x020000FFu), QColor(255, 0, 0));
    EXPECT_EQ(ColourToQColor(0x00FF8000u), QColor(0, 128, 255));
    EXPECT_EQ(ColourToPixel(PaletteRgb(1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(PixelToColour(0xFF010203u), 0x00030201u);
}

// The faces the settings files name, and the families the program ships.
struct FaceCase {
    const char* face;
    const char* family;
};
constexpr FaceCase kFaces[] = {
    {"Arial", "Liberation Sans"},         {"arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},     {"Symbol", "DejaVu Serif"},
    {" ", "Liberation Sans"},             {"DejaVu Sans Mono", "DejaVu Sans Mono"},
};

TEST(ColourFontTest, FacesMapToInstalledFamilies)
{
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(FamilyForFace(c.face), QString(c.family));
    }
}

TEST(ColourFontTest, FontRecordFields)
{
    LogFont record = MakeLogFont("Arial", -13, 700);
    record.lfItalic = 1;
    record.lfUnderline = 1;
    const QFont font = FontFromLogFont(record);
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(QFontInfo(font).family(), QString("Liberation Sans"));
}

TEST(ColourFontTest, PositiveHeightIsTheCellHeight)
{
    const QFont cell = FontFromLogFont(MakeLogFont("Arial", 20, 400));
    const QFont em = FontFromLogFont(MakeLogFont("Arial", -20, 400));
    EXPECT_LT(cell.pixelSize(), em.pixelSize());
    EXPECT_GE(cell.pixelSize(), 15);
}

TEST(ColourFontTest, DamagedSizesAreHeldToTheCap)
{
    // Records as damaged files give them: the width's percentage of the
    // average character width overflowed above 21,474,836.
    struct Row {
        int32_t height, width;
        int expectedPixels;   // source: the em height, held to kMaxFontPixels
    } rows[] = {
        {-13, 21474837, 13},
        {-13, std::numeric_limits<int32_t>::max(), 13},
        {std::numeric_limits<int32_t>::min(), 0, kMaxFontPixels},
    };
    const int widest = FontFromLogFont(MakeLogFont("Arial", -13, 400)).stretch();
    for (const Row& row : rows) {
        LogFont record = MakeLogFont("Arial", row.height, 400);
        record.lfWidth = row.width;
        const QFont font = FontFromLogFont(record);
        EXPECT_EQ(font.pixelSize(), row.expectedPixels) << row.width;
        if (row.width > 0) {
            EXPECT_GT(font.stretch(), widest) << "a huge width stays wide, never wraps round";
        }
    }
}

TEST(ColourFontTest, UnterminatedFaceNameIsCutAtItsField)
{
    LogFont record{};
    record.lfHeight = -12;
    std::memset(record.lfFaceName, 'A', sizeof record.lfFaceName);
    const QFont font = FontFromLogFont(record);
    EXPECT_EQ(font.family().size(), 31);
}

TEST(ColourFontTest, SymbolFaceLettersAreGreek)
{
    EXPECT_EQ(SymbolFaceText("abgdeqlmpsw"), QString::fromUtf8("αβγδεθλμπσω"));
    EXPECT_EQ(SymbolFaceText("ABGDW"), QString::fromUtf8("ΑΒΓΔΩ"));
    EXPECT_EQ(SymbolFaceText("a1 2"), QString::fromUtf8("α1 2"));
}

}  // namespace
