// "Set Telescope Location" (dialog 141) of the LX200 control window: the
// site's longitude and latitude as the mount has them, new values typed in,
// and the LX200 site number 1..4.
//
// A latitude between 0 and -1 degree has no sign in its whole degrees, so
// the sign is kept apart from the degrees everywhere: read from the reply's
// sign character, shown, typed and sent.
//
// Controls: new longitude 3500, new latitude 3501, current longitude 3502,
// current latitude 3503, sites "1".."4" 3504-3507.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "scope/scope_link.h"

// 1 when the latitude last read from the mount is south of the equator.
extern int32_t g_scopeLatitudeSouth;

// A location text "d m s" (one to three numbers, missing ones 0) with its
// sign apart. Each number goes through the checked conversion (FieldValueToInt,
// truncated toward zero): degrees 0..maxDegrees, minutes and seconds 0..59.
// False when no number is there or one is out of its range or not finite;
// the three numbers are then left as they were.
[[nodiscard]] bool ParseLocationText(const std::string& text, int32_t maxDegrees, bool* negative, int32_t* degrees,
                                     int32_t* minutes, int32_t* seconds);
// The Set Latitude and Set Longitude commands (seconds only in the
// AstroPhysics form).
std::string FormatSetLatitudeCommand(bool south, int32_t degrees, int32_t minutes, int32_t seconds,
                                     bool astroPhysics, char degreeSeparator);
std::string FormatSetLongitudeCommand(int32_t degrees, int32_t minutes, int32_t seconds, bool astroPhysics,
                                      char degreeSeparator);

// Reads the site from the mount (after selecting the site on an LX200);
// 0 or the failing code after its message.
[[nodiscard]] ScopeStatus ReadScopeLocation();

class CSetTelescopeLocationDlg : public QDialog {
public:
    explicit CSetTelescopeLocationDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnSite(int32_t site);
    int32_t OnOK();
    int32_t OnCancel();

private:
    void ShowCurrent();
};
