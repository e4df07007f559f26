#include "ui/choosers.h"

#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/colour_font.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/font_file.h"
#include "settings/style_tables.h"

namespace {

constexpr int32_t kFontFaceChars = 31;   // bytes of a face name before its NUL

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

LogFont LogFontFromChosenFont(const QFont& font, double logicalDpi)
{
    int32_t pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = static_cast<int32_t>(std::lround(font.pointSizeF() * logicalDpi / 72.0));
    // No larger than a font file may hold, whatever the screen's density:
    // a larger record would make the file read as damaged at the next start.
    pixels = std::clamp(pixels, 1, kMaxFontRecordSize);
    const std::string face = UnicodeToCp1252(font.family()).substr(0, kFontFaceChars);
    // Qt's weights are the record's own scale (400 regular, 700 bold).
    LogFont record = MakeLogFont(face.c_str(), -pixels,
                                 std::clamp(static_cast<int32_t>(font.weight()), 100, 900));
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = 0;
    record.lfStrikeOut = 0;
    return record;
}

int32_t ChooseChartFont(QWidget* owner, int32_t index, int32_t device)
{
    if (index < 0 || index >= kFontsPerDevice || device < 0 || device >= kFontDeviceCount)
        return 0;
    const LogFont current = g_deviceFonts[device].font[index];
    QFontDialog dialog(FontFromLogFont(current), owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setOption(QFontDialog::ScalableFonts, true);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (RunModalDialog(dialog) != kDialogOk)
        return 0;
    LogFont chosen = LogFontFromChosenFont(dialog.currentFont(), ScreenDpi());
    chosen.lfCharSet = current.lfCharSet;
    (void)WriteFontRecord(index, device, &chosen);   // a failure is shown; the font is used all the same
    g_deviceFonts[device].font[index] = chosen;
    if (index == 0) {
        LogFont underlined = chosen;
        underlined.lfUnderline = 1;
        g_deviceFonts[device].font[kFontDsoNameUnderlined] = underlined;
    }
    return 1;
}
