/*
 * Builds the scope dialogs in code and moves their values between the controls and the global
 * settings. The constructors create the widgets and number the controls that are looked up later;
 * OnInitDialog fills them from the globals and from one device type's record in
 * g_scopeDeviceSettings, and OnOK reads them back. OnOK stores as it goes and returns
 * kScopeDialogStaysOpen without closing when a number is refused, so earlier fields may already
 * have changed. Radio rows rely on consecutive numbers: first id plus stored value is the button
 * to check.
 */
#include "scope/scope_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/serial_transport.h"
#include "platform/text_codec.h"
#include "scope/scope_commands.h"
#include "scope/scope_hooks.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

// Numbers need to be unique only inside one dialog, since lookups start from the dialog: 3500 is
// the port list of Comm Setup and also the check box of the time warning. The "First" values open
// ranges: four presets from 3510, three stop bits from 3520, three parities from 3530.
enum CommSetupControl : int32_t {
    kTypeList = 3600,
    kPortList = 3500,
    kBaudEdit = 3501,
    kDevicePathEdit = 3502,
    kDataBitsEdit = 3506,
    kBaudPresetFirst = 3510,
    kStopBitsFirst = 3520,
    kParityFirst = 3530,
    kSetTimeCheck = 3500,
};

constexpr int32_t kPortCount = 8;
// Paired by index with the captions below. The number is kept apart because the caption "14,400"
// has a comma that ReadUnsigned would refuse.
constexpr int32_t kBaudPresets[4] = {2400, 4800, 9600, 14400};
constexpr const char* kBaudPresetCaptions[4] = {"2400", "4800", "9600", "14,400"};
// Ordered by device type, because the list index is stored as scopeType and used to index
// g_scopeDeviceSettings; moving an entry would attach a name to another type's settings.
constexpr const char* kTypeNames[kScopeDeviceTypes] = {
    "LX200",       "Astro-Physics", "NexStar 5/8", "NexStar GT/GPS", "Sky Commander",          "Tangent",
    "BBox / CTI",  "MG III",        "File Interface", "ServoCAT w/ Argo Navis", "ServoCAT w/ Sky Comm"};

std::string ReadEdit(QDialog* dialog, int32_t id)
{
    auto* edit = FindControl<QLineEdit>(dialog, id);
    return edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
}

int32_t ComboIndex(QDialog* dialog, int32_t id)
{
    auto* c = FindControl<QComboBox>(dialog, id);
    return c != nullptr ? c->currentIndex() : -1;
}

void Reject(QDialog* dialog, int32_t id, const char* message)
{
    (void)ShowMessage(message, kButtonsOk, kIconWarning);
    // Done after the message, with the whole text selected, so that the next key typed replaces
    // the refused value. An id that is no line edit gets the message alone.
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        edit->setFocus();
        edit->selectAll();
    }
}

// A whole number without sign: digits only (blanks around them allowed).
bool ReadUnsigned(const std::string& text, int32_t* value)
{
    // Takes leading blanks, digits and trailing blanks in turn. Success needs at least one digit
    // and the end of the text, so "19200" gives 19200 while "-9600", "14,400" and an empty field
    // fail. The output is written only on success.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    size_t digits = 0;
    int64_t v = 0;
    // The cast matters: isdigit is undefined for negative values other than EOF, which a char can
    // hold for letters beyond ASCII.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
        v = v * 10 + (text[i] - '0');
        // Checked after every digit, so v stays far below the int64_t limit however long the text
        // is, and the result fits int32_t. 100000000 itself still passes.
        if (v > 100000000)
            return false;
        ++i;
        ++digits;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (digits == 0 || i != text.size())
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

void AddRadios(QDialog* dialog, QBoxLayout* layout, const char* caption, int32_t firstId,
               std::initializer_list<const char*> captions)
{
    auto* box = new QWidget(dialog);
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QString::fromLatin1(caption), box));
    auto* group = new QButtonGroup(box);
    int32_t id = firstId;
    for (const char* c : captions) {
        auto* r = Named(new QRadioButton(QString::fromLatin1(c), box), id++);
        group->addButton(r);
        row->addWidget(r);
    }
    layout->addWidget(box);
}

} // namespace

// --- Comm Setup ---

CCommSetupDlg::CCommSetupDlg(bool connectForm, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(connectForm ? "Connect To Scope" : "Comm Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* types = Named(new QComboBox(this), kTypeList);
    for (const char* name : kTypeNames)
        types->addItem(QString::fromLatin1(name));
    layout->addWidget(types);

    auto* portRow = new QHBoxLayout();
    portRow->addWidget(new QLabel(QStringLiteral("Com Port #"), this));
    auto* ports = Named(new QComboBox(this), kPortList);
    for (int32_t i = 1; i <= kPortCount; ++i)
        ports->addItem(QStringLiteral("COM%1").arg(i));
    portRow->addWidget(ports);
    portRow->addWidget(new QLabel(QStringLiteral("Device"), this));
    portRow->addWidget(Named(new QLineEdit(this), kDevicePathEdit));
    layout->addLayout(portRow);
    // Connected after the ports are added and the path field exists, so filling the list does not
    // trigger the handler.
    connect(ports, &QComboBox::currentIndexChanged, this, [this] { OnPortChanged(); });

    auto* baudRow = new QHBoxLayout();
    baudRow->addWidget(new QLabel(QStringLiteral("Baud Rate"), this));
    baudRow->addWidget(Named(new QLineEdit(this), kBaudEdit));
    for (int32_t i = 0; i < 4; ++i) {
        auto* b = Named(new QPushButton(QString::fromLatin1(kBaudPresetCaptions[i]), this), kBaudPresetFirst + i);
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter in
        // a field could press a preset instead of OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { OnBaudPreset(kBaudPresetFirst + i); });
        baudRow->addWidget(b);
    }
    layout->addLayout(baudRow);

    auto* dataRow = new QHBoxLayout();
    dataRow->addWidget(new QLabel(QStringLiteral("Data Bits"), this));
    dataRow->addWidget(Named(new QLineEdit(this), kDataBitsEdit));
    layout->addLayout(dataRow);
    AddRadios(this, layout, "Stop Bits", kStopBitsFirst, {"1", "1.5", "2"});
    AddRadios(this, layout, "Parity", kParityFirst, {"None", "Odd", "Even"});

    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto, connectForm ? "Connect" : "OK");
}

void CCommSetupDlg::OnInitDialog()
{
    // A stored type outside the table falls back to 5, Tangent, since it is about to index both
    // the list and the settings array.
    const int32_t type = GlobalParams.scopeType >= 0 && GlobalParams.scopeType < kScopeDeviceTypes
                             ? GlobalParams.scopeType
                             : 5;
    const ScopeDeviceSettings& d = g_scopeDeviceSettings[type];
    FindControl<QComboBox>(this, kTypeList)->setCurrentIndex(type);
    const int32_t port = d.portNumber >= 1 && d.portNumber <= kPortCount ? d.portNumber : 1;
    auto* ports = FindControl<QComboBox>(this, kPortList);
    ports->setCurrentIndex(port - 1);
    // Needed even after setCurrentIndex: port 1 is index 0, which the list already shows, so no
    // change signal comes and the path field would stay empty.
    OnPortChanged();
    SetControlText(this, kBaudEdit, std::to_string(d.baudRate));
    SetControlText(this, kDataBitsEdit, std::to_string(d.dataBits));
    // A stop bits value outside 0-2 leaves the row without a checked button, and OnOK then keeps
    // the stored value; parity falls back to None instead.
    if (d.stopBits >= 0 && d.stopBits <= 2)
        SetControlChecked(this, kStopBitsFirst + d.stopBits, true);
    SetControlChecked(this, kParityFirst + (d.parity >= 0 && d.parity <= 2 ? d.parity : 0), true);
}

void CCommSetupDlg::OnPortChanged()
{
    const int32_t index = ComboIndex(this, kPortList);
    // Replaces whatever was typed for the previous port; a typed path is saved only by OnOK.
    SetControlText(this, kDevicePathEdit, SerialDevicePath(index >= 0 ? index + 1 : 1));
}

void CCommSetupDlg::OnBaudPreset(int32_t buttonId)
{
    const int32_t i = buttonId - kBaudPresetFirst;
    if (i >= 0 && i < 4)
        SetControlText(this, kBaudEdit, std::to_string(kBaudPresets[i]));
}

int32_t CCommSetupDlg::OnOK()
{
    // Type, port and path are stored before the numbers are checked. With "-9600" as baud rate the
    // type and port are already changed, baudRate becomes 0, and data bits, stop bits and parity
    // keep their old values. The fields go to the record of the type selected now.
    int32_t type = ComboIndex(this, kTypeList);
    if (type < 0 || type >= kScopeDeviceTypes)
        type = 5;
    GlobalParams.scopeType = type;
    SelectScopeTypeCheckMark(type);
    ScopeDeviceSettings& d = g_scopeDeviceSettings[type];
    const int32_t portIndex = ComboIndex(this, kPortList);
    d.portNumber = portIndex >= 0 ? portIndex + 1 : 1;
    const std::string path = ReadEdit(this, kDevicePathEdit);
    // The path is written only when it is filled in and differs from the stored one; a failed
    // write is reported, but the other fields are still processed.
    if (!path.empty() && path != SerialDevicePath(d.portNumber) && !WriteSerialDevicePath(d.portNumber, path))
        (void)ShowMessage("The device path could not be saved.", kButtonsOk, kIconWarning);
    int32_t baud = 0;
    const bool baudOk = ReadUnsigned(ReadEdit(this, kBaudEdit), &baud);
    d.baudRate = baudOk ? baud : 0;
    if (!baudOk) {
        Reject(this, kBaudEdit, "Invalid value for baud rate.");
        return kScopeDialogStaysOpen;
    }
    int32_t bits = 0;
    const bool bitsOk = ReadUnsigned(ReadEdit(this, kDataBitsEdit), &bits);
    d.dataBits = bitsOk ? bits : 0;
    if (!bitsOk) {
        Reject(this, kBaudEdit, "Invalid value for data bits.");
        return kScopeDialogStaysOpen;
    }
    // The checked button's offset is the value, so the caption "1.5" is stored as 1 and "2" as 2.
    // With none checked the old value stays.
    for (int32_t i = 0; i < 3; ++i)
        if (IsControlChecked(this, kStopBitsFirst + i))
            d.stopBits = i;
    for (int32_t i = 0; i < 3; ++i)
        if (IsControlChecked(this, kParityFirst + i))
            d.parity = i;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCommSetupDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- static-time warning ---

CStaticTimeWarningDlg::CStaticTimeWarningDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orvantis"));
    auto* layout = new QVBoxLayout(this);
    for (const char* line : {"Orvantis's reference date and ", "time are currently set to be static.",
                             "It is strongly recommened that you", "set the time reference to the PC's",
                             "system clock before interfacing", "with a telescope."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    auto* box = Named(new QCheckBox(QStringLiteral("Yes, set time to system clock"), this), kSetTimeCheck);
    box->setChecked(true);
    layout->addWidget(box);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] { (void)OnClose(); });
}

int32_t CStaticTimeWarningDlg::OnClose()
{
    // Closing gives kDialogOk with or without the tick; only the tick changes the time. The chart
    // date is set at once to the current time, and the hook that follows is optional.
    if (IsControlChecked(this, kSetTimeCheck)) {
        ViewParams.usePcClock = 1;
        ViewParams.chartJd = CurrentJulianDate();
        if (g_scopeHooks.chartTimeFollowsPcClock != nullptr)
            g_scopeHooks.chartTimeFollowsPcClock();
    }
    done(kDialogOk);
    return kDialogOk;
}

// --- interface options ---

namespace {

// Margin buttons take 3509-3514 and intervals 3600-3605, right up against kUseEyepiece and
// kTargetReadout, so a seventh choice in either row would collide with the next id.
enum OptionsControl : int32_t {
    kReadoutFirst = 3500,
    kShowMarker = 3507,
    kLockField = 3508,
    kMarginFirst = 3509,
    kUseEyepiece = 3515,
    kDiameterEdit = 3520,
    kPixels = 3521,
    kArcminutes = 3522,
    kSyncRadiusEdit = 3530,
    kIntervalFirst = 3600,
    kTargetReadout = 3606,
    kTargetClick = 3607,
};

// Used for the title only, with some spellings that differ from the Comm Setup list. The order
// must follow the device types here as well.
constexpr const char* kOptionTypeNames[kScopeDeviceTypes] = {
    "LX200",   "AstroPhysics GTO", "NexStar 5/8",     "NexStar GT/GPS", "Sky Commander",       "Tangent",
    "BBox / CTI", "MicroGuider III", "File Interface", "ServoCat w/ Argo Navis ", "ServoCAT w/ Sky Comm"};

void SetEnabled(QDialog* dialog, int32_t id, bool on)
{
    if (QWidget* w = FindControl(dialog, id))
        w->setEnabled(on);
}

} // namespace

CScopeOptionsDlg::CScopeOptionsDlg(int32_t deviceType, bool encoderForm, QWidget* parent)
    : QDialog(parent), type_(deviceType >= 0 && deviceType < kScopeDeviceTypes ? deviceType : 0),
      encoderForm_(encoderForm)
{
    char title[80];
    std::snprintf(title, sizeof title, "Options for %s Interface", kOptionTypeNames[type_]);
    setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(this);
    auto* show = Named(new QCheckBox(QStringLiteral("Show Field Marker"), this), kShowMarker);
    layout->addWidget(show);
    auto* diameterRow = new QHBoxLayout();
    diameterRow->addWidget(new QLabel(QStringLiteral("Diameter"), this));
    diameterRow->addWidget(Named(new QLineEdit(this), kDiameterEdit));
    auto* unitBox = new QWidget(this);
    auto* unitRow = new QHBoxLayout(unitBox);
    auto* unitGroup = new QButtonGroup(unitBox);
    for (auto [id, caption] : {std::pair{kPixels, "Pixels"}, std::pair{kArcminutes, "Arc-minutes"}}) {
        auto* r = Named(new QRadioButton(QString::fromLatin1(caption), unitBox), id);
        unitGroup->addButton(r);
        unitRow->addWidget(r);
    }
    diameterRow->addWidget(unitBox);
    layout->addLayout(diameterRow);
    auto* eyepiece = Named(new QCheckBox(QStringLiteral("Use Eyepiece Field"), this), kUseEyepiece);
    layout->addWidget(eyepiece);
    auto* lock = Named(new QCheckBox(QStringLiteral("Lock Onto Telescope"), this), kLockField);
    layout->addWidget(lock);
    for (const char* line : {"Set the distance from the", "edge of the field (as a ", "percentage of field size)",
                             "for triggering a refresh:"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    AddRadios(this, layout, "", kMarginFirst, {"0", "5", "10", "15", "20", "25"});
    AddRadios(this, layout, "Polling Interval", kIntervalFirst, {"100", "200", "300", "400", "500", "600"});
    auto* syncRow = new QHBoxLayout();
    syncRow->addWidget(new QLabel(QStringLiteral("Local Sync Radius (degrees)"), this));
    syncRow->addWidget(Named(new QLineEdit(this), kSyncRadiusEdit));
    layout->addLayout(syncRow);
    // Only the encoder form has these rows; without it OnOK leaves option24 and
    // scopeTargetFromClick alone, because there is nothing to read them from.
    if (encoderForm_) {
        AddRadios(this, layout, "Digital Readout", kReadoutFirst,
                  {"Scope RA / Dec", "RA / Dec Offset", "Scope Alt / Az", "Alt / Az Offset", "Raw Encoder"});
        AddRadios(this, layout, "Set Target Coords Using:", kTargetReadout, {"Current Readout Bar", "Left Double-Click"});
    }
    for (QCheckBox* box : {show, eyepiece, lock})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnables(); });
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CScopeOptionsDlg::OnInitDialog()
{
    const GlobalParamsRecord& g = GlobalParams;
    const ScopeDeviceSettings& d = g_scopeDeviceSettings[type_];
    if (g.scopeShowFieldMarker != 0)
        SetControlChecked(this, kShowMarker, true);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(g.scopeMarkerDiameter));
    SetControlText(this, kDiameterEdit, text);
    SetControlChecked(this, g.scopeMarkerInArcmin != 0 ? kArcminutes : kPixels, true);
    if (g.scopeUseEyepieceField != 0)
        SetControlChecked(this, kUseEyepiece, true);
    if (g.scopeLockField != 0)
        SetControlChecked(this, kLockField, true);
    // The stored margin is an index, not a percentage: 3 checks "15". Outside 0-5 it falls back to
    // 1, "5"; the polling interval works the same way, where 1 is "200".
    const int32_t margin = g.scopeRecentreMargin >= 0 && g.scopeRecentreMargin <= 5 ? g.scopeRecentreMargin : 1;
    SetControlChecked(this, kMarginFirst + margin, true);
    SetControlChecked(this, kIntervalFirst + (d.option40 >= 0 && d.option40 <= 5 ? d.option40 : 1), true);
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(g.localSyncRadius));
    SetControlText(this, kSyncRadiusEdit, text);
    if (encoderForm_) {
        if (d.option24 >= 0 && d.option24 <= 4)
            SetControlChecked(this, kReadoutFirst + d.option24, true);
        // Types 4, 9 and 10 are Sky Commander and the two ServoCAT entries; the fifth readout, Raw
        // Encoder, is greyed for them.
        const bool noRawEncoder = type_ == 4 || type_ == 9 || type_ == 10;
        SetEnabled(this, kReadoutFirst + 4, !noRawEncoder);
        SetControlChecked(this, ViewParams.scopeTargetFromClick != 0 ? kTargetClick : kTargetReadout, true);
    }
    // Boxes that stay unchecked send no toggled signal, so the greyed state has to be set once
    // here.
    UpdateEnables();
}

void CScopeOptionsDlg::UpdateEnables()
{
    // Show Field Marker rules the rest: off, it greys diameter, unit, eyepiece, lock and margin.
    // With it on, Use Eyepiece Field greys diameter and unit, and the margin needs Lock Onto
    // Telescope as well. OnOK still reads greyed controls.
    const bool shown = IsControlChecked(this, kShowMarker);
    const bool eyepiece = IsControlChecked(this, kUseEyepiece);
    for (int32_t id : {kDiameterEdit, kPixels, kArcminutes})
        SetEnabled(this, id, shown && !eyepiece);
    SetEnabled(this, kUseEyepiece, shown);
    SetEnabled(this, kLockField, shown);
    const bool lock = shown && IsControlChecked(this, kLockField);
    for (int32_t i = 0; i < 6; ++i)
        SetEnabled(this, kMarginFirst + i, lock);
}

int32_t CScopeOptionsDlg::OnOK()
{
    GlobalParamsRecord& g = GlobalParams;
    ScopeDeviceSettings& d = g_scopeDeviceSettings[type_];
    g.scopeShowFieldMarker = IsControlChecked(this, kShowMarker) ? 1 : 0;
    float diameter = 0.0f;
    // The text must hold a number even when the field is greyed. The %f conversion also accepts
    // "inf" and "nan", which isfinite turns away; "abc" fails with no conversion.
    if (std::sscanf(ReadEdit(this, kDiameterEdit).c_str(), "%f", &diameter) != 1 || !std::isfinite(diameter)) {
        Reject(this, kDiameterEdit, "Invalid value.");
        return kScopeDialogStaysOpen;
    }
    const bool arcmin = IsControlChecked(this, kArcminutes);
    const bool eyepiece = IsControlChecked(this, kUseEyepiece);
    // The limits are for pixels only: at 800 x 600 the range is 1 to 300. A diameter in arc
    // minutes, such as 0.5, is not limited, nor is one entered with the eyepiece field in use.
    if (!arcmin && !eyepiece
        && (diameter < 1.0f || diameter > g_chartWidthPx / 2 || diameter > g_chartHeightPx / 2)) {
        Reject(this, kDiameterEdit, "Value is out of range.");
        return kScopeDialogStaysOpen;
    }
    g.scopeMarkerDiameter = diameter;
    g.scopeMarkerInArcmin = arcmin ? 1 : 0;
    g.scopeUseEyepieceField = eyepiece ? 1 : 0;
    g.scopeLockField = IsControlChecked(this, kLockField) ? 1 : 0;
    for (int32_t i = 0; i < 6; ++i)
        if (IsControlChecked(this, kMarginFirst + i))
            g.scopeRecentreMargin = i;
    for (int32_t i = 0; i < 6; ++i)
        if (IsControlChecked(this, kIntervalFirst + i))
            d.option40 = i;
    float radius = 0.0f;
    if (std::sscanf(ReadEdit(this, kSyncRadiusEdit).c_str(), "%f", &radius) != 1 || !std::isfinite(radius)) {
        Reject(this, kSyncRadiusEdit, "Invalid value.");
        return kScopeDialogStaysOpen;
    }
    // The marker settings, margin and interval are already stored at this point, so a radius of 41
    // is refused but the new diameter remains. 0 and 40 are both allowed.
    if (radius < 0.0f || radius > 40.0f) {
        Reject(this, kSyncRadiusEdit, "Value is out of range.");
        return kScopeDialogStaysOpen;
    }
    g.localSyncRadius = radius;
    if (encoderForm_) {
        // Applies when no readout button is checked, which can happen if the stored value was
        // outside 0-4; 3 is Alt / Az Offset.
        d.option24 = 3;
        for (int32_t i = 0; i < 5; ++i)
            if (IsControlChecked(this, kReadoutFirst + i))
                d.option24 = i;
        ViewParams.scopeTargetFromClick = IsControlChecked(this, kTargetClick) ? 1 : 0;
    }
    done(kDialogOk);
    return kDialogOk;
}

int32_t CScopeOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- link lost ---

CTerminatingTelescopeLinkDlg::CTerminatingTelescopeLinkDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Terminating Telescope Link"));
    auto* layout = new QVBoxLayout(this);
    for (const char* line : {"The telescope interface is not responding.", "The link will now be terminated.",
                             "Check the cable connections and", "power status, then try reconnecting."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { done(kDialogOk); });
}

void ShowTerminatingLinkDialog()
{
    // Shows the notice and ignores the result; the link itself is not closed here, so the caller
    // has to do that afterwards.
    CTerminatingTelescopeLinkDlg dialog(ScopeDialogParent());
    (void)RunModalDialog(dialog);
}
