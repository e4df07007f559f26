#include "solarsys/solar_filter_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <string>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/subset_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

namespace {

constexpr int kLimitChars = 5;
constexpr float kLowestLimit = 1.0f;
constexpr float kHighestLimit = 25.0f;

enum : int32_t {
    kCometLimit = 3501,
    kCometSuppressUnknown = 3502,
    kAsteroidLimit = 3503,
    kAsteroidSuppressUnknown = 3504,
    kCometAnyMag = 3505,
    kAsteroidAnyMag = 3506,
    kCometLimitLabel = 3507,
    kAsteroidLimitLabel = 3508,
    kFilterAsteroidFile = 1243,
    kFirstClassBox = 3600,
};

// The four class bytes: first box, number of boxes, the box texts.
struct ClassGroup {
    const char* caption;
    int32_t firstBox;
    int32_t count;
    uint8_t ViewParamsRecord::*mask;
    const char* texts[7];
};
const ClassGroup kClassGroups[] = {
    {"Planet Crosser (Code 1)", 3600, 5, &ViewParamsRecord::asteroidOrbitMask,
     {" ECAs", " Perih < 1.0167 AU", " Amors", " Mars", " Outer Planet"}},
    {"MPC Critical (Code 4)", 3605, 7, &ViewParamsRecord::minorClassMaskA, {" 1", " 2", " 3", " 4", " 5", " 6", " 7"}},
    {"Lowell Program (Code 6)", 3612, 6, &ViewParamsRecord::minorClassMaskB, {" 5", " 6", " 7", " 8", " 9", "10"}},
    {"Survey (Code 3)", 3618, 5, &ViewParamsRecord::asteroidSurveyMask, {"PLS", "T-2", "T-3", "UCAS", "T-1"}},
};

QLineEdit* NamedEdit(QWidget* parent, int32_t id)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    e->setMaxLength(kLimitChars);
    e->setMaximumWidth(60);
    return e;
}

// A faint limit: at most 5 characters read as a real number, 1 to 25.
bool ReadLimit(QDialog* d, int32_t id, float* value)
{
    auto* edit = qobject_cast<QLineEdit*>(DialogControl(d, id));
    const std::string text = edit != nullptr ? UnicodeToCp1252(edit->text()).substr(0, kLimitChars) : std::string();
    float v = 0.0f;
    char extra = 0;
    const int n = std::sscanf(text.c_str(), "%f %c", &v, &extra);
    if (n != 1) {
        ShowMessageOk("Invalid value for Magnitude Faint Limit.");
        FocusDlgItemSelectAll(d, id);
        return false;
    }
    if (v < kLowestLimit || v > kHighestLimit) {
        ShowMessageOk("Mag Faint Limit out of range.\nValid range is 1.0 to 25.0.");
        FocusDlgItemSelectAll(d, id);
        return false;
    }
    *value = v;
    return true;
}

}  // namespace

// --- filters ---

CCometAsteroidFiltersDlg::CCometAsteroidFiltersDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comet / Asteroid Filters"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    struct Side {
        const char* caption;
        int32_t limit, label, any, suppress;
    } sides[] = {{"Comets", kCometLimit, kCometLimitLabel, kCometAnyMag, kCometSuppressUnknown},
                 {"Asteroids", kAsteroidLimit, kAsteroidLimitLabel, kAsteroidAnyMag, kAsteroidSuppressUnknown}};
    for (const Side& s : sides) {
        auto* box = new QGroupBox(QString::fromLatin1(s.caption), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(Named<QLabel>(box, s.label, "Faint Mag Limit"), 0, 0);
        grid->addWidget(NamedEdit(box, s.limit), 0, 1);
        auto* any = Named<QCheckBox>(box, s.any, "Plot if any known magnitude");
        grid->addWidget(any, 1, 0, 1, 2);
        grid->addWidget(Named<QCheckBox>(box, s.suppress, "Suppress if magnitude is unknown"), 2, 0, 1, 2);
        QObject::connect(any, &QCheckBox::clicked, this, [this] { OnPlotAnyMag(); });
        top->addWidget(box);
    }
    layout->addLayout(top);
    auto* classes = new QGroupBox(QStringLiteral("Additional filters for Lowell asteroid elements only"), this);
    auto* row = new QHBoxLayout(classes);
    for (const ClassGroup& g : kClassGroups) {
        auto* box = new QGroupBox(QString::fromLatin1(g.caption), classes);
        auto* col = new QVBoxLayout(box);
        for (int32_t i = 0; i < g.count; ++i)
            col->addWidget(Named<QCheckBox>(box, g.firstBox + i, g.texts[i]));
        col->addStretch();
        row->addWidget(box);
    }
    layout->addWidget(classes);
    auto* subset = Named<QPushButton>(this, kFilterAsteroidFile, "Filter Asteroid File");
    layout->addWidget(subset);
    QObject::connect(subset, &QPushButton::clicked, this, [this] { (void)RunCreateAsteroidFileSubset(this); });
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CCometAsteroidFiltersDlg::OnInitDialog()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ViewParams.cometMagLimit));
    qobject_cast<QLineEdit*>(DialogControl(this, kCometLimit))->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ViewParams.minorMagLimit));
    qobject_cast<QLineEdit*>(DialogControl(this, kAsteroidLimit))->setText(QString::fromLatin1(text));
    SetControlChecked(this, kCometAnyMag, ViewParams.cometPlotAnyMag != 0);
    SetControlChecked(this, kAsteroidAnyMag, ViewParams.asteroidIgnoreMagLimit != 0);
    SetControlChecked(this, kCometSuppressUnknown, ViewParams.cometPlotUnknownMag == 0);
    SetControlChecked(this, kAsteroidSuppressUnknown, ViewParams.asteroidPlotUnknownMag == 0);
    for (const ClassGroup& g : kClassGroups) {
        for (int32_t i = 0; i < g.count; ++i)
            SetControlChecked(this, g.firstBox + i, ((ViewParams.*g.mask >> i) & 1) != 0);
    }
    OnPlotAnyMag();
}

void CCometAsteroidFiltersDlg::OnPlotAnyMag()
{
    const bool comet = !IsControlChecked(this, kCometAnyMag);
    const bool asteroid = !IsControlChecked(this, kAsteroidAnyMag);
    DialogControl(this, kCometLimit)->setEnabled(comet);
    DialogControl(this, kCometLimitLabel)->setEnabled(comet);
    DialogControl(this, kAsteroidLimit)->setEnabled(asteroid);
    DialogControl(this, kAsteroidLimitLabel)->setEnabled(asteroid);
}

int32_t CCometAsteroidFiltersDlg::OnOK()
{
    float comet = 0.0f, asteroid = 0.0f;
    if (!ReadLimit(this, kCometLimit, &comet) || !ReadLimit(this, kAsteroidLimit, &asteroid))
        return 0;
    ViewParams.cometMagLimit = comet;
    ViewParams.minorMagLimit = asteroid;
    ViewParams.cometPlotAnyMag = IsControlChecked(this, kCometAnyMag) ? 1 : 0;
    ViewParams.asteroidIgnoreMagLimit = IsControlChecked(this, kAsteroidAnyMag) ? 1 : 0;
    ViewParams.cometPlotUnknownMag = IsControlChecked(this, kCometSuppressUnknown) ? 0 : 1;
    ViewParams.asteroidPlotUnknownMag = IsControlChecked(this, kAsteroidSuppressUnknown) ? 0 : 1;
    bool any = false;
    for (const ClassGroup& g : kClassGroups) {
        uint8_t bits = 0;
        for (int32_t i = 0; i < g.count; ++i) {
            if (IsControlChecked(this, g.firstBox + i))
                bits = static_cast<uint8_t>(bits | (1u << i));
        }
        ViewParams.*g.mask = bits;
        any = any || bits != 0;
    }
    g_minorFilterOn = any ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCometAsteroidFiltersDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- labels ---

namespace {

struct LabelColumn {
    int32_t base;   // 3500 end points, 3600 interior points
    int32_t ViewParamsRecord::*name;
    int32_t ViewParamsRecord::*magnitude;
    int32_t ViewParamsRecord::*number;
    int32_t ViewParamsRecord::*provName;
    int32_t ViewParamsRecord::*date;
    int32_t ViewParamsRecord::*time;
};
const LabelColumn kLabelColumns[] = {
    {3500, &ViewParamsRecord::ssEndLabelName, &ViewParamsRecord::ssEndLabelMag, &ViewParamsRecord::ssEndLabelNumber,
     &ViewParamsRecord::ssEndLabelProvName, &ViewParamsRecord::ssEndLabelDate, &ViewParamsRecord::ssEndLabelTime},
    {3600, &ViewParamsRecord::ssMidLabelName, &ViewParamsRecord::ssMidLabelMag, &ViewParamsRecord::ssMidLabelNumber,
     &ViewParamsRecord::ssMidLabelProvName, &ViewParamsRecord::ssMidLabelDate, &ViewParamsRecord::ssMidLabelTime},
};
const char* const kDateTexts[6] = {"None", "y m d", "y m d.dd", "m d", "m d.dd", "J.D. (UT)"};
const char* const kTimeTexts[3] = {"None", "Local Time", "UT"};
constexpr int32_t kShowLabels = 3520;
constexpr int32_t kDateOffset = 3;    // radios base+3 .. base+8
constexpr int32_t kTimeOffset = 9;    // radios base+9 .. base+11

int32_t CheckedIndex(QDialog* d, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (IsControlChecked(d, first + i))
            return i;
    }
    return 0;
}

}  // namespace

CSolarSystemObjectLabelsDlg::CSolarSystemObjectLabelsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Solar System Object Labels"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    const char* captions[2] = {"Single Points / Track End Points", "Interior Track Points"};
    for (int c = 0; c < 2; ++c) {
        const int32_t base = kLabelColumns[c].base;
        auto* box = new QGroupBox(QString::fromLatin1(captions[c]), this);
        auto* col = new QVBoxLayout(box);
        col->addWidget(Named<QCheckBox>(box, base + 0, "Name"));
        col->addWidget(Named<QCheckBox>(box, base + 1, "Magnitude"));
        col->addWidget(Named<QCheckBox>(box, base + 2, "Number  (Asteroids only)"));
        col->addWidget(Named<QCheckBox>(box, base + 12, "Prov. Name  (Comets only)"));
        auto* dates = new QGroupBox(QStringLiteral("Date"), box);
        auto* dateCol = new QVBoxLayout(dates);
        auto* dateGroup = new QButtonGroup(dates);
        for (int32_t i = 0; i < 6; ++i) {
            auto* r = Named<QRadioButton>(dates, base + kDateOffset + i, kDateTexts[i]);
            dateGroup->addButton(r);
            dateCol->addWidget(r);
        }
        col->addWidget(dates);
        auto* times = new QGroupBox(QStringLiteral("Time"), box);
        auto* timeCol = new QVBoxLayout(times);
        auto* timeGroup = new QButtonGroup(times);
        for (int32_t i = 0; i < 3; ++i) {
            auto* r = Named<QRadioButton>(times, base + kTimeOffset + i, kTimeTexts[i]);
            timeGroup->addButton(r);
            timeCol->addWidget(r);
        }
        col->addWidget(times);
        row->addWidget(box);
    }
    layout->addLayout(row);
    layout->addWidget(
        Named<QCheckBox>(this, kShowLabels, "Show Labels  (must be selected for labels to be displayed)"));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CSolarSystemObjectLabelsDlg::OnInitDialog()
{
    for (const LabelColumn& c : kLabelColumns) {
        SetControlChecked(this, c.base + 0, ViewParams.*c.name != 0);
        SetControlChecked(this, c.base + 1, ViewParams.*c.magnitude != 0);
        SetControlChecked(this, c.base + 2, ViewParams.*c.number != 0);
        SetControlChecked(this, c.base + 12, ViewParams.*c.provName != 0);
        const int32_t date = ViewParams.*c.date >= 0 && ViewParams.*c.date < 6 ? ViewParams.*c.date : 0;
        const int32_t time = ViewParams.*c.time >= 0 && ViewParams.*c.time < 3 ? ViewParams.*c.time : 0;
        SetControlChecked(this, c.base + kDateOffset + date, true);
        SetControlChecked(this, c.base + kTimeOffset + time, true);
    }
    SetControlChecked(this, kShowLabels, ViewParams.ssShowLabels != 0);
}

int32_t CSolarSystemObjectLabelsDlg::OnOK()
{
    for (const LabelColumn& c : kLabelColumns) {
        ViewParams.*c.name = IsControlChecked(this, c.base + 0) ? 1 : 0;
        ViewParams.*c.magnitude = IsControlChecked(this, c.base + 1) ? 1 : 0;
        ViewParams.*c.number = IsControlChecked(this, c.base + 2) ? 1 : 0;
        ViewParams.*c.provName = IsControlChecked(this, c.base + 12) ? 1 : 0;
        ViewParams.*c.date = CheckedIndex(this, c.base + kDateOffset, 6);
        ViewParams.*c.time = CheckedIndex(this, c.base + kTimeOffset, 3);
    }
    ViewParams.ssShowLabels = IsControlChecked(this, kShowLabels) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSolarSystemObjectLabelsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

void ConnectSolarFilterDialogs(CommandRegistry& r)
{
    r.Connect(kCmdSolarSysFilters, [] {
        CCometAsteroidFiltersDlg dialog(g_mainFrameHwnd);
        dialog.OnInitDialog();
        if (RunModalDialog(dialog) == kDialogOk)
            RedrawChart();
    });
    r.Connect(kCmdSolarSysLabelOptions, [] {
        CSolarSystemObjectLabelsDlg dialog(g_mainFrameHwnd);
        dialog.OnInitDialog();
        if (RunModalDialog(dialog) == kDialogOk)
            RedrawChart();
    });
}
