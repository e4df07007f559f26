/*
 * Builds the encoder dialogs (system setup, initial position, star alignment, single point
 * alignment and local sync) and carries the user's entries into GlobalParams and on to the scope
 * link. Constructors create the controls under numeric ids, and the handlers find them again by
 * those ids instead of keeping pointers. OnOK and OnCancel return 0 when the dialog is to stay
 * open and 1 once done() has been called. GlobalParams is the shared state between the dialogs:
 * the initial position dialog checks its choice against the mount type stored by the setup dialog.
 * Encoder traffic goes through the status-returning scope calls, and a failed call is reported
 * with its code in most handlers.
 */
#include "scope/encoder_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "platform/tick_count.h"
#include "scope/alignment.h"
#include "scope/encoders.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/init_hooks.h"

namespace {

// Ids are unique only within one dialog; 3500 is reused by the enums below, so a lookup must
// always be given the right dialog.
enum EncoderSetupControl : int32_t {
    kStepsRa = 3500,
    kStepsDec = 3501,
    kMinRa = 3502,
    kMinDec = 3503,
    kMaxRa = 3504,
    kMaxDec = 3505,
    // First of four consecutive ids, 3506 to 3509, one per mount type; the offset from this id is
    // the value stored in encoderMount.
    kMountFirst = 3506,
    kReverseRa = 3600,
    kReverseDec = 3601,
    kSinglePoint = 3603,
    kSendSteps = 1233,
    kGetSteps = 1234,
};

// The three position radios take 3500 to 3502, which is why the angle fields start at 3503.
enum InitialPositionControl : int32_t {
    kVerticalRadio = 3500,
    kVerticalAngle = 3503,
    kLevelAngle = 3504,
};

// The star buttons use 3501 and 3502 and the read-only fields 3503 and 3504, each addressed as
// first id plus star index 0 or 1.
enum StarAlignmentControl : int32_t {
    kStarList = 3500,
    kStarButtonFirst = 3501,
    kSelectedFirst = 3503,
};

constexpr int32_t kDontAskCheck = 3500;
constexpr int32_t kCmdConfirmSyncs = 33120;
// Number of leading characters of an alignment line shown in the list; the selected-star fields
// show the whole line.
constexpr int32_t kListColumns = 16;

void TellCode(int32_t code)
{
    char text[80];
    std::snprintf(text, sizeof text, "Communication error, code %d.", static_cast<int>(code));
    ScopeWarning(text);
}

// A missing control yields an empty string, which ReadInteger and ReadAngle both reject as
// invalid, so callers need no separate null check.
std::string EditText(QDialog* dialog, int32_t id)
{
    auto* e = FindControl<QLineEdit>(dialog, id);
    return e != nullptr ? UnicodeToCp1252(e->text()) : std::string();
}

void FocusField(QDialog* dialog, int32_t id)
{
    if (auto* e = FindControl<QLineEdit>(dialog, id)) {
        e->setFocus();
        e->selectAll();
    }
}

// Keeps unreadable text apart from a readable number outside the limits, because the two lead to
// different warnings.
enum NumberCheck { kNumberOk, kNumberInvalid, kNumberOutOfRange };

// A whole number (blanks around it allowed) within lo..hi.
NumberCheck ReadInteger(const std::string& text, int32_t lo, int32_t hi, int32_t* value)
{
    const char* s = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would otherwise reject
    // a good number.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s)
        return kNumberInvalid;
    // strtol skips leading blanks itself; trailing spaces are skipped here. "12 " therefore reads
    // as 12, while "12x" stops at the x and is invalid.
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return kNumberInvalid;
    // On overflow strtol returns the nearest long limit and sets ERANGE, so a 30-digit entry is
    // reported as out of range, not invalid. The caller's value is left untouched on every
    // failure.
    if (errno == ERANGE || v < lo || v > hi)
        return kNumberOutOfRange;
    *value = static_cast<int32_t>(v);
    return kNumberOk;
}

// Accepts -90 to 90 inclusive. Parsing stops at the first character that is not part of the number
// and the rest is ignored, so "45 deg" gives 45.
NumberCheck ReadAngle(const std::string& text, double* value)
{
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // strtod also accepts "nan" and "inf" and returns infinity for huge input; the finite test
    // turns these into invalid entries. A NaN would otherwise pass the range test below, since
    // both comparisons are false for it.
    if (end == s || !std::isfinite(v))
        return kNumberInvalid;
    if (v < -90.0 || v > 90.0)
        return kNumberOutOfRange;
    *value = v;
    return kNumberOk;
}

// Reads a field; on failure shows the message and focuses focusId.
bool TakeInteger(QDialog* dialog, int32_t id, int32_t lo, int32_t hi, int32_t focusId, int32_t* value)
{
    // id is the field that is read and focusId the one that gets the cursor on failure; they
    // differ when a caller sends the user back to another field.
    switch (ReadInteger(EditText(dialog, id), lo, hi, value)) {
    case kNumberOk:
        return true;
    case kNumberInvalid:
        ScopeWarning("Invalid value.");
        break;
    case kNumberOutOfRange:
        ScopeWarning("Value is out of range.");
        break;
    }
    FocusField(dialog, focusId);
    return false;
}

QLineEdit* AddEdit(QGridLayout* grid, QDialog* dialog, int row, int column, int32_t id)
{
    auto* e = Named(new QLineEdit(dialog), id);
    grid->addWidget(e, row, column);
    return e;
}

// Opens the port for Get / Send when no link is open; closes it again.
class TemporaryPort {
public:
    // opened_ records that no link existed, so this object had to open one. An existing link is
    // reused and counts as ok without calling OpenScopePort.
    TemporaryPort() : opened_(g_scopeLinked == 0) { ok_ = !opened_ || OpenScopePort() != 0; }
    ~TemporaryPort()
    {
        // Closes only a port this object opened successfully; a link that was already up stays up.
        if (opened_ && ok_)
            CloseScopeLink();
        // The busy flag is cleared even when opening failed, but left alone when the link belonged
        // to someone else.
        if (opened_)
            g_scopeLinkBusy = 0;
    }
    bool ok() const { return ok_; }

private:
    bool opened_;
    bool ok_ = false;
};

} // namespace

// Shared by the cancel handlers of the initial position and star alignment dialogs. Any answer
// other than Yes keeps the procedure going; the second box only informs.
bool ConfirmAlignmentCancel()
{
    if (ShowMessage("Do you really wish to cancel alignment procedure?", kButtonsYesNo, kIconWarning) != kAnswerYes)
        return false;
    (void)ShowMessage("Star alignment terminated.\nEncoder system has not been initialized.", kButtonsOk,
                      kIconInformation);
    return true;
}

// --- Encoder System Setup ---

CEncoderSystemSetupDlg::CEncoderSystemSetupDlg(int32_t deviceType, QWidget* parent)
    : QDialog(parent), type_(deviceType)
{
    setWindowTitle(QStringLiteral("Encoder System Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Number of Steps"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Output Range Min"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Output Range Max"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("R.A. / Azimuth"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Dec / Altitude"), this), 2, 0);
    AddEdit(grid, this, 1, 1, kStepsRa);
    AddEdit(grid, this, 2, 1, kStepsDec);
    AddEdit(grid, this, 1, 2, kMinRa);
    AddEdit(grid, this, 2, 2, kMinDec);
    AddEdit(grid, this, 1, 3, kMaxRa);
    AddEdit(grid, this, 2, 3, kMaxDec);
    grid->addWidget(Named(new QCheckBox(QStringLiteral("Reverse"), this), kReverseRa), 1, 4);
    grid->addWidget(Named(new QCheckBox(QStringLiteral("Reverse"), this), kReverseDec), 2, 4);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Mount Type"), this));
    auto* mounts = new QButtonGroup(this);
    const char* kMountNames[4] = {"Dobsonian (Altazimuth)", "Dobsonian with equatorial platform",
                                  "Equatorial with clock drive ON", "Equatorial with clock drive OFF"};
    for (int32_t i = 0; i < 4; ++i) {
        auto* r = Named(new QRadioButton(QString::fromLatin1(kMountNames[i]), this), kMountFirst + i);
        mounts->addButton(r, i);
        layout->addWidget(r);
        // Qt emits clicked for user action but not for setChecked, so the constructor has to call
        // OnMountChanged itself after loading the stored mount.
        connect(r, &QRadioButton::clicked, this, [this] { OnMountChanged(); });
    }
    layout->addWidget(Named(new QCheckBox(QStringLiteral("Use Single Point Alignment"), this), kSinglePoint));
    auto* row = new QHBoxLayout();
    QPushButton* get = AddNonDefaultButton(this, row, "Get Steps From Box", kGetSteps);
    QPushButton* send = AddNonDefaultButton(this, row, "Send Steps To Box", kSendSteps);
    layout->addLayout(row);
    connect(get, &QPushButton::clicked, this, [this] { OnGetSteps(); });
    connect(send, &QPushButton::clicked, this, [this] { OnSendSteps(); });
    // Reading steps is offered for kScopeBBox alone, sending also for kScopeMicroGuider. For other
    // types the fields can still be filled in by hand and stored by OnOK.
    get->setEnabled(type_ == kScopeBBox);
    send->setEnabled(type_ == kScopeBBox || type_ == kScopeMicroGuider);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);

    const GlobalParamsRecord& g = GlobalParams;
    SetControlText(this, kStepsRa, std::to_string(g.encoderResRa));
    SetControlText(this, kStepsDec, std::to_string(g.encoderResDec));
    SetControlText(this, kMinRa, std::to_string(g.encoderMinRa));
    SetControlText(this, kMaxRa, std::to_string(g.encoderMaxRa));
    SetControlText(this, kMinDec, std::to_string(g.encoderMinDec));
    SetControlText(this, kMaxDec, std::to_string(g.encoderMaxDec));
    SetControlChecked(this, kReverseRa, g.encoderReverseRa != 0);
    SetControlChecked(this, kReverseDec, g.encoderReverseDec != 0);
    // Clamping guarantees that one radio is selected even if the stored value is out of range: 7
    // selects the fourth, -1 the first.
    SetControlChecked(this, kMountFirst + std::clamp(g.encoderMount, 0, 3), true);
    SetControlChecked(this, kSinglePoint, g.encoderSinglePoint != 0);
    // Must come after the mount and single point controls are loaded, since it reads the former
    // and may clear the latter.
    OnMountChanged();
}

// Allows single point alignment only for the two equatorial mounts, offsets 2 and 3. For the
// Dobsonian types the box is cleared as well as disabled, so OnOK stores 0 for it.
void CEncoderSystemSetupDlg::OnMountChanged()
{
    const bool equatorial = IsControlChecked(this, kMountFirst + 2) || IsControlChecked(this, kMountFirst + 3);
    if (auto* box = FindControl<QCheckBox>(this, kSinglePoint)) {
        if (!equatorial)
            box->setChecked(false);
        box->setEnabled(equatorial);
    }
}

int32_t CEncoderSystemSetupDlg::OnOK()
{
    GlobalParamsRecord& g = GlobalParams;
    int32_t v = 0;
    // A rejected Dec step count sends the user back to the first field.
    if (!TakeInteger(this, kStepsRa, -100000, 100000, kStepsRa, &v))
        return 0;
    // A sign is accepted but dropped, so -8192 is stored as 8192; direction is held by the
    // separate reverse flags.
    g.encoderResRa = std::abs(v);
    if (!TakeInteger(this, kStepsDec, -100000, 100000, kStepsRa, &v))
        return 0;
    g.encoderResDec = std::abs(v);
    // Pairs each range field with its destination. The order decides which bad entry is reported
    // first, and here the focus goes to the rejected field itself. Unlike the step counts,
    // negative limits are kept.
    const struct {
        int32_t id;
        int32_t* field;
    } ranges[] = {{kMinRa, &g.encoderMinRa}, {kMaxRa, &g.encoderMaxRa}, {kMinDec, &g.encoderMinDec},
                  {kMaxDec, &g.encoderMaxDec}};
    for (const auto& r : ranges) {
        if (!TakeInteger(this, r.id, -100000, 100000, r.id, &v))
            return 0;
        *r.field = v;
    }
    g.encoderReverseRa = IsControlChecked(this, kReverseRa) ? 1 : 0;
    g.encoderReverseDec = IsControlChecked(this, kReverseDec) ? 1 : 0;
    // The radio offset becomes the mount value; if none were checked, the previous mount would
    // remain.
    for (int32_t i = 0; i < 4; ++i)
        if (IsControlChecked(this, kMountFirst + i))
            g.encoderMount = i;
    g.encoderSinglePoint = IsControlChecked(this, kSinglePoint) ? 1 : 0;
    // A failed write is reported, but the dialog still closes as accepted and the new values stay
    // in GlobalParams for this session.
    if (WriteGlobalParams() != kGlobalWriteOk)
        ScopeWarning("Error writing file global.ovp.");
    done(kDialogOk);
    return 1;
}

int32_t CEncoderSystemSetupDlg::OnCancel()
{
    done(kDialogCancel);
    return 1;
}

void CEncoderSystemSetupDlg::OnGetSteps()
{
    // The destructor closes a temporarily opened port on every return path below, including the
    // error return.
    TemporaryPort port;
    if (!port.ok())
        return;
    const ScopeStatus r = ReadEncoderResolution();
    if (r != kScopeOk) {
        char text[80];
        std::snprintf(text, sizeof text, "Error getting encoder resolution, code %d.", static_cast<int>(r));
        ScopeWarning(text);
        return;
    }
    // The call returns only a status, so the step counts and reverse flags are shown from
    // GlobalParams. The range fields are not refreshed and keep what the user typed.
    SetControlText(this, kStepsRa, std::to_string(GlobalParams.encoderResRa));
    SetControlText(this, kStepsDec, std::to_string(GlobalParams.encoderResDec));
    SetControlChecked(this, kReverseRa, GlobalParams.encoderReverseRa != 0);
    SetControlChecked(this, kReverseDec, GlobalParams.encoderReverseDec != 0);
}

void CEncoderSystemSetupDlg::OnSendSteps()
{
    int32_t ra = 0, dec = 0;
    // Sending demands 100 to 100000, stricter than OnOK, which also takes zero and negative
    // entries. The second field is not read if the first fails, so the user sees one warning at a
    // time.
    if (!TakeInteger(this, kStepsRa, 100, 100000, kStepsRa, &ra)
        || !TakeInteger(this, kStepsDec, 100, 100000, kStepsRa, &dec))
        return;
    // The resolution calls below take no arguments, so the entries have to be in GlobalParams
    // before either is made.
    GlobalParams.encoderReverseRa = IsControlChecked(this, kReverseRa) ? 1 : 0;
    GlobalParams.encoderReverseDec = IsControlChecked(this, kReverseDec) ? 1 : 0;
    GlobalParams.encoderResRa = ra;
    GlobalParams.encoderResDec = dec;
    // Created only after validation, so a bad entry never opens the port.
    TemporaryPort port;
    if (!port.ok())
        return;
    const ScopeStatus r = type_ == kScopeMicroGuider ? SetMicroGuiderResolution() : SetEncoderResolution();
    // The popup hook is optional and may be null.
    if (r == kScopeOk && g_scopeHooks.showTimedPopup != nullptr)
        g_scopeHooks.showTimedPopup("Resolution Set.", 500);
}

// --- Initial Telescope Position ---

CInitialTelescopePositionDlg::CInitialTelescopePositionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Initial Telescope Position"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* group = new QButtonGroup(this);
    const char* kNames[3] = {"Vertical", "Level", "Dec = 0"};
    for (int32_t i = 0; i < 3; ++i) {
        auto* r = Named(new QRadioButton(QString::fromLatin1(kNames[i]), this), kVerticalRadio + i);
        group->addButton(r, i);
        grid->addWidget(r, i, 0);
    }
    grid->addWidget(Named(new QLineEdit(this), kVerticalAngle), 0, 1);
    grid->addWidget(Named(new QLineEdit(this), kLevelAngle), 1, 1);
    layout->addLayout(grid);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
    SetControlChecked(this, kVerticalRadio + std::clamp(GlobalParams.scopeInitialPosition, 0, 2), true);
    char text[32];
    // Only three decimals survive the round trip through the field: a stored 89.1236 is shown as
    // 89.124, and OK then stores 89.124.
    std::snprintf(text, sizeof text, "%.3f", GlobalParams.scopeVerticalAngle);
    SetControlText(this, kVerticalAngle, text);
    std::snprintf(text, sizeof text, "%.3f", GlobalParams.scopeLevelAngle);
    SetControlText(this, kLevelAngle, text);
}

// Checks everything before storing anything, then reads the encoders and sets the altitude zero. A
// rejected entry returns 0 with GlobalParams unchanged.
int32_t CInitialTelescopePositionDlg::OnOK()
{
    int32_t position = kInitialVertical;
    for (int32_t i = 0; i < 3; ++i)
        if (IsControlChecked(this, kVerticalRadio + i))
            position = i;
    const int32_t mount = GlobalParams.encoderMount;
    if ((mount == kMountEquatorialDriven || mount == kMountEquatorialUndriven) && position != kInitialDecZero) {
        ScopeWarning("A Mount Type of Equatorial was selected in Encoder Options.\nInitial position must be set to 'Dec = 0'.");
        return 0;
    }
    double angles[2] = {};
    const int32_t ids[2] = {kVerticalAngle, kLevelAngle};
    // Both angles are checked whichever position is chosen, because both are stored.
    for (int i = 0; i < 2; ++i) {
        const NumberCheck c = ReadAngle(EditText(this, ids[i]), &angles[i]);
        if (c != kNumberOk) {
            ScopeWarning(c == kNumberInvalid ? "Invalid value." : "Value is out of range.");
            FocusField(this, ids[i]);
            return 0;
        }
    }
    GlobalParams.scopeInitialPosition = position;
    GlobalParams.scopeVerticalAngle = static_cast<float>(angles[0]);
    GlobalParams.scopeLevelAngle = static_cast<float>(angles[1]);
    // The encoders must be read before the altitude zero is set. On failure the dialog ends as
    // cancelled, without the confirmation that OnCancel asks for, though the position and angles
    // are already stored.
    const ScopeStatus r = QueryEncoders();
    if (r != kScopeOk) {
        TellCode(r);
        done(kDialogCancel);
        return 1;
    }
    // Any position other than kInitialVertical, including Dec = 0, passes the second angle. The
    // value passed is the full double, not the float kept in GlobalParams.
    SetAltitudeZero(position, position == kInitialVertical ? angles[0] : angles[1]);
    done(kDialogOk);
    return 1;
}

int32_t CInitialTelescopePositionDlg::OnCancel()
{
    if (!ConfirmAlignmentCancel())
        return 0;
    done(kDialogCancel);
    return 1;
}

// --- Star Alignment ---

CStarAlignmentDlg::CStarAlignmentDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Star Alignment"));
    auto* layout = new QVBoxLayout(this);
    auto* list = Named(new QListWidget(this), kStarList);
    layout->addWidget(list);
    auto* row = new QHBoxLayout();
    for (int32_t i = 0; i < 2; ++i) {
        const std::string caption = "Star #" + std::to_string(i + 1);
        QPushButton* b = AddNonDefaultButton(this, row, caption.c_str(), kStarButtonFirst + i);
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { OnStar(i); });
    }
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Selected Stars"), this));
    for (int32_t i = 0; i < 2; ++i) {
        auto* e = Named(new QLineEdit(this), kSelectedFirst + i);
        e->setReadOnly(true);
        layout->addWidget(e);
    }
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto, "Align");
    // On failure the list stays empty, so a later click on a star button ends in the "Invalid
    // selection." warning.
    loaded_ = ReadAlignList(&lines_);
    if (!loaded_) {
        ScopeWarning("Error opening file align.lis.");
        return;
    }
    // Items are added in file order, so a list row is also the index into lines_ and the number
    // kept in alignStars. Sorting or filtering the list would break that link.
    for (const std::string& line : lines_)
        list->addItem(Cp1252ToUnicode(line.substr(0, kListColumns)));
    if (list->count() > 0)
        list->setCurrentRow(0);
    // Shows earlier choices. An index of -1 (nothing chosen) or one beyond the end of the current
    // file leaves the field blank.
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t chosen = GlobalParams.alignStars[i];
        if (chosen >= 0 && chosen < static_cast<int32_t>(lines_.size()))
            SetControlText(this, kSelectedFirst + i, lines_[static_cast<size_t>(chosen)]);
    }
}

void CStarAlignmentDlg::OnStar(int32_t star)
{
    auto* list = FindControl<QListWidget>(this, kStarList);
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    if (row < 0 || row >= static_cast<int32_t>(lines_.size())) {
        ScopeWarning("Invalid selection.");
        return;
    }
    // 1 - star is the other slot: 0 checks 1 and 1 checks 0. Choosing the same star again for its
    // own slot is allowed.
    if (GlobalParams.alignStars[1 - star] == row) {
        ScopeWarning("This star has already been selected.  Choose another.");
        return;
    }
    // The choice is stored at the click, not at OK, so cancelling the dialog does not restore the
    // previous star.
    GlobalParams.alignStars[star] = row;
    SetControlText(this, kSelectedFirst + star, lines_[static_cast<size_t>(row)]);
}

// OnStar has already stored the choices, so this only refuses to close while a slot in use still
// holds -1, the mark for no star.
int32_t CStarAlignmentDlg::OnOK()
{
    const int32_t count = std::clamp(GlobalParams.alignStarCount, 1, 5);
    for (int32_t i = 0; i < count; ++i)
        if (GlobalParams.alignStars[i] == -1) {
            ScopeWarning("Two alignment stars have not been selected yet.");
            return 0;
        }
    done(kDialogOk);
    return 1;
}

int32_t CStarAlignmentDlg::OnCancel()
{
    if (!ConfirmAlignmentCancel())
        return 0;
    done(kDialogCancel);
    return 1;
}

// --- Single Point Alignment ---

CSinglePointAlignmentDlg::CSinglePointAlignmentDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Single Point Alignment"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Center the telescope on the point shown in the Readout Bar,\n"
                                                "then click OK to take it as the alignment reference."),
                                 this));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

int32_t CSinglePointAlignmentDlg::OnOK()
{
    const ScopeStatus r = QueryEncoders();
    if (r != kScopeOk) {
        TellCode(r);
    } else {
        // The reference time is taken only after the encoders have answered, right before the
        // reference is reset, so both belong to the same reading.
        g_alignRefTick = GetTickCount();
        ResetEncoderReference();
    }
    done(kDialogOk);
    return 1;
}

int32_t CSinglePointAlignmentDlg::OnCancel()
{
    done(kDialogCancel);
    return 1;
}

// --- Local Sync ---

CLocalSyncDlg::CLocalSyncDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Local Sync"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The telescope position will be synchronised to the Readout Bar\n"
                                                "coordinates for objects near that point."),
                                 this));
    layout->addWidget(Named(new QCheckBox(QStringLiteral("Do not ask for confirmation in the future."), this),
                            kDontAskCheck));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

// The checkbox is the inverse of the setting: ticked stores 0, unticked stores 1. The box starts
// unticked, so a plain OK keeps confirmation on. The menu item is then brought into line through
// an optional hook; the sync itself is not done here.
int32_t CLocalSyncDlg::OnOK()
{
    GlobalParams.scopeConfirmSyncs = IsControlChecked(this, kDontAskCheck) ? 0 : 1;
    if (g_initHooks.checkMenuItem != nullptr)
        g_initHooks.checkMenuItem(kCmdConfirmSyncs, GlobalParams.scopeConfirmSyncs);
    done(kDialogOk);
    return 1;
}

// Leaves the confirmation setting as it was, even if the box was ticked.
int32_t CLocalSyncDlg::OnCancel()
{
    done(kDialogCancel);
    return 1;
}
