/*
 * Reads the observing site from the mount, shows it for editing and sends the edited values back.
 * ReadScopeLocation has to succeed before the dialog is filled, because ShowCurrent formats what
 * GlobalParams.handControl and g_scopeLatitudeSouth hold and asks the mount nothing. OnSite
 * repeats that read for another site number and refreshes the fields. OnOK parses both fields
 * before it sends either, sends latitude and then longitude, and updates the stored record after
 * both were accepted.
 */
#include "scope/lx200_site.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "scope/scope_poll.h"
#include "scope/scope_hooks.h"
#include "scope/scope_reply.h"
#include "settings/global_params.h"

// OnOK also sets this once the mount has taken typed values. latitudeDeg is 0 for both +0 30 and
// -0 30, so this flag alone tells them apart.
int32_t g_scopeLatitudeSouth = 0;

namespace {

// These numbers double as the controls' object names. Site n has the id kSiteFirst + n - 1, so
// site 4 is 3507.
enum SiteControl : int32_t {
    kNewLongitude = 3500,
    kNewLatitude = 3501,
    kCurrentLongitude = 3502,
    kCurrentLatitude = 3503,
    kSiteFirst = 3504,
};

// The degrees a site's fields accept: longitude 0 to 360 as the mount counts
// it, without a sign (a minus is refused); latitude up to 90 either side of
// the equator, the sign written before the degrees.
constexpr int32_t kMaxLongitudeDegrees = 360;
constexpr int32_t kMaxLatitudeDegrees = 90;

bool IsAstroPhysics() { return GlobalParams.scopeType == kScopeAstroPhysics; }

// A stored separator of 0 means that none is known yet; the set commands then use '*'.
char Separator()
{
    const char c = GlobalParams.handControl.degreeSeparator;
    return c != 0 ? c : '*';
}

// SetScopeCommand has to come first: the send call gets its return value n and never the command
// text itself.
ScopeStatus Exchange(const char* command, int32_t code, int32_t replyLength, uint32_t waitMs)
{
    const int32_t n = SetScopeCommand(command);
    return SendAndReceiveScope(code, n, replyLength, waitMs, 50, IsAstroPhysics() && code >= 23 ? 1 : 2);
}

// Sends "#:W2#" for site 2 and reads no reply, so the callers pause before their next command. A
// failure is reported here; callers just pass the status on.
ScopeStatus SelectSite(int32_t site)
{
    char command[16];
    std::snprintf(command, sizeof command, "#:W%1d#", site);
    const int32_t n = SetScopeCommand(command);
    const ScopeStatus r = SendScopeCommand(2, n);
    if (r != kScopeOk)
        ScopeWarning("Error sending Site Number to telescope.");
    return r;
}

// Reads the two position replies; the latitude's sign is taken from the
// reply's first character, as the degrees of -0 30' cannot hold it.
ScopeStatus ReadSite()
{
    // sDD*MM# is 7 characters and sDD*MM:SS# is 10. The longitude's third degree digit takes the
    // place of the sign, so one length serves both replies.
    const int32_t length = IsAstroPhysics() ? 10 : 7;
    ScopeStatus r = Exchange("#:Gt#", kReplyLatitude, length, 800);
    if (r != kScopeOk) {
        ScopeWarning("Error reading Latitude from telescope.");
        return r;
    }
    r = Exchange("#:Gg#", kReplyLongitude, length, 800);
    if (r != kScopeOk) {
        ScopeWarning("Error reading Longitude from telescope.");
        return r;
    }
    return kScopeOk;
}

// A missing edit gives an empty text, which ParseLocationText refuses like an empty field.
std::string Text(QDialog* dialog, int32_t id)
{
    auto* edit = FindControl<QLineEdit>(dialog, id);
    return edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
}

// Leaves the refused text focused and selected after the warning, so that typing replaces it.
void Reject(QDialog* dialog, int32_t id, const char* message)
{
    ScopeWarning(message);
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        edit->setFocus();
        edit->selectAll();
    }
}

} // namespace

// "-0  30" is read as the two numbers -0 and 30: negative becomes true, degrees 0, minutes 30, and
// seconds keep the default 0. The flag is written before the checks, so unlike the three numbers
// it may change on a false return.
bool ParseLocationText(const std::string& text, int32_t maxDegrees, bool* negative, int32_t* degrees,
                       int32_t* minutes, int32_t* seconds)
{
    size_t i = text.find_first_not_of(' ');
    *negative = i != std::string::npos && text[i] == '-';
    // Read as floating point and converted by the one checked conversion, so
    // a number no integer holds ("4294967306") is refused, never wrapped.
    double values[3] = {};
    const int got = std::sscanf(text.c_str(), "%lf %lf %lf", &values[0], &values[1], &values[2]);
    // An empty text makes sscanf return EOF, which is negative, so this test covers it as well as
    // a text like "x".
    if (got < 1)
        return false;
    values[0] = std::fabs(values[0]);   // the sign stands apart: -0 30 is half a degree south
    const int32_t highest[3] = {maxDegrees, 59, 59};
    // The results are gathered here first, so that a bad second or third number leaves the
    // caller's degrees untouched.
    int32_t out[3] = {};
    for (int k = 0; k < got; ++k) {
        // The lower bound 0 also refuses a minus on minutes or seconds: "45 -1" fails at k = 1.
        // Degrees have lost their sign by now.
        if (FieldValueToInt(values[k], 0, highest[k], &out[k]) != kFieldIntOk)
            return false;
    }
    *degrees = out[0];
    *minutes = out[1];
    *seconds = out[2];
    return true;
}

// The sign comes from south alone, and abs drops any sign on degrees, so 33 and -33 give the same
// digits. South 33 52 7 becomes "#:St -33*52:07#" for AstroPhysics and "#:St -33*52#" otherwise.
std::string FormatSetLatitudeCommand(bool south, int32_t degrees, int32_t minutes, int32_t seconds,
                                     bool astroPhysics, char degreeSeparator)
{
    char text[40];
    const char sign = south ? '-' : '+';
    if (astroPhysics)
        std::snprintf(text, sizeof text, "#:St %c%02d%c%02d:%02d#", sign, std::abs(degrees), degreeSeparator,
                      minutes, seconds);
    else
        std::snprintf(text, sizeof text, "#:St %c%02d%c%02d#", sign, std::abs(degrees), degreeSeparator, minutes);
    return text;
}

// Degrees are padded to three digits and carry no sign: 5 degrees 7 minutes becomes "#:Sg
// 005*07#".
std::string FormatSetLongitudeCommand(int32_t degrees, int32_t minutes, int32_t seconds, bool astroPhysics,
                                      char degreeSeparator)
{
    char text[40];
    if (astroPhysics)
        std::snprintf(text, sizeof text, "#:Sg %03d%c%02d:%02d#", degrees, degreeSeparator, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "#:Sg %03d%c%02d#", degrees, degreeSeparator, minutes);
    return text;
}

ScopeStatus ReadScopeLocation()
{
    // Declared before the first command, so it lasts over the site selection, the pause and both
    // reads.
    ScopeBusyScope busy;
    ScopeStatus r = kScopeOk;
    if (!IsAstroPhysics())
        r = SelectSite(GlobalParams.handControl.siteNumber);
    if (r == kScopeOk) {
        // SelectSite waits for no reply, so a fixed pause separates it from the first read.
        ScopePause(300);
        r = ReadSite();
    }
    return r;
}

CSetTelescopeLocationDlg::CSetTelescopeLocationDlg(QWidget* parent) : QDialog(parent)
{
    // Builds the controls with empty values; OnInitDialog has to run before the dialog is shown.
    // The object names set here are what the other methods look the controls up by.
    setWindowTitle(QStringLiteral("Set Telescope Location"));
    auto* layout = new QVBoxLayout(this);
    for (auto [label, current, edit] : {std::tuple{"Longitude", kCurrentLongitude, kNewLongitude},
                                        std::tuple{"Latitude", kCurrentLatitude, kNewLatitude}}) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QString::fromLatin1(label), this));
        auto* now = new QLabel(this);
        now->setObjectName(QString::number(current));
        row->addWidget(now);
        row->addWidget(new QLabel(QStringLiteral("New"), this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(edit));
        row->addWidget(e);
        layout->addLayout(row);
    }
    auto* sites = new QHBoxLayout();
    auto* group = new QButtonGroup(this);
    for (int32_t site = 1; site <= 4; ++site) {
        auto* r = new QRadioButton(QString::number(site), this);
        r->setObjectName(QString::number(kSiteFirst + site - 1));
        group->addButton(r);
        sites->addWidget(r);
        // clicked comes from a click and not from setChecked, so OnInitDialog can check a button
        // without sending a site command.
        connect(r, &QRadioButton::clicked, this, [this, site] { OnSite(site); });
    }
    layout->addLayout(sites);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CSetTelescopeLocationDlg::ShowCurrent()
{
    // Fills the edits with plain numbers, which ParseLocationText can read back unchanged, and the
    // labels with the same values plus unit signs. Seconds appear in the AstroPhysics form alone.
    const HandControlRecord& hc = GlobalParams.handControl;
    const char sign = g_scopeLatitudeSouth != 0 ? '-' : '+';
    // A southern latitude is stored with negative degrees. Without abs, -33 would print as "--33",
    // since the sign is written separately.
    const int lat = std::abs(hc.latitudeDeg);
    char text[64];
    if (IsAstroPhysics()) {
        std::snprintf(text, sizeof text, "%d  %d  %d", hc.longitudeDeg, hc.longitudeMin, hc.longitudeSec);
        SetControlText(this, kNewLongitude, text);
        std::snprintf(text, sizeof text, "%c%d  %d  %d", sign, lat, hc.latitudeMin, hc.latitudeSec);
        SetControlText(this, kNewLatitude, text);
        std::snprintf(text, sizeof text, "%d\xB0  %d'  %d\"", hc.longitudeDeg, hc.longitudeMin, hc.longitudeSec);
        SetControlText(this, kCurrentLongitude, text);
        std::snprintf(text, sizeof text, "%c%d\xB0  %d'  %d\"", sign, lat, hc.latitudeMin, hc.latitudeSec);
        SetControlText(this, kCurrentLatitude, text);
    } else {
        std::snprintf(text, sizeof text, "%d  %d", hc.longitudeDeg, hc.longitudeMin);
        SetControlText(this, kNewLongitude, text);
        std::snprintf(text, sizeof text, "%c%d  %d", sign, lat, hc.latitudeMin);
        SetControlText(this, kNewLatitude, text);
        std::snprintf(text, sizeof text, "%d\xB0  %d'", hc.longitudeDeg, hc.longitudeMin);
        SetControlText(this, kCurrentLongitude, text);
        std::snprintf(text, sizeof text, "%c%d\xB0  %d'", sign, lat, hc.latitudeMin);
        SetControlText(this, kCurrentLatitude, text);
    }
}

void CSetTelescopeLocationDlg::OnInitDialog()
{
    // A stored number outside 1 to 4 would leave no button checked, so 0 shows as site 1 and 7 as
    // site 4. The stored number itself is not changed.
    const int32_t site = IsAstroPhysics() ? 1 : std::clamp<int32_t>(GlobalParams.handControl.siteNumber, 1, 4);
    for (int32_t i = 1; i <= 4; ++i) {
        auto* r = findChild<QRadioButton*>(QString::number(kSiteFirst + i - 1));
        r->setChecked(i == site);
        r->setEnabled(!IsAstroPhysics());
    }
    ShowCurrent();
}

void CSetTelescopeLocationDlg::OnSite(int32_t site)
{
    // AstroPhysics mounts are never sent a site selection; their buttons are disabled as well.
    if (IsAstroPhysics() || site < 1 || site > 4)
        return;
    ScopeBusyScope busy;
    if (SelectSite(site) == kScopeOk) {
        ScopePause(200);
        if (ReadSite() == kScopeOk) {
            // Stored after the new site's position has been read, so a failure keeps the old
            // number, and that is the one ReadScopeLocation selects next time.
            GlobalParams.handControl.siteNumber = static_cast<int16_t>(site);
            ShowCurrent();
        }
    }
}

// Returning 0 leaves the dialog open for another try; done() is reached after both commands
// succeeded.
int32_t CSetTelescopeLocationDlg::OnOK()
{
    bool west = false, south = false;
    int32_t lonD = 0, lonM = 0, lonS = 0, latD = 0, latM = 0, latS = 0;
    // "-5 0" parses well as 5 degrees with the minus in west, so the flag needs its own test.
    if (!ParseLocationText(Text(this, kNewLongitude), kMaxLongitudeDegrees, &west, &lonD, &lonM, &lonS) || west) {
        Reject(this, kNewLongitude, "Invalid value for longitude.");
        return 0;
    }
    if (!ParseLocationText(Text(this, kNewLatitude), kMaxLatitudeDegrees, &south, &latD, &latM, &latS)) {
        Reject(this, kNewLatitude, "Invalid value for latitude.");
        return 0;
    }
    const bool ap = IsAstroPhysics();
    // The earlier value is put back afterwards instead of 0, so a caller that already holds the
    // link busy keeps it.
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    int32_t n = SetScopeCommand(FormatSetLatitudeCommand(south, latD, latM, latS, ap, Separator()).c_str());
    ScopeStatus r = SendAndReceiveScope(kReplySetLatitude, n, 1, 2000, 50, 1);
    if (r != kScopeOk) {
        // This early return needs its own restore, or the link would stay marked busy after the
        // failure.
        g_scopeLinkBusy = busy;
        ScopeWarning("Error sending Latitude to telescope.");
        return 0;
    }
    n = SetScopeCommand(FormatSetLongitudeCommand(lonD, lonM, lonS, ap, Separator()).c_str());
    r = SendAndReceiveScope(kReplySetLongitude, n, 1, 2000, 50, 1);
    g_scopeLinkBusy = busy;
    if (r != kScopeOk) {
        ScopeWarning("Error sending Longitude to telescope.");
        return 0;
    }
    HandControlRecord& hc = GlobalParams.handControl;
    // For 0 30 south, -latD is still 0; the flag set below keeps the hemisphere.
    hc.latitudeDeg = static_cast<int16_t>(south ? -latD : latD);
    hc.latitudeMin = static_cast<int16_t>(latM);
    hc.latitudeSec = static_cast<int16_t>(latS);
    g_scopeLatitudeSouth = south ? 1 : 0;
    hc.longitudeDeg = static_cast<int16_t>(lonD);
    hc.longitudeMin = static_cast<int16_t>(lonM);
    hc.longitudeSec = static_cast<int16_t>(lonS);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSetTelescopeLocationDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}
