// Night-vision recolouring of the application palette.
#include "platform/app_palette.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

#include "platform/colour_font.h"

COLORREF g_systemColours[kSystemColourCount] = {};

namespace {

// The system colour elements by number.
enum SystemColour : int {
    kSysWindow = 5,
    kSysWindowText = 8,
    kSysHighlight = 13,
    kSysHighlightText = 14,
    kSysButtonFace = 15,
    kSysButtonShadow = 16,
    kSysGreyText = 17,
    kSysButtonText = 18,
    kSysButtonHighlight = 20,
    kSysDarkShadow = 21,
    kSysLight = 22,
    kSysInfoText = 23,
    kSysInfoBackground = 24,
};

std::optional<QPalette>& SavedPalette()
{
    static std::optional<QPalette> saved;
    return saved;
}

}  // namespace

void ApplySystemColours(const COLORREF colours[kSystemColourCount])
{
    for (int i = 0; i < kSystemColourCount; ++i)
        g_systemColours[i] = colours[i];
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (!SavedPalette())
        SavedPalette() = QGuiApplication::palette();
    auto c = [&](int element) { return ColourToQColor(colours[element]); };
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Window, c(kSysButtonFace));
    p.setColor(QPalette::WindowText, c(kSysWindowText));
    p.setColor(QPalette::Base, c(kSysWindow));
    p.setColor(QPalette::AlternateBase, c(kSysWindow));
    p.setColor(QPalette::Text, c(kSysWindowText));
    p.setColor(QPalette::Button, c(kSysButtonFace));
    p.setColor(QPalette::ButtonText, c(kSysButtonText));
    p.setColor(QPalette::Highlight, c(kSysHighlight));
    p.setColor(QPalette::HighlightedText, c(kSysHighlightText));
    p.setColor(QPalette::Light, c(kSysButtonHighlight));
    p.setColor(QPalette::Midlight, c(kSysLight));
    p.setColor(QPalette::Mid, c(kSysButtonShadow));
    p.setColor(QPalette::Dark, c(kSysButtonShadow));
    p.setColor(QPalette::Shadow, c(kSysDarkShadow));
    p.setColor(QPalette::ToolTipBase, c(kSysInfoBackground));
    p.setColor(QPalette::ToolTipText, c(kSysInfoText));
    p.setColor(QPalette::PlaceholderText, c(kSysGreyText));
    p.setColor(QPalette::Disabled, QPalette::Text, c(kSysGreyText));
    p.setColor(QPalette::Disabled, QPalette::WindowText, c(kSysGreyText));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c(kSysGreyText));
    QGuiApplication::setPalette(p);
}

void RestoreApplicationPalette()
{
    if (!SavedPalette())
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::setPalette(*SavedPalette());
    SavedPalette().reset();
}
