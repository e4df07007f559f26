// The default fonts of the three devices and the writing of a whole font file.
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/font_file.h"

namespace {

// Pitch-and-family and precision values of the default records.
constexpr uint8_t kPitchFixed = 1;          // Courier New
constexpr uint8_t kPitchVariable = 2;
constexpr uint8_t kPitchSwiss = 34;         // variable pitch, sans-serif family
constexpr uint8_t kPitchDecorative = 18;    // the symbol face on paper
constexpr uint8_t kQualityDraft = 1;
constexpr uint8_t kQualityProof = 2;
constexpr uint8_t kOutPrecisionStroke = 3;
constexpr uint8_t kClipPrecisionStroke = 2;

LogFont Record(const char* face, int32_t height, int32_t weight)
{
    LogFont f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    std::strncpy(f.lfFaceName, face, kFontFaceBytes - 1);
    return f;
}

// Screen scale ranges: s < 1.5, 1.5 <= s < 1.9, s >= 1.9 (s single precision
// compared with the double thresholds).
int ScreenRange()
{
    if (g_screenScale < 1.5)
        return 0;
    if (g_screenScale < 1.9)
        return 1;
    return 2;
}

LogFont ScreenDefault(int k, int32_t* readoutTextHeight)
{
    const int range = ScreenRange();
    auto pick = [range](int32_t a, int32_t b, int32_t c) { return range == 0 ? a : (range == 1 ? b : c); };
    if (k == kFontBayer) {
        LogFont f = Record("Symbol", pick(-15, -17, -18), 400);
        f.lfCharSet = kSymbolCharSet;
        return f;
    }
    if (k == kFontCoordinate) {
        LogFont f = Record("MS Sans Serif", pick(-12, -14, -15), pick(400, 700, 700));
        f.lfPitchAndFamily = kPitchSwiss;
        return f;
    }
    if (k == kFontReadoutBar) {
        const int32_t h = g_screenScale < 1.1 ? 13 : (g_screenScale < 1.3 ? 15 : 19);
        if (readoutTextHeight != nullptr)
            *readoutTextHeight = h;
        LogFont f = Record("Arial", static_cast<int32_t>(2.1 * g_screenScale) - h, 500);
        f.lfQuality = kQualityProof;
        f.lfPitchAndFamily = kPitchVariable;
        return f;
    }
    if (k == kFontList || k == kFontKeys) {
        LogFont f = Record("Courier New", pick(-12, -13, -14), 400);
        f.lfPitchAndFamily = kPitchFixed;
        return f;
    }
    if (k >= kFontDataBox) {   // 14, 15 (its file record), 16-20, 24
        LogFont f = Record("Arial", pick(-12, -13, -14), 400);
        f.lfWidth = pick(6, 0, 0);
        return f;
    }
    return Record("Arial", pick(-10, -11, -13), 400);   // 0-2, 4-12
}

LogFont HardcopyDefault(int k)
{
    if (k == kFontBayer) {
        LogFont f = Record("Symbol", -18, 400);
        f.lfCharSet = kSymbolCharSet;
        f.lfOutPrecision = kOutPrecisionStroke;
        f.lfClipPrecision = kClipPrecisionStroke;
        f.lfQuality = kQualityDraft;
        f.lfPitchAndFamily = kPitchDecorative;
        return f;
    }
    const bool large = k == kFontCommandWindow || k == kFontReadoutBar || k == kFontList;
    LogFont f = Record("Arial", large ? -17 : -15, 400);
    f.lfPitchAndFamily = kPitchSwiss;
    return f;
}

}  // namespace

LogFont DefaultFontRecord(int device, int k, int32_t* readoutTextHeight)
{
    if (k < 0 || k >= kFontsPerDevice)
        return LogFont{};
    return device == kDeviceScreen ? ScreenDefault(k, readoutTextHeight) : HardcopyDefault(k);
}

void UseDefaultFontSet(int device)
{
    if (device < 0 || device >= kFontDeviceCount)
        return;
    FontSet& set = g_deviceFonts[device];
    for (int k = 0; k < kFontsPerDevice; ++k) {
        int32_t readoutHeight = 0;
        const LogFont record = DefaultFontRecord(device, k, &readoutHeight);
        if (device == kDeviceScreen && k == kFontReadoutBar)
            UiMetrics.readoutBarTextHeight = readoutHeight;
        // Font 15 is always font 0 underlined.
        if (k != kFontDsoNameUnderlined)
            set.font[k] = record;
    }
    set.font[kFontDsoNameUnderlined] = set.font[kFontDsoName];
    set.font[kFontDsoNameUnderlined].lfUnderline = 1;
}

FontFileStatus CreateDefaultFontSet(int device, int deleteFirst)
{
    (void)deleteFirst;   // a font here is its record: replacing frees nothing
    if (device < 0 || device >= kFontDeviceCount)
        return kFontsNotSaved;
    UseDefaultFontSet(device);
    if (ShowSettingsFileUnreadable(FontFileName(device), "font file"))
        return kFontsNotSaved;
    // Record 15 is written like the others (its own default record).
    std::vector<uint8_t> bytes(static_cast<size_t>(kFontFileBytes));
    for (int k = 0; k < kFontsPerDevice; ++k)
        EncodeFontRecord(DefaultFontRecord(device, k), bytes.data() + k * kFontRecordBytes);

    if (WriteFileAtomically(FontFileName(device), bytes) != kWriteOk) {
        (void)ShowMessage("Error saving fonts.\nDisk full or possible drive error.", kButtonsOk, kIconWarning);
        return kFontsNotSaved;
    }
    return kFontsDefaultsWritten;
}
