// The default symbol table of every style set.
#include <cassert>

#include "platform/ui_metrics.h"
#include "settings/style_tables.h"

namespace {

// One row of the default table: elements first..last.
struct DefaultSymbolRow {
    int first;
    int last;
    int32_t filledNormal;   // set 3
    int32_t filledOther;    // sets 1, 2, 4, 5
    int32_t shapeNormal;
    int32_t shapeOther;
    float sizeSmall;        // screen sets, g_screenScale below 1.7 (pixels)
    float sizeLarge;        // screen sets otherwise
    uint32_t allowedShapes;
};

// Shape masks: bit k set lets shape k be chosen.
constexpr uint32_t kMaskGalaxy = 0x00000003u;      // shapes 0-1
constexpr uint32_t kMaskCircles = 0x00000018u;     // shapes 3-4
constexpr uint32_t kMaskNebula = 0x00000310u;      // shapes 4, 8, 9
constexpr uint32_t kMaskStar = 0x00000400u;        // shape 10
constexpr uint32_t kMaskDouble = 0x00041910u;      // shapes 4, 8, 11, 12, 18
constexpr uint32_t kMaskGeneral = 0xFFFAFBF4u;     // all but 0, 1, 3, 10, 16, 18
constexpr uint32_t kMaskWithStellar = 0xFFFAFFF4u; // general plus 10
constexpr uint32_t kMaskWithDouble = 0xFFFEFBF4u;  // general plus 18
constexpr uint32_t kMaskWithVar = 0xFFFBFBF4u;     // general plus 16

constexpr DefaultSymbolRow kDefaultSymbols[] = {
    {0, 2, 1, 0, kShapeEllipse, kShapeEllBar, 7, 9, kMaskGalaxy},
    {3, 3, 0, 0, kShapeDblCircle, kShapeDblCircle, 14, 16, kMaskCircles},
    {4, 4, 0, 0, kShapeCirclePlus, kShapeCirclePlus, 7, 7, kMaskGeneral},
    {5, 5, 0, 0, kShapeCircle, kShapeCircle, 7, 9, kMaskGeneral},
    {6, 6, 0, 0, kShapeRectangle, kShapeRectangle, 7, 9, kMaskGeneral},
    {7, 7, 0, 0, kShapePlanetary, kShapePlanetary, 6, 7, kMaskGeneral},
    {8, 8, 0, 0, kShapeRectangle, kShapeRectangle, 8, 10, kMaskNebula},
    {9, 9, 1, 1, kShapeRectangle, kShapeRectangle, 8, 9, kMaskNebula},
    {10, 11, 0, 0, kShapeRectangle, kShapeRectangle, 8, 10, kMaskNebula},
    {12, 12, 0, 0, kShapePlus, kShapePlus, 7, 7, kMaskGeneral},
    {13, 13, 0, 0, kShapeCircleDiagBar, kShapeCircleDiagBar, 6, 7, kMaskGeneral},
    {14, 14, 0, 0, kShapeHollowPlus, kShapeHollowPlus, 7, 7, kMaskGeneral},
    {15, 15, 0, 0, kShapeHollowX, kShapeHollowX, 7, 7, kMaskGeneral},
    {16, 16, 0, 0, kShapePlus, kShapePlus, 7, 7, kMaskWithStellar},
    {17, 18, 0, 0, kShapePlus, kShapePlus, 7, 7, kMaskWithDouble},
    {19, 20, 0, 0, kShapeX, kShapeX, 7, 7, kMaskGeneral},
    {21, 21, 0, 0, kShapeCircle, kShapeCircle, 12, 12, kMaskCircles},
    {22, 23, 0, 0, kShapeRectangle, kShapeRectangle, 8, 10, kMaskNebula},
    {24, 26, 1, 1, kShapeStellar, kShapeStellar, -1, -1, kMaskStar},
    {27, 27, 1, 1, kShapeDblStar, kShapeDblStar, 4, 4, kMaskDouble},
    {28, 29, 1, 1, kShapeVarStar, kShapeVarStar, 4, 4, kMaskWithVar},
    {30, 30, 0, 0, kShapeComet, kShapeComet, 8, 10, kMaskGeneral},
    {31, 31, 0, 0, kShapeDiamondPlus, kShapeDiamondPlus, 7, 7, kMaskGeneral},
    {32, 33, 1, 1, kShapeCircle, kShapeCircle, 8, 9, kMaskGeneral},
    {34, 40, 1, 1, kShapeCircle, kShapeCircle, 6, 6, kMaskGeneral},
    {41, 74, 1, 1, kShapeCircle, kShapeCircle, 6, 6, kMaskWithStellar},
    {75, 85, 0, 0, kShapeNone, kShapeNone, -1, -1, 0},
    {86, 86, 1, 1, kShapeNebulaContour, kShapeNebulaContour, -10, -10, 0},
};

// Elements whose size the default table sets from the scale or the minimum
// sizes: 0-23 and 27-74.
bool HasScaledSize(int e)
{
    return (e >= 0 && e <= 23) || (e >= 27 && e <= 74);
}

}  // namespace

void SetDefaultSymbolStyles(int set)
{
    if (set < kStyleSetPrinter || set > kStyleSetNight)
        return;
    SymbolSet& styles = StyleSet.symbols[set];
    const bool screen = set >= kStyleSetNormal;
    // The printer and clipboard sizes are the minimum sizes, which the
    // program defaults set before the symbol styles.
    assert(screen || g_minSymbolSize[set][kShapeEllipse] > 0.0f);
    // s is single precision and compared with the double 1.7, so a scale of
    // exactly 1.7f (just above 1.7) takes the larger sizes.
    const bool large = !(g_screenScale < 1.7);

    for (const DefaultSymbolRow& row : kDefaultSymbols) {
        for (int e = row.first; e <= row.last; ++e) {
            SymbolStyle& s = styles[e];
            s.colourIndex = e;
            s.lineStyle = 0;
            s.penWidth = 0;
            s.penStyle = kPenSolid;
            s.filled = set == kStyleSetNormal ? row.filledNormal : row.filledOther;
            s.shape = set == kStyleSetNormal ? row.shapeNormal : row.shapeOther;
            s.allowedShapes = static_cast<int32_t>(row.allowedShapes);
            if (!HasScaledSize(e))
                s.size = row.sizeSmall;
            else if (screen)
                s.size = large ? row.sizeLarge : row.sizeSmall;
            else
                s.size = g_minSymbolSize[set][s.shape];
        }
    }
    styles[kElementHorizon].penWidth = 4;
    styles[kElementConstellationBoundaries].lineStyle = 4;
    styles[kElementConstellationBoundaries].penStyle = kPenDot;
    if (screen) {
        styles[kElementOpenCluster].lineStyle = 0;
        styles[kElementOpenCluster].penStyle = kPenSolid;
        styles[kElementEcliptic].lineStyle = 4;
        styles[kElementEcliptic].penStyle = kPenDot;
    } else {
        styles[kElementOpenCluster].lineStyle = 4;
        styles[kElementOpenCluster].penStyle = kPenDot;
        styles[kElementEcliptic].lineStyle = 5;
        styles[kElementEcliptic].penStyle = kPenDash;
    }
}
