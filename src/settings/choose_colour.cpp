#include "settings/choose_colour.h"

#include <QColorDialog>

#include "platform/colour_font.h"
#include "platform/modal_dialogs.h"
#include "settings/custom_colours.h"

namespace {

// The chooser's colour as a COLORREF (0x00BBGGRR) under flagByte (the top byte).
COLORREF FromQColor(const QColor& c, COLORREF flagByte)
{
    return (flagByte & 0xFF000000u) | (static_cast<COLORREF>(c.red()) & 0xFFu) |
           (static_cast<COLORREF>(c.green()) & 0xFFu) << 8 | (static_cast<COLORREF>(c.blue()) & 0xFFu) << 16;
}

}  // namespace

int ChooseColourFor(QWidget* owner, COLORREF* colour, ChosenColourFlag flag, bool saveCustomColours)
{
    // The chooser keeps the custom colours it last held in this run when the
    // file cannot be read.
    if (ReadCustomColours() == 1) {
        for (int i = 0; i < kCustomColourCount; ++i) {
            g_customColoursCopy[i] = g_customColours[i];
            QColorDialog::setCustomColor(i, ColourToQColor(g_customColoursCopy[i]));
        }
    }
    QColorDialog dialog(ColourToQColor(*colour), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("Color"));
    if (RunModalDialog(dialog) != kDialogOk)
        return 0;
    *colour = FromQColor(dialog.currentColor(), flag == ChosenColourFlag::kKeepStarting ? *colour : kPaletteFlag);
    if (!saveCustomColours)
        return 1;
    COLORREF custom[kCustomColourCount];
    for (int i = 0; i < kCustomColourCount; ++i)
        custom[i] = FromQColor(QColorDialog::customColor(i), kPaletteFlag);
    (void)WriteCustomColours(custom);   // not reported: the chosen colour is used all the same
    return 1;
}

int ChooseColour(COLORREF* colour)
{
    return ChooseColourFor(nullptr, colour, ChosenColourFlag::kPalette, true);
}

int ChooseColourWith(COLORREF* colour, bool saveCustomColours)
{
    return ChooseColourFor(nullptr, colour, ChosenColourFlag::kPalette, saveCustomColours);
}

int ChooseColour(QWidget* owner, COLORREF* colour)
{
    return ChooseColourFor(owner, colour, ChosenColourFlag::kKeepStarting, true);
}
