// Default colours of the colour sets: chart (symbol, line, star and
// background) colours and text colours.
#include <cstddef>
#include <initializer_list>

#include "platform/ui_metrics.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// One element's defaults: screen normal (set 3), chart mode (set 4), printer
// and clipboard (sets 1 and 2).
struct DefaultColourRow {
    int first;
    int last;
    Rgb normal;
    Rgb chart;
    Rgb hardcopy;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kSilver{192, 192, 192};
constexpr Rgb kOlive{128, 128, 0};
constexpr Rgb kDarkOlive{192, 192, 0};
constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kGreen{0, 192, 0};
constexpr Rgb kDarkRed{192, 0, 0};
constexpr Rgb kNavy{0, 0, 192};

constexpr DefaultColourRow kChartColours[] = {
    {0, 3, kBlue, kBlue, kBlue},
    {4, 4, kGrey, kGrey, kGrey},
    {5, 5, kOlive, kOlive, kOlive},
    {6, 6, kRed, kNavy, kNavy},
    {7, 7, kBlue, kBlue, kBlue},
    {8, 9, kRed, kRed, kRed},
    {10, 10, kDarkRed, kDarkRed, kDarkRed},
    {11, 11, kYellow, kTeal, kTeal},
    {12, 12, kYellow, kDarkOlive, kDarkOlive},
    {13, 13, kYellow, kGreen, kGreen},
    {14, 14, kYellow, kDarkOlive, kDarkOlive},
    {15, 15, kYellow, kBlue, kBlue},
    {16, 18, kYellow, kDarkOlive, kDarkOlive},
    {19, 21, kSilver, kGrey, kGrey},
    {22, 22, kRed, kRed, kRed},
    {23, 23, kBlue, kBlue, kBlue},
    {24, 24, kWhite, kBlack, kBlack},
    {25, 25, kRed, kRed, kRed},
    {26, 26, kWhite, kBlack, kBlack},
    {27, 28, kYellow, kGreen, kGreen},
    {29, 29, {0, 236, 0}, kGreen, kGreen},
    {30, 30, kCyan, kTeal, kTeal},
    {31, 31, kRed, kDarkRed, kDarkRed},
    {32, 32, kYellow, kDarkOlive, kDarkOlive},
    {33, 33, kWhite, kDarkOlive, kDarkOlive},
    {34, 34, kRed, kDarkRed, kDarkRed},
    {35, 35, kWhite, kDarkOlive, kDarkOlive},
    {36, 36, kRed, kDarkRed, kDarkRed},
    {37, 37, kCyan, kTeal, kTeal},
    {38, 38, kYellow, kDarkOlive, kDarkOlive},
    {39, 39, kBlue, kBlue, kBlue},
    {40, 40, kGreen, kGreen, kGreen},
    {41, 41, kDarkOlive, {0, 255, 128}, {0, 255, 128}},
    {42, 74, kYellow, kTeal, kTeal},
    {75, 75, kCyan, kTeal, kTeal},
    {76, 76, kRed, kDarkRed, kDarkRed},
    {77, 77, kCyan, kTeal, kTeal},
    {78, 78, kGreen, kGreen, kGreen},
    {79, 79, {0, 128, 255}, {0, 128, 255}, {0, 128, 255}},
    {80, 80, kYellow, kTeal, kTeal},
    {81, 82, kRed, kDarkRed, kDarkRed},
    {83, 84, kSilver, kGrey, kGrey},
    {85, 85, kBlue, kBlue, kBlue},
    {86, 86, kDarkRed, kDarkRed, kDarkRed},
    // star colour classes 1-14: blue through white and yellow to red on the
    // screen, black in chart mode and on paper
    {101, 101, {0, 0, 255}, kBlack, kBlack},
    {102, 102, {100, 127, 255}, kBlack, kBlack},
    {103, 103, {127, 192, 255}, kBlack, kBlack},
    {104, 104, {192, 227, 255}, kBlack, kBlack},
    {105, 105, {227, 235, 255}, kBlack, kBlack},
    {106, 106, {255, 255, 255}, kBlack, kBlack},
    {107, 107, {255, 255, 223}, kBlack, kBlack},
    {108, 108, {255, 255, 191}, kBlack, kBlack},
    {109, 109, {255, 255, 159}, kBlack, kBlack},
    {110, 110, {255, 255, 0}, kBlack, kBlack},
    {111, 111, {255, 191, 96}, kBlack, kBlack},
    {112, 112, {255, 127, 63}, kBlack, kBlack},
    {113, 113, {244, 102, 40}, kBlack, kBlack},
    {114, 114, {255, 0, 0}, kBlack, kBlack},
    {195, 196, kBlack, kWhite, kWhite},
    {197, 197, kSilver, kGrey, kGrey},
    {198, 198, kWhite, kBlack, kBlack},
};

constexpr Rgb kHardcopyTeal{0, 128, 64};

// Text colours 130-147 (element 145 of the screen sets is UiColours.lightGrey
// at the time of the call and is set apart).
constexpr DefaultColourRow kTextColours[] = {
    {130, 130, kYellow, kBlue, kBlue},
    {131, 134, kYellow, kGreen, kGreen},
    {135, 135, kYellow, kBlue, kBlue},
    {136, 136, kGreen, kGreen, kGreen},
    {137, 137, kYellow, kBlue, kBlue},
    {138, 140, kCyan, kTeal, kHardcopyTeal},
    {141, 141, kRed, kRed, {128, 0, 0}},
    {142, 142, kYellow, kNavy, kNavy},
    {143, 143, kCyan, kTeal, kHardcopyTeal},
    {144, 144, kBlack, kBlack, kBlack},
    {145, 145, kSilver, kSilver, kWhite},
    {146, 147, kBlack, kBlack, kBlack},
};

COLORREF ToColour(Rgb c) { return PaletteRgb(c.r, c.g, c.b); }

template <std::size_t N>
void ApplyRows(const DefaultColourRow (&rows)[N], int set)
{
    ColourSet& colours = StyleSet.colours[set];
    for (const DefaultColourRow& row : rows) {
        const Rgb c = set == kStyleSetNormal ? row.normal : (set == kStyleSetChartMode ? row.chart : row.hardcopy);
        for (int e = row.first; e <= row.last; ++e)
            colours[e] = ToColour(c);
    }
}

void ChartColoursOfSet(int set)
{
    if (set == kStyleSetNight) {
        ColourSet& night = StyleSet.colours[kStyleSetNight];
        for (COLORREF& c : night.element)
            c = GlobalParams.nightVisionColour;
        night[kColourFlagged] = GlobalParams.nightSysColour;
        night[kColourSymbolOutline] = kPaletteBlack;
        night[kColourChartBackground] = kPaletteBlack;
        return;
    }
    ApplyRows(kChartColours, set);
}

void TextColoursOfSet(int set)
{
    ColourSet& colours = StyleSet.colours[set];
    if (set == kStyleSetNight) {
        for (int e = kColourTextFirst; e <= kColourTextLast; ++e)
            colours[e] = GlobalParams.nightVisionColour;
        colours[kColourDataBoxBackground] = kPaletteBlack;
        return;
    }
    ApplyRows(kTextColours, set);
    if (set == kStyleSetNormal || set == kStyleSetChartMode)
        colours[kColourDataBoxBackground] = UiColours.lightGrey;
    else
        colours[kColourHardcopyExtra] = kPaletteBlack;
}

// Runs fn for set 1-5, or for 3, 1, 2, 4, 5 when set is kAllStyleSets.
template <typename Fn>
void ForSets(int set, Fn fn)
{
    if (set == kAllStyleSets) {
        for (int s : {kStyleSetNormal, kStyleSetPrinter, kStyleSetClipboard, kStyleSetChartMode, kStyleSetNight})
            fn(s);
    } else if (set >= kStyleSetPrinter && set <= kStyleSetNight) {
        fn(set);
    }
}

}  // namespace

void SetDefaultSymbolColours(int set)
{
    ForSets(set, ChartColoursOfSet);
}

void SetDefaultTextColours(int set)
{
    ForSets(set, TextColoursOfSet);
}
