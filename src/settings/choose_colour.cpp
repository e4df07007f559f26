#include "settings/choose_colour.h"

#include <QColorDialog>

#include "platform/colour_font.h"
#include "platform/modal_dialogs.h"
#include "settings/custom_colours.h"

namespace {

constexpr COLORREF kPaletteFlag = 0x02000000u;

COLORREF FromQColor(const QColor& c)
{
    return kPaletteFlag | static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

}  // namespace

int ChooseColour(COLORREF* colour)
{
    return ChooseColourWith(colour, true);
}

int ChooseColourWith(COLORREF* colour, bool saveCustomColours)
{
    if (ReadCustomColours() == 1) {
        for (int i = 0; i < kCustomColourCount; ++i) {
            g_customColoursCopy[i] = g_customColours[i];
            QColorDialog::setCustomColor(i, ColourToQColor(g_customColoursCopy[i]));
        }
    }
    QColorDialog dialog(ColourToQColor(*colour));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Color"));
    if (RunModalDialog(dialog) != kDialogOk)
        return 0;
    *colour = FromQColor(dialog.currentColor());
    if (!saveCustomColours)
        return 1;
    COLORREF custom[kCustomColourCount];
    for (int i = 0; i < kCustomColourCount; ++i)
        custom[i] = FromQColor(QColorDialog::customColor(i));
    (void)WriteCustomColours(custom);
    return 1;
}
