// The Database Utility's list filter and its dialogs.
#include "deepsky/dso_list_filter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/constell_file.h"
#include "chart/coord_format.h"
#include "deepsky/dialog_numbers.h"
#include "deepsky/dso_display_dialogs.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"

// 0 for arc minutes, anything else for arc seconds. The limits g_dsoListSizeMin and
// g_dsoListSizeMax are kept as typed, in this unit, so the three values have to be saved and
// restored together.
int32_t g_dsoListSizeUnit = 0;
// Set to 1 when a filter dialog is closed with OK; a cancel leaves it as it was.
int32_t g_dbUtilFiltersChanged = 0;

namespace {

constexpr int32_t kListTypes = 21;
constexpr int32_t kListCatalogues = 157;
constexpr int32_t kLastListedCatalogue = 156;   // entry 156 stands for 156 and up
// 90 degrees in the two units used here: tenths of an arc second for the stored limits (90 x
// 36000) and, below, whole arc seconds for typed values (90 x 3600).
constexpr int32_t kMaxDecUnits = 3240000;
constexpr int32_t kMaxDecArcsec = 324000;
constexpr float kDaySeconds = 86400.0f;
constexpr int32_t kFieldChars = 19;

// The position in this table is the object's type number: it also indexes g_dsoListTypeOn and the
// check boxes, so the order can't be changed on its own.
const char* const kListTypeNames[kListTypes] = {
    "Galaxy", "Double Galaxy", "Multiple Galaxy", "Galaxy Cluster", "Globular Cluster", "Open Cluster",
    "Cluster+Nebula", "Planetary", "SNR", "Knot in Galaxy", "Bright Nebula", "Dark Nebula", "Asterism",
    "Quasar", "Radio Source", "X-Ray Source", "Single Star", "Double Star", "Triple Star", "Unknown",
    "Non-Existent"};

std::string FieldText(QDialog* dialog, int32_t id, size_t maxChars)
{
    auto* edit = FindControl<QLineEdit>(dialog, id);
    if (edit == nullptr)
        return {};
    std::string text = UnicodeToCp1252(edit->text());
    if (text.size() > maxChars)
        text.resize(maxChars);
    return text;
}

// Up to three numbers; returns how many were read.
int32_t ScanThree(const std::string& text, float* a, float* b, float* c)
{
    *a = *b = *c = 0.0f;
    // sscanf returns EOF, a negative number, for empty text; that counts as nothing read. Parts
    // not typed keep their 0, so "12 30" gives 12, 30 and 0.
    const int n = std::sscanf(text.c_str(), "%f %f %f", a, b, c);
    return n < 0 ? 0 : n;
}

// A magnitude in tenths (0.01 added against the float's representation),
// when that lies in [low, high].
bool TenthsWithin(float value, int32_t low, int32_t high, int32_t* tenths)
{
    // A typed 6.3 becomes about 63.1 and is stored as 63, even when the float lies slightly below
    // 6.3.
    return FieldValueToInt((value + 0.01f) * 10.0f, low, high, tenths) == kFieldIntOk;
}

// The parts of a typed position are bounded one by one before they are
// summed: a sum of huge parts could pass the range test and still overflow
// the conversion to units. No part is negative: only the Dec sign in front
// makes a value negative, and a negative part would be subtracted from the
// others ("12 -30 0" would be 11h 30m).
constexpr float kLargestPositionPart = 1.0e6f;

bool PartsBounded(float a, float b, float c)
{
    for (float v : {a, b, c})
        if (!InDialogRange(v, 0.0, kLargestPositionPart))
            return false;
    return true;
}

QPushButton* AddPush(QWidget* parent, QBoxLayout* row, int32_t id, const char* text)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    row->addWidget(button);
    return button;
}

// A template because OnOK belongs to the dialog classes and not to QDialog. OK leaves closing to
// OnOK, which can refuse; Cancel closes at once and restores nothing, so undoing is left to the
// command that opened the dialog.
template <typename Dialog>
void AddOkCancelRow(Dialog* dialog, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    QPushButton* ok = AddPush(dialog, row, kDialogOk, "OK");
    QPushButton* cancel = AddPush(dialog, row, kDialogCancel, "Cancel");
    ok->setDefault(true);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(kDialogCancel); });
}

// Written so that ScanThree can read it back: three numbers parted by blanks, short enough for the
// kFieldChars at which the field is cut. "%0d" has no width and so adds no leading zeros.
std::string RaFieldText(int32_t ra)
{
    int h = 0, m = 0;
    float s = 0.0f;
    SplitRa(ra, &h, &m, &s);
    char text[48];
    std::snprintf(text, sizeof text, "%0d  %0d  %.3f", h, m, s);
    return text;
}

// The sign is taken from the whole value and written on its own, as the degrees can be 0: -18000
// is half a degree south and shows as "-0  30  0", where a signed 0 would lose the minus.
std::string DecFieldText(int32_t dec)
{
    int d = 0, m = 0, s = 0;
    SplitDec(std::abs(dec), &d, &m, &s);
    char text[48];
    std::snprintf(text, sizeof text, "%c%0d  %0d  %0d", dec < 0 ? '-' : '+', d, m, s);
    return text;
}

} // namespace

// Takes a snapshot of the settings, so that PassesDsoListFilter needs no globals while objects are
// tested.
DsoListFilter CurrentDsoListFilter()
{
    DsoListFilter f;
    // Sizes are compared in arc seconds whatever the dialog's unit: a limit of 2.5 arc minutes
    // becomes 150.
    const float unit = g_dsoListSizeUnit == 0 ? 60.0f : 1.0f;
    f.magMin = g_dsoListMagMin;
    f.magMax = g_dsoListMagMax;
    f.sizeMinArcsec = g_dsoListSizeMin * unit;
    f.sizeMaxArcsec = g_dsoListSizeMax * unit;
    // Carried over unconverted: RA in hundredths of a second of time, Dec in tenths of an arc
    // second. The candidate's ra and dec must be in the same units.
    f.raMin = g_dsoFilterRaMin;
    f.raMax = g_dsoFilterRaMax;
    f.decMin = g_dsoListDecMin;
    f.decMax = g_dsoListDecMax;
    f.ignoreRa = g_dsoFilterIgnore[kIgnoreRa] != 0;
    f.ignoreDec = g_dsoFilterIgnore[kIgnoreDec] != 0;
    f.ignoreMag = g_dsoFilterIgnore[kIgnoreMag] != 0;
    f.ignoreSize = g_dsoFilterIgnore[kIgnoreSize] != 0;
    f.includeUnknownMag = g_dsoListIncludeUnknownMag != 0;
    f.includeUnknownSize = g_dsoListIncludeUnknownSize != 0;
    for (int32_t t = 0; t < kListTypes; ++t)
        f.typeOn[t] = g_dsoListTypeOn[t] != 0;
    f.catalogueTest = g_dsoListCatalogueFilterActive != 0;
    for (int32_t c = 0; c < kListCatalogues; ++c)
        f.catalogueOn[c] = g_dsoListCatalogueOn[c] != 0;
    for (int32_t c = 0; c < kConstellationCount; ++c)
        f.constellationOn[c] = g_dsoConstFilter[c] != 0;
    return f;
}

// An object passes when no test rejects it. The RA, Dec, magnitude and size limits are inclusive
// at both ends, and a row set to Ignore is not tested.
bool PassesDsoListFilter(const DsoListFilter& f, const DsoListCandidate& o)
{
    // The type indexes typeOn below, so a number outside the table has to be turned away before
    // that.
    if (o.type < 0 || o.type >= kListTypes)
        return false;
    // One switched-on catalogue among the object's is enough; an object with an empty list fails.
    // Objects that don't take the test go straight on to the next one.
    if (f.catalogueTest && o.takesCatalogueTest) {
        bool listed = false;
        for (int32_t i = 0; i < o.catalogueCount && !listed; ++i) {
            const int32_t c = o.catalogues[i];
            listed = f.catalogueOn[std::min(c, kLastListedCatalogue)];
        }
        if (!listed)
            return false;
    }
    if (!f.ignoreRa) {
        // A maximum below the minimum means a range across 0h. From 23h (8280000) to 1h (360000),
        // an object at 0h 30m (180000) passes through the second form, where meeting either limit
        // is enough.
        const bool inside = f.raMax >= f.raMin ? (o.ra >= f.raMin && o.ra <= f.raMax)
                                               : (o.ra >= f.raMin || o.ra <= f.raMax);
        if (!inside)
            return false;
    }
    if (!f.ignoreDec && (o.dec < f.decMin || o.dec > f.decMax))
        return false;
    if (!f.typeOn[o.type])
        return false;
    if (!f.ignoreMag) {
        // Magnitude 0 stands for unknown and is decided by the switch alone; a bright limit of 0
        // doesn't let such objects in.
        if (o.magnitude == 0 ? !f.includeUnknownMag : (o.magnitude < f.magMin || o.magnitude > f.magMax))
            return false;
    }
    if (!f.ignoreSize) {
        if (o.majorAxis == 0) {
            if (!f.includeUnknownSize)
                return false;
        } else {
            // The axis is in tenths of its own unit: 25 is either 2.5 arc minutes, giving 150, or
            // 2.5 arc seconds, giving 2.5.
            const float size = o.majorAxis / 10.0f * (o.sizeInArcsec ? 1.0f : 60.0f);
            if (size < f.sizeMinArcsec || size > f.sizeMaxArcsec)
                return false;
        }
    }
    // A number outside the table means there is no constellation to test, and the object stays in.
    if (o.constellation >= 0 && o.constellation < kConstellationCount && !f.constellationOn[o.constellation])
        return false;
    return true;
}

int32_t RaHundredthsOfSecond(double hours, double minutes, double seconds)
{
    // One hour is 360000 units, so 12h 30m gives 4320000 + 180000 = 4500000. The 0.005 makes up
    // for values a float holds slightly too low: 0.29 seconds arrives as 0.28999999 and would be
    // cut to 28 instead of 29.
    return static_cast<int32_t>(std::trunc(hours * 360000.0 + minutes * 6000.0 + seconds * 100.0 + 0.005));
}

int32_t DecTenthsOfArcsec(int32_t sign, double degrees, double arcMinutes, double arcSeconds)
{
    // The sign is applied after the cut, so north and south are cut alike, and it works with 0
    // degrees: sign -1 with 0 30 0 gives -18000.
    return sign * static_cast<int32_t>(std::trunc(degrees * 36000.0 + arcMinutes * 600.0 + arcSeconds * 10.0 + 0.05));
}

// Fills *out on success alone. On failure badField is 0 for RA or 1 for Dec, and the message is
// ready to show. The Dec parts are never negative; the sign is in decSign.
RaDecParseResult ParseRaDecTexts(const std::string& raText, const std::string& decText, RaDecFields* out)
{
    RaDecFields v;
    if (ScanThree(raText.substr(0, kFieldChars), &v.raH, &v.raM, &v.raS) == 0)
        return {false, 0, "Invalid value for RA."};
    std::string dec = decText.substr(0, kFieldChars);
    const size_t first = dec.find_first_not_of(' ');
    dec = first == std::string::npos ? std::string() : dec.substr(first);
    v.decSign = 1;
    if (!dec.empty()) {
        const char c = dec[0];
        // Replacing the sign with a blank lets the scan read past a letter, and holding it apart
        // keeps the south of "-0 30 0", whose first number alone would be 0.
        if (c == '-' || c == 's' || c == 'S') {
            dec[0] = ' ';
            v.decSign = -1;
        } else if (c == '+' || c == 'n' || c == 'N') {
            dec[0] = ' ';
        }
    }
    if (ScanThree(dec, &v.decD, &v.decM, &v.decS) == 0)
        return {false, 1, "Invalid value for Dec."};
    const float raSeconds = v.raH * 3600.0f + v.raM * 60.0f + v.raS;
    // Written as a negated range so that a NaN, for which both comparisons are false, is rejected
    // as well. 24h itself (86400) is accepted.
    if (!PartsBounded(v.raH, v.raM, v.raS) || !(raSeconds >= 0.0f && raSeconds <= kDaySeconds))
        return {false, 0, "RA is out of range.\nValid range is 0 to 24h."};
    const double decArcsec = static_cast<double>(v.decD) * 3600.0 + v.decM * 60.0 + v.decS;
    // Truncated to whole arc seconds, as the limits are stated.
    if (!PartsBounded(v.decD, v.decM, v.decS) || !(decArcsec > -kMaxDecArcsec - 1.0 && decArcsec < kMaxDecArcsec + 1.0))
        return {false, 1, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."};
    *out = v;
    return {true, 0, nullptr};
}

void ReportFieldError(QDialog* dialog, int32_t id, const std::string& text)
{
    (void)ShowMessage(text, kButtonsOk, kIconWarning);
    if (dialog == nullptr)
        return;
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        edit->setFocus();
        edit->selectAll();
    } else if (auto* widget = FindControl<QWidget>(dialog, id)) {
        widget->setFocus();
    }
}

// Returns 1 and sets all seven outputs, or reports the error on the field at fault, returns 0 and
// leaves the outputs alone. A caller just has to stop.
int32_t ValidateRaDecFields(QDialog* dialog, int32_t raId, int32_t decId, float* raH, float* raM, float* raS,
                            float* decD, float* decM, float* decS, int32_t* decSign)
{
    RaDecFields v;
    const RaDecParseResult r =
        ParseRaDecTexts(FieldText(dialog, raId, kFieldChars), FieldText(dialog, decId, kFieldChars), &v);
    if (!r.ok) {
        ReportFieldError(dialog, r.badField == 0 ? raId : decId, r.message);
        return 0;
    }
    *raH = v.raH;
    *raM = v.raM;
    *raS = v.raS;
    *decD = v.decD;
    *decM = v.decM;
    *decS = v.decS;
    *decSign = v.decSign;
    return 1;
}

// --- Set Filter Parameters ---

CSetFilterParametersDlg::CSetFilterParametersDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Filter Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    const char* heads[] = {"", "Ignore", "Min\n(Bright)", "{ Range }", "Max\n(Faint)", "Include if\nUnknown"};
    for (int32_t c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 0, c);
    // The ids given here are the ones edit() and check() look up in the other methods. An unknown
    // id of 0 means that the row gets no "Include if Unknown" box.
    struct Row {
        const char* label;
        int32_t ignore, low, high;
        const char* range;
        int32_t unknown;
    } rows[] = {{"Mag", 1019, 3600, 3601, "{0.1 - 25.5}", 3608},
                {"Size", 1020, 3602, 3603, "{0.0 - 9999.9}", 3609},
                {"RA", 1021, 3604, 3605, "h  m  s", 0},
                {"Dec", 1022, 3606, 3607, "{-}d  m  s", 0}};
    for (int32_t r = 0; r < 4; ++r) {
        const Row& row = rows[r];
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), this), r + 1, 0);
        auto* ignore = Named(new QCheckBox(this), row.ignore);
        grid->addWidget(ignore, r + 1, 1);
        // Maps the table row to the setting's index, so the order on screen doesn't depend on the
        // array's.
        connect(ignore, &QCheckBox::clicked, this, [this, r] { OnIgnore(r == 0 ? kIgnoreMag : r == 1 ? kIgnoreSize : r == 2 ? kIgnoreRa : kIgnoreDec); });
        grid->addWidget(Named(new QLineEdit(this), row.low), r + 1, 2);
        grid->addWidget(new QLabel(QString::fromLatin1(row.range), this), r + 1, 3);
        grid->addWidget(Named(new QLineEdit(this), row.high), r + 1, 4);
        if (row.unknown != 0)
            grid->addWidget(Named(new QCheckBox(this), row.unknown), r + 1, 5);
    }
    layout->addLayout(grid);
    auto* units = new QHBoxLayout();
    units->addWidget(new QLabel(QStringLiteral("Size Units"), this));
    // Radio buttons with the same parent exclude each other in Qt, so OnOK needs to read arcMin_
    // alone.
    arcMin_ = Named(new QRadioButton(QStringLiteral("arc-min"), this), 3610);
    arcSec_ = Named(new QRadioButton(QStringLiteral("arc-sec"), this), 3611);
    units->addWidget(arcMin_);
    units->addWidget(arcSec_);
    layout->addLayout(units);
    AddOkCancelRow(this, layout);
}

// Finds a control by object name, the id in decimal. The methods below use the result directly, so
// an id has to exist in the constructor.
QLineEdit* CSetFilterParametersDlg::edit(int32_t id) const { return findChild<QLineEdit*>(QString::number(id)); }
QCheckBox* CSetFilterParametersDlg::check(int32_t id) const { return findChild<QCheckBox*>(QString::number(id)); }

// OnDbUtilLimits calls this before the dialog runs. Magnitudes are stored in tenths: 63 becomes
// 6.301 and shows as 6.3. EnableRows comes last and disables the rows whose Ignore setting is on.
void CSetFilterParametersDlg::OnInitDialog()
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", (g_dsoListMagMin + 0.01) / 10.0);
    edit(3600)->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%.1f", (g_dsoListMagMax + 0.01) / 10.0);
    edit(3601)->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%.1f", g_dsoListSizeMin);
    edit(3602)->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%.1f", g_dsoListSizeMax);
    edit(3603)->setText(QString::fromLatin1(text));
    edit(3604)->setText(QString::fromLatin1(RaFieldText(g_dsoFilterRaMin).c_str()));
    edit(3605)->setText(QString::fromLatin1(RaFieldText(g_dsoFilterRaMax).c_str()));
    edit(3606)->setText(QString::fromLatin1(DecFieldText(g_dsoListDecMin).c_str()));
    edit(3607)->setText(QString::fromLatin1(DecFieldText(g_dsoListDecMax).c_str()));
    arcMin_->setChecked(g_dsoListSizeUnit == 0);
    arcSec_->setChecked(g_dsoListSizeUnit != 0);
    check(1019)->setChecked(g_dsoFilterIgnore[kIgnoreMag] != 0);
    check(1020)->setChecked(g_dsoFilterIgnore[kIgnoreSize] != 0);
    check(1021)->setChecked(g_dsoFilterIgnore[kIgnoreRa] != 0);
    check(1022)->setChecked(g_dsoFilterIgnore[kIgnoreDec] != 0);
    check(3608)->setChecked(g_dsoListIncludeUnknownMag != 0);
    check(3609)->setChecked(g_dsoListIncludeUnknownSize != 0);
    EnableRows();
}

// Works from g_dsoFilterIgnore and not from the check boxes, so the setting has to be updated
// before the call.
void CSetFilterParametersDlg::EnableRows()
{
    const bool mag = g_dsoFilterIgnore[kIgnoreMag] == 0;
    const bool size = g_dsoFilterIgnore[kIgnoreSize] == 0;
    const bool ra = g_dsoFilterIgnore[kIgnoreRa] == 0;
    const bool dec = g_dsoFilterIgnore[kIgnoreDec] == 0;
    edit(3600)->setEnabled(mag);
    edit(3601)->setEnabled(mag);
    check(3608)->setEnabled(mag);
    edit(3602)->setEnabled(size);
    edit(3603)->setEnabled(size);
    check(3609)->setEnabled(size);
    arcMin_->setEnabled(size);
    arcSec_->setEnabled(size);
    edit(3604)->setEnabled(ra);
    edit(3605)->setEnabled(ra);
    edit(3606)->setEnabled(dec);
    edit(3607)->setEnabled(dec);
}

// Writes the setting at once, before OK; on a cancel OnDbUtilLimits puts the old one back.
void CSetFilterParametersDlg::OnIgnore(int32_t row)
{
    const int32_t box = row == kIgnoreMag ? 1019 : row == kIgnoreSize ? 1020 : row == kIgnoreRa ? 1021 : 1022;
    g_dsoFilterIgnore[row] = check(box)->isChecked() ? 1 : 0;
    EnableRows();
}

// Stores limits as it checks them. An error returns 0 with the dialog still open and the limits
// read so far already in the globals; a later cancel puts the old ones back through
// OnDbUtilLimits. Ignored magnitude and size rows keep their limits.
int32_t CSetFilterParametersDlg::OnOK()
{
    float value = 0.0f;
    if (g_dsoFilterIgnore[kIgnoreMag] == 0) {
        if (!ScanDialogNumber(FieldText(this, 3600, 5), &value)) {
            ReportFieldError(this, 3600, "Invalid value for Magnitude Bright Limit.");
            return 0;
        }
        if (!TenthsWithin(value, 0, 250, &g_dsoListMagMin)) {
            ReportFieldError(this, 3600, "Bright magnitude limit is out of range.\nValid range is 0.0 to 25.0.");
            return 0;
        }
        if (!ScanDialogNumber(FieldText(this, 3601, 5), &value)) {
            ReportFieldError(this, 3601, "Invalid value for Magnitude Faint Limit.");
            return 0;
        }
        if (!TenthsWithin(value, 1, 250, &g_dsoListMagMax)) {
            ReportFieldError(this, 3601, "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0.");
            return 0;
        }
        if (g_dsoListMagMax < g_dsoListMagMin) {
            ReportFieldError(this, 3600, "Mag Bright Limit is less than Faint Limit.");
            return 0;
        }
    }
    if (g_dsoFilterIgnore[kIgnoreSize] == 0) {
        if (!ScanDialogNumber(FieldText(this, 3602, 6), &value)) {
            ReportFieldError(this, 3602, "Invalid value for size lower limit.");
            return 0;
        }
        if (!InDialogRange(value, 0.0, 10000.0)) {
            ReportFieldError(this, 3602, "Size lower limit is out of range.\nValid range is 0.0 to 9999.9.");
            return 0;
        }
        g_dsoListSizeMin = value;
        if (!ScanDialogNumber(FieldText(this, 3603, 6), &value)) {
            ReportFieldError(this, 3603, "Invalid value for size upper limit.");
            return 0;
        }
        if (!InDialogRange(value, 0.1f, 10000.0)) {
            ReportFieldError(this, 3603, "Size upper limit is out of range.\nValid range is 0.1 to 9999.9.");
            return 0;
        }
        g_dsoListSizeMax = value;
        if (g_dsoListSizeMax < g_dsoListSizeMin) {
            ReportFieldError(this, 3602, "Upper size limit is less than lower size limit.");
            return 0;
        }
    }
    // RA and Dec are parsed as a pair, low ends first and high ends second, so both rows are read
    // even when one of them is ignored.
    if (g_dsoFilterIgnore[kIgnoreRa] == 0 || g_dsoFilterIgnore[kIgnoreDec] == 0) {
        float h = 0, m = 0, s = 0, d = 0, dm = 0, ds = 0;
        int32_t sign = 1;
        if (ValidateRaDecFields(this, 3604, 3606, &h, &m, &s, &d, &dm, &ds, &sign) == 0)
            return 0;
        g_dsoFilterRaMin = RaHundredthsOfSecond(h, m, s);
        g_dsoListDecMin = DecTenthsOfArcsec(sign, d, dm, ds);
        if (ValidateRaDecFields(this, 3605, 3607, &h, &m, &s, &d, &dm, &ds, &sign) == 0)
            return 0;
        g_dsoFilterRaMax = RaHundredthsOfSecond(h, m, s);
        g_dsoListDecMax = DecTenthsOfArcsec(sign, d, dm, ds);
        // The parser accepts values up to just under one arc second past the pole: 90 0 0.5 gives
        // 3240005 and is brought back to 3240000.
        g_dsoListDecMin = std::clamp(g_dsoListDecMin, -kMaxDecUnits, kMaxDecUnits);
        g_dsoListDecMax = std::clamp(g_dsoListDecMax, -kMaxDecUnits, kMaxDecUnits);
        // Dec alone is checked for order: an RA minimum above the maximum is a valid range across
        // 0h.
        if (g_dsoListDecMax < g_dsoListDecMin) {
            ReportFieldError(this, 3606, "Low Dec is greater than high Dec.");
            return 0;
        }
    }
    // Comes after the last check, so a refused OK leaves the unit and the two "unknown" switches
    // as they were.
    g_dsoListSizeUnit = arcMin_->isChecked() ? 0 : 1;
    g_dsoListIncludeUnknownMag = check(3608)->isChecked() ? 1 : 0;
    g_dsoListIncludeUnknownSize = check(3609)->isChecked() ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

// --- Select Object Types ---

CSelectObjectTypesDlg::CSelectObjectTypesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Object Types"));
    auto* layout = new QVBoxLayout(this);
    for (int32_t t = 0; t < kListTypes; ++t) {
        if (t == 12)
            layout->addWidget(new QLabel(QStringLiteral("Misclassified NGC / IC Objects"), this));
        boxes.push_back(AddCheckBox(this, layout, kListTypeNames[t], 3500 + t));
    }
    auto* row = new QHBoxLayout();
    connect(AddPush(this, row, 3400, "All ON"), &QPushButton::clicked, this, [this] { OnAll(true); });
    connect(AddPush(this, row, 3401, "All OFF"), &QPushButton::clicked, this, [this] { OnAll(false); });
    layout->addLayout(row);
    AddOkCancelRow(this, layout);
}

void CSelectObjectTypesDlg::OnInitDialog()
{
    for (int32_t t = 0; t < kListTypes; ++t)
        boxes[t]->setChecked(g_dsoListTypeOn[t] != 0);
}

// Changes the settings as well as the boxes straight away, so a cancel depends on the copy taken
// by OnDbUtilTypes.
void CSelectObjectTypesDlg::OnAll(bool on)
{
    for (int32_t t = 0; t < kListTypes; ++t) {
        g_dsoListTypeOn[t] = on ? 1 : 0;
        boxes[t]->setChecked(on);
    }
}

int32_t CSelectObjectTypesDlg::OnOK()
{
    for (int32_t t = 0; t < kListTypes; ++t)
        g_dsoListTypeOn[t] = boxes[t]->isChecked() ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

// --- Select Constellations ---

CSelectConstellationsDlg::CSelectConstellationsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Constellations"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    for (int32_t i = 0; i < kConstellationCount; ++i) {
        auto* box = Named(new QCheckBox(QString::fromLatin1(kConstellationAbbrevs[i]), this), 3500 + i);
        // Fills columns of 11 downwards: number 25 goes to row 3 of column 2, both counted from 0.
        grid->addWidget(box, i % 11, i / 11);
        boxes.push_back(box);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    connect(AddPush(this, row, 3400, "All On"), &QPushButton::clicked, this, [this] { OnAll(true); });
    connect(AddPush(this, row, 3401, "All Off"), &QPushButton::clicked, this, [this] { OnAll(false); });
    layout->addLayout(row);
    AddOkCancelRow(this, layout);
}

void CSelectConstellationsDlg::OnInitDialog()
{
    for (int32_t i = 0; i < kConstellationCount; ++i)
        boxes[i]->setChecked(g_dsoConstFilter[i] != 0);
}

// Touches the boxes alone; the settings are first written by OnOK, which is why
// OnDbUtilConstellation needs no copy to restore after a cancel.
void CSelectConstellationsDlg::OnAll(bool on)
{
    for (QCheckBox* box : boxes)
        box->setChecked(on);
}

int32_t CSelectConstellationsDlg::OnOK()
{
    for (int32_t i = 0; i < kConstellationCount; ++i)
        g_dsoConstFilter[i] = boxes[i]->isChecked() ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

// --- the commands ---

void OnDbUtilLimits(QWidget* parent)
{
    // The dialog writes settings while it is open, so they are saved first. A setting added to the
    // dialog has to be added here and to the restore below.
    const int32_t magMin = g_dsoListMagMin, magMax = g_dsoListMagMax;
    const float sizeMin = g_dsoListSizeMin, sizeMax = g_dsoListSizeMax;
    const int16_t unknownMag = g_dsoListIncludeUnknownMag, unknownSize = g_dsoListIncludeUnknownSize;
    const int32_t raMin = g_dsoFilterRaMin, raMax = g_dsoFilterRaMax;
    const int32_t decMin = g_dsoListDecMin, decMax = g_dsoListDecMax;
    int16_t ignore[6];
    std::memcpy(ignore, g_dsoFilterIgnore, sizeof ignore);
    const int32_t unit = g_dsoListSizeUnit;
    CSetFilterParametersDlg dlg(parent);
    dlg.OnInitDialog();
    if (RunModalDialog(dlg) == kDialogOk) {
        g_dbUtilFiltersChanged = 1;
        return;
    }
    g_dsoListMagMin = magMin;
    g_dsoListMagMax = magMax;
    g_dsoListSizeMin = sizeMin;
    g_dsoListSizeMax = sizeMax;
    g_dsoListIncludeUnknownMag = unknownMag;
    g_dsoListIncludeUnknownSize = unknownSize;
    g_dsoFilterRaMin = raMin;
    g_dsoFilterRaMax = raMax;
    g_dsoListDecMin = decMin;
    g_dsoListDecMax = decMax;
    std::memcpy(g_dsoFilterIgnore, ignore, sizeof ignore);
    g_dsoListSizeUnit = unit;
}

void OnDbUtilTypes(QWidget* parent)
{
    // Has to match g_dsoListTypeOn in element type and length, since both copies go by the size of
    // this array.
    int16_t saved[kListTypes];
    std::memcpy(saved, g_dsoListTypeOn, sizeof saved);
    CSelectObjectTypesDlg dlg(parent);
    dlg.OnInitDialog();
    if (RunModalDialog(dlg) == kDialogOk)
        g_dbUtilFiltersChanged = 1;
    else
        std::memcpy(g_dsoListTypeOn, saved, sizeof saved);
}

void OnDbUtilCatalogs(QWidget* parent)
{
    // Stops before anything is saved or opened when the file isn't found in the current directory;
    // the name is matched without regard to case.
    if (FindFileNoCase(".", "catalogs.txt").empty()) {
        (void)ShowMessage("File \"catalogs.txt\" not found.", kButtonsOk);
        return;
    }
    int16_t saved[kListCatalogues];
    std::memcpy(saved, g_dsoListCatalogueOn, sizeof saved);
    const int32_t active = g_dsoListCatalogueFilterActive;
    CCatalogFilterDlg dlg(CCatalogFilterDlg::kListMode, parent);
    dlg.OnInitDialog();
    if (RunModalDialog(dlg) == kDialogOk) {
        g_dbUtilFiltersChanged = 1;
    } else {
        std::memcpy(g_dsoListCatalogueOn, saved, sizeof saved);
        g_dsoListCatalogueFilterActive = active;
    }
}

void OnDbUtilConstellation(QWidget* parent)
{
    CSelectConstellationsDlg dlg(parent);
    dlg.OnInitDialog();
    if (RunModalDialog(dlg) == kDialogOk)
        g_dbUtilFiltersChanged = 1;
}
