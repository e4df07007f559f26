#include "images/image_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cstdio>
#include <string>

#include "chart/render_pass.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kBrightnessSlider = 1220;
constexpr int32_t kContrastSlider = 1221;
constexpr int32_t kBrightnessText = 1227;
constexpr int32_t kContrastText = 1228;
constexpr int32_t kBrightnessStepEdit = 1229;
constexpr int32_t kContrastStepEdit = 1230;
constexpr int32_t kDefaultButton = 1051;
constexpr int kMaxBrightness = 100;
constexpr int kMaxContrast = 120;
constexpr int kMinStep = 1;
constexpr int kMaxStep = 20;

template <class T>
T* Control(QDialog* dialog, int32_t id)
{
    return dialog->findChild<T*>(QString::number(id));
}

QSlider* MakeSlider(QDialog* dialog, int32_t id, int range, int tick)
{
    auto* s = new QSlider(Qt::Horizontal, dialog);
    s->setObjectName(QString::number(id));
    s->setRange(-range, range);
    s->setTickInterval(tick);
    s->setTickPosition(QSlider::TicksBelow);
    s->setPageStep(5);
    return s;
}

// Reads an increment; false after showing why it is refused.
bool ReadStep(QDialog* dialog, int32_t id, int32_t* value)
{
    auto* edit = Control<QLineEdit>(dialog, id);
    const std::string text = edit != nullptr ? edit->text().toStdString() : std::string();
    int v = 0;
    const char* message = nullptr;
    char range[80];
    if (std::sscanf(text.c_str(), "%d", &v) != 1) {
        message = "Invalid value.";
    } else if (v < kMinStep || v > kMaxStep) {
        std::snprintf(range, sizeof range, "Value is out of range.\nValid range is %d to %d.", kMinStep, kMaxStep);
        message = range;
    }
    if (message != nullptr) {
        (void)ShowMessage(message, kButtonsOk, kIconWarning);
        if (edit != nullptr) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    *value = v;
    return true;
}

}  // namespace

CImageAdjustmentDlg::CImageAdjustmentDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Image Adjustment"));
    auto* layout = new QVBoxLayout(this);
    const struct {
        const char* caption;
        int32_t slider, text, range, tick;
    } rows[] = {{"Brightness", kBrightnessSlider, kBrightnessText, kMaxBrightness, 20},
                {"Contrast", kContrastSlider, kContrastText, kMaxContrast, 24}};
    for (const auto& r : rows) {
        auto* line = new QHBoxLayout();
        line->addWidget(new QLabel(QString::fromLatin1(r.caption), this));
        QSlider* slider = MakeSlider(this, r.slider, r.range, r.tick);
        line->addWidget(slider, 1);
        auto* value = new QLabel(this);
        value->setObjectName(QString::number(r.text));
        value->setMinimumWidth(40);
        line->addWidget(value);
        layout->addLayout(line);
        // Redraw when the thumb is let go or moved by keys and clicks; a drag
        // only updates the number.
        connect(slider, &QSlider::sliderMoved, this, [this, slider](int v) { OnSliderMoved(slider, v, kRedrawNever); });
        connect(slider, &QSlider::sliderReleased, this,
                [this, slider] { OnSliderMoved(slider, slider->value(), kRedrawAlways); });
        connect(slider, &QSlider::actionTriggered, this, [this, slider](int action) {
            if (action != QAbstractSlider::SliderMove)
                OnSliderMoved(slider, slider->sliderPosition(), kRedrawIfChanged);
        });
    }
    const struct {
        const char* caption;
        int32_t id;
    } steps[] = {{"Brightness hot-key increment", kBrightnessStepEdit}, {"Contrast hot-key increment", kContrastStepEdit}};
    for (const auto& s : steps) {
        auto* line = new QHBoxLayout();
        line->addWidget(new QLabel(QString::fromLatin1(s.caption), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(s.id));
        edit->setMaxLength(4);
        line->addWidget(edit);
        layout->addLayout(line);
    }
    auto* buttons = new QHBoxLayout();
    auto* def = new QPushButton(QStringLiteral("Default"), this);
    def->setObjectName(QString::number(kDefaultButton));
    def->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(def);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(def, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
}

void CImageAdjustmentDlg::OnInitDialog()
{
    if (auto* s = Control<QSlider>(this, kBrightnessSlider))
        s->setValue(g_skyImageBrightness);
    if (auto* s = Control<QSlider>(this, kContrastSlider))
        s->setValue(g_skyImageContrast);
    if (auto* t = Control<QLabel>(this, kBrightnessText))
        t->setText(QString::number(g_skyImageBrightness));
    if (auto* t = Control<QLabel>(this, kContrastText))
        t->setText(QString::number(g_skyImageContrast));
    if (auto* e = Control<QLineEdit>(this, kBrightnessStepEdit))
        e->setText(QString::number(ViewParams.imageBrightnessStep));
    if (auto* e = Control<QLineEdit>(this, kContrastStepEdit))
        e->setText(QString::number(ViewParams.imageContrastStep));
}

void CImageAdjustmentDlg::OnSliderMoved(QSlider* slider, int value, RedrawRule rule)
{
    if (slider == nullptr)
        return;
    const bool contrast = slider->maximum() == kMaxContrast;
    int32_t& setting = contrast ? g_skyImageContrast : g_skyImageBrightness;
    const int32_t limit = contrast ? kMaxContrast : kMaxBrightness;
    value = value < -limit ? -limit : (value > limit ? limit : value);
    const bool changed = setting != value;
    setting = value;
    if (auto* t = Control<QLabel>(this, contrast ? kContrastText : kBrightnessText))
        t->setText(QString::number(value));
    if (rule == kRedrawAlways || (rule == kRedrawIfChanged && changed))
        RedrawChart();
}

void CImageAdjustmentDlg::OnDefault()
{
    g_skyImageBrightness = 0;
    g_skyImageContrast = 0;
    OnInitDialog();
    RedrawChart();
}

int32_t CImageAdjustmentDlg::OnOK()
{
    int32_t brightnessStep = 0, contrastStep = 0;
    if (!ReadStep(this, kBrightnessStepEdit, &brightnessStep) || !ReadStep(this, kContrastStepEdit, &contrastStep))
        return 0;
    ViewParams.imageBrightnessStep = brightnessStep;
    ViewParams.imageContrastStep = contrastStep;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CImageAdjustmentDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}
