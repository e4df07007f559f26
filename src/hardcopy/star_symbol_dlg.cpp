/*
 * Lets the user edit the star disc sizes, in millimetres, that printed charts use for one of two
 * devices, with a preview window and a printed sample beside the dialog. The dialog works on a
 * copy held in g_starSymbolEdit and g_starBorderEdit: OnInitDialog fills it from GlobalParams, the
 * buttons change it, and OnOK alone stores it back. Preview and sample read that same copy, so
 * typed text reaches them only after ValidateStarSymbolSizes has accepted it. The sample page
 * borrows the print job's globals while it draws and puts them back at the end.
 */
#include "hardcopy/star_symbol_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "hardcopy/hardcopy_globals.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/ui_metrics.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/ui_helpers.h"

// Working sizes in mm, one for each star class. Dialog, preview and sample share this array, so
// two editing sessions at once would overwrite each other.
float g_starSymbolEdit[kStarSymbolClasses] = {};
float g_starBorderEdit = 0.2f;
// Owns the preview window: ShowStarSymbolPreview creates it and CloseStarSymbolPreview deletes it.
// Null while there is no preview.
CStarSymbolWin* g_starSymbolPreview = nullptr;
// printStarSample may be null; the dialog then greys its button and PrintStarSymbolSample returns
// kSampleNoPrinter.
HardcopyDialogHooksRecord g_hardcopyDialogHooks;

namespace {

// Control numbers.
constexpr int32_t kCurrentFirst = 3500;    // statics: stored values
// The stored values are numbered 3500 + class, so up to 50 classes fit before they run into this
// number.
constexpr int32_t kBorderEdit = 3550;
constexpr int32_t kBorderCurrent = 3551;
constexpr int32_t kSizeEditFirst = 3600;   // edits: working values
constexpr int32_t kDefaultFirst = 3700;    // statics: defaults
constexpr int32_t kDefaultButton = 1051;
constexpr int32_t kDecreaseButton = 1059;
constexpr int32_t kIncreaseButton = 1060;
constexpr int32_t kRescaleButton = 1061;
constexpr int32_t kCurrentButton = 1062;
constexpr int32_t kRedrawButton = 1063;
constexpr int32_t kPrintSampleButton = 1064;
constexpr int kEditBufferChars = 7;         // the edits were read into 8-byte buffers

constexpr float kRescaleGrowth = 1.05f;
constexpr int32_t kSampleFaintMag = 150;    // 15.0 mag: every class appears

// The edits are read back from this text, so the working values are rounded to two decimals
// between one button and the next: 0.33 less 10% is 0.297, shown as 0.30, and the next decrease
// starts from 0.30.
std::string Format2(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

enum class NumberRead { kOk, kNotANumber };

// Reads an edit as "%f" from its first seven characters.
NumberRead ReadEditNumber(QWidget* dialog, int32_t id, float* value)
{
    // A missing control counts as empty text and so is not a number. The conversion to a
    // single-byte code page makes the cut below count characters, not bytes of a longer encoding.
    auto* edit = FindControl<QLineEdit>(dialog, id);
    std::string text = edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
    if (text.size() > static_cast<size_t>(kEditBufferChars))
        text.resize(kEditBufferChars);
    float v = 0.0f;
    // Text after the number is ignored, so "1.5 mm" reads as 1.5. The %f conversion also accepts
    // "inf" and "nan", which the isfinite test turns away. On failure *value keeps what it had.
    if (std::sscanf(text.c_str(), "%f", &v) != 1 || !std::isfinite(v))
        return NumberRead::kNotANumber;
    *value = v;
    return NumberRead::kOk;
}

// The field is selected last, so that the user's next typing replaces the refused text.
void Refuse(QWidget* dialog, int32_t id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(dialog, id);
}

} // namespace

// --- values ---

float LimitStarSymbolSize(float mm)
{
    if (!(mm >= kMinStarSymbolMm))   // also a value that is not a number
        return kMinStarSymbolMm;
    return std::min(mm, kMaxStarSymbolMm);
}

// Every size is limited on its own, so the proportions between classes change once one of them
// meets a limit. Down and up again is not a round trip either: 1.00 goes to 0.90 and then to 0.99.
void ScaleStarSymbolSizes(float* sizes, float factor)
{
    for (int i = 0; i < kStarSymbolClasses; ++i)
        sizes[i] = LimitStarSymbolSize(sizes[i] * factor);
}

// Rebuilds the classes before the smallest one, working back from it to class 0; the smallest and
// those after it stay as they are. With a smallest size of 0.20 the next ones are 0.31, 0.43 and
// 0.55. The return value is the index of the smallest, which is also the number of entries
// rewritten, and is 0 when class 0 is the smallest.
int32_t RescaleFromSmallest(float* sizes)
{
    int32_t smallest = 0;
    // The strict comparison keeps the first of equal sizes, so fewer classes are rewritten.
    for (int i = 1; i < kStarSymbolClasses; ++i)
        if (sizes[i] < sizes[smallest])
            smallest = i;
    const float m = sizes[smallest];
    for (int n = smallest - 1; n >= 0; --n)
        sizes[n] = std::min(sizes[n + 1] * kRescaleGrowth + m / 2.0f, kMaxStarSymbolMm);
    return smallest;
}

StarPreviewGeometry ComputeStarPreviewGeometry(const float* sizes, int32_t screenHeight, int32_t captionHeight)
{
    StarPreviewGeometry g;
    g.unit = screenHeight / 180;
    // The smallest disc is 4 pixels across; the values are limited on
    // reading, and again here, so the scale is always finite.
    g.scale = 4.0f / LimitStarSymbolSize(sizes[kStarSymbolClasses - 1]);
    g.width = static_cast<int32_t>(LimitStarSymbolSize(sizes[0]) * g.scale * 1.5f);
    int32_t height = 4 * g.unit;
    int32_t y = g.unit;
    for (int i = 0; i < kStarSymbolClasses; ++i) {
        const float v = LimitStarSymbolSize(sizes[i]);
        height += static_cast<int32_t>(g.scale * v + 0.5f) + g.unit;
        // Radius and height are rounded separately: a disc of 5 pixels adds 5 to the height but
        // gets radius 3, so it takes 6. The spare units in the starting height leave room for
        // this.
        g.radius[i] = static_cast<int32_t>(g.scale * v / 2.0f + 0.5f);
        g.top[i] = y;
        y += 2 * g.radius[i] + g.unit;
    }
    g.height = height + captionHeight + 5;
    return g;
}

// --- the sample page ---

void DrawStarSizeSample(DeviceContext* dc, const StarSamplePage& page, const StarSampleRequest& request)
{
    // Selects the row of stored sizes for the "old" column. The drawing itself goes through slot 1
    // for either device, which is why slot 1 gets the page's scale and radii below.
    const int32_t d = request.device == 2 ? 2 : 1;
    const float p = page.pxPerMm;

    // What the page changes, to put back afterwards.
    const float savedBorder = g_jobStarBorderMm;
    const int16_t savedBlack = GlobalParams.printBlackBackground;
    const int32_t savedFaint = ViewParams.starFaintMag;
    const float savedPxPerMm[3] = {g_devicePxPerMm[0], g_devicePxPerMm[1], g_devicePxPerMm[2]};
    int32_t savedRadii[kMaxStarClasses];
    std::memcpy(savedRadii, g_starRadiusPx[1], sizeof savedRadii);

    g_jobStarBorderMm = request.borderMm;
    GlobalParams.printBlackBackground = 0;
    ViewParams.starFaintMag = kSampleFaintMag;
    g_devicePxPerMm[1] = p;
    g_devicePxPerMm[d] = p;

    // The device's default font: 10 points.
    const LogFont defaultFont = MakeLogFont("Arial", -static_cast<int32_t>(10.0f * page.dpi / 72.0f), 400);
    const LogFont oldFont = dc->SelectFont(defaultFont);
    const Pen oldPen = dc->SelectPen(kBlackPen);
    const Brush oldBrush = dc->SelectBrush(kNullBrush);
    const COLORREF oldText = dc->SetTextColor(kPaletteBlack);
    const int oldMode = dc->SetBkMode(kTransparent);
    const int oldAlign = dc->SetTextAlign(kTaLeft | kTaTop);
    // Measured while the default font is still selected; the label font replaces it a few lines
    // on.
    const int32_t cw = dc->GetTextExtent("55.00").width();
    const int32_t gap = static_cast<int32_t>(1.5f * p);

    LogFont labelFont = g_deviceFonts[1].font[kFontList];
    // The label font was sized for g_printRefDpi, so its height is converted to the resolution of
    // this page.
    labelFont.lfHeight = static_cast<int32_t>(labelFont.lfHeight * page.dpi / g_printRefDpi);
    // Half the height of the label font's capitals centres a label on its disc.
    dc->SelectFont(labelFont);
    const TextMetrics labelMetrics = dc->GetTextMetrics();
    const int32_t hd = (labelMetrics.ascent - labelMetrics.internalLeading + 1) / 2;

    struct Column {
        const char* heading;
        int32_t percent;        // 0: no percentage in the heading
        const float* values;
        float factor;
    };
    float stored[kStarSymbolClasses];
    float defaults[kStarSymbolClasses];
    for (int i = 0; i < kStarSymbolClasses; ++i) {
        // Stored sizes are limited as in the dialog, so the "old" column agrees with what the
        // dialog shows as current.
        stored[i] = LimitStarSymbolSize(GlobalParams.hardcopyStarSizesMm[d][i]);
        defaults[i] = kDefaultHardcopyStarSizesMm[i];
    }
    const Column columns[] = {
        {"new %d%%", 90, request.sizesMm, 0.9f}, {"new %d%%", 100, request.sizesMm, 1.0f},
        {"new %d%%", 110, request.sizesMm, 1.1f}, {"old", 0, stored, 1.0f},
        {"default", 0, defaults, 1.0f},
    };
    const COLORREF discColour = StyleSet.colours[kStyleSetPrinter][kColourStarInForce];
    int32_t x = static_cast<int32_t>(20.0f * p);
    for (const Column& c : columns) {
        char heading[32];
        // "old" and "default" have no %d; printf ignores the surplus argument.
        std::snprintf(heading, sizeof heading, c.heading, c.percent);
        dc->SelectFont(defaultFont);
        dc->SetTextAlign(kTaCenter | kTaTop);
        dc->TextOut(x, static_cast<int32_t>(15.0f * p), heading);

        float values[kStarSymbolClasses];
        for (int i = 0; i < kStarSymbolClasses; ++i) {
            // Not limited: a size of 0.20 prints as 0.18 in the 90% column, while the Decrease
            // button would keep it at 0.20.
            values[i] = c.values[i] * c.factor;
            // Radii are cut to whole pixels: 1.00 mm at 600 dpi is 23.6 pixels across and gets
            // radius 11.
            g_starRadiusPx[1][i] = static_cast<int32_t>(values[i] * p / 2.0f);
        }
        const int32_t r0 = g_starRadiusPx[1][0];
        dc->SelectFont(labelFont);
        dc->SetTextAlign(kTaLeft | kTaBaseline);
        int32_t y = static_cast<int32_t>(20.0f * p);
        for (int i = 0; i < kStarSymbolClasses; ++i) {
            const int32_t r = g_starRadiusPx[1][i];
            // y moves to the disc's centre. Where the label is taller than the disc, the label
            // sets the distance.
            y += std::max(r, hd);
            (void)g_hardcopyStarPainter(dc, x, y, 0, i, discColour, 0, 0, 1);
            char label[32];
            std::snprintf(label, sizeof label, "%d = %.2f", i, values[i]);
            // The offset uses the radius of class 0 for every row, so the labels of a column line
            // up. The baseline lies hd below the centre, which puts the middle of the capitals on
            // it.
            dc->TextOut(x + r0 + static_cast<int32_t>(p), y + hd, label);
            // From the centre to the start of the next row. Large discs get the full gap of 1.5 mm
            // below their edge; rows ruled by the label get half of it. With hd 20 and gap 35, a
            // disc of radius 5 moves y on by 37.
            y += r < hd ? gap / 2 + hd : r + gap;
        }
        // x is the centre line of a column, and the step grows with that column's largest class 0
        // disc, so wide discs push the next column further away.
        x += cw + 4 * r0;
    }

    // Everything changed above is put back from here on. A return added before this point would
    // leave the sample's scale, radii, border and magnitude limit in force for the next chart.
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    std::memcpy(g_starRadiusPx[1], savedRadii, sizeof savedRadii);
    std::memcpy(g_devicePxPerMm, savedPxPerMm, sizeof savedPxPerMm);
    ViewParams.starFaintMag = savedFaint;
    GlobalParams.printBlackBackground = savedBlack;
    g_jobStarBorderMm = savedBorder;
}

// Sends a copy of the working values, so the caller has to validate the edits first.
StarSampleResult PrintStarSymbolSample(int32_t device)
{
    if (g_hardcopyDialogHooks.printStarSample == nullptr)
        return kSampleNoPrinter;
    StarSampleRequest request;
    request.device = device;
    std::memcpy(request.sizesMm, g_starSymbolEdit, sizeof request.sizesMm);
    request.borderMm = g_starBorderEdit;
    return g_hardcopyDialogHooks.printStarSample(request);
}

// --- the preview ---

CStarSymbolWin::CStarSymbolWin() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    // Keeps the keyboard focus in the dialog when the preview is shown again after each button.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt must not delete the window on closing, since g_starSymbolPreview would still point to it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString());
}

CStarSymbolWin::~CStarSymbolWin()
{
    if (g_starSymbolPreview == this)
        g_starSymbolPreview = nullptr;
}

// Works out the geometry again from the working sizes at each repaint, while the window keeps the
// size it got when shown. A change of sizes therefore needs ShowStarSymbolPreview, not just an
// update.
void CStarSymbolWin::Paint(DeviceContext* dc, int32_t width, int32_t height)
{
    const ColourSet& screen = StyleSet.colours[kStyleSetActive];
    dc->FillRect(0, 0, width, height, kBlackBrush);
    const Brush frame = SolidBrush(screen[kElementChartFrame]);
    dc->FrameRect(0, 0, width, height, frame);
    dc->FrameRect(1, 1, width - 1, height - 1, frame);
    const StarPreviewGeometry g =
        ComputeStarPreviewGeometry(g_starSymbolEdit, UiMetrics.screenHeight, UiMetrics.captionHeight);
    const COLORREF disc = screen[kColourStarInForce];
    const Pen oldPen = dc->SelectPen(SolidPen(1, disc));
    const Brush oldBrush = dc->SelectBrush(SolidBrush(disc));
    const int32_t cx = width / 2;
    for (int i = 0; i < kStarSymbolClasses; ++i) {
        const int32_t a = g.radius[i];
        // The extra 1 makes the box 2a + 1 wide and high, so that it has a middle pixel at cx.
        dc->Ellipse(cx - a, g.top[i], cx + a + 1, g.top[i] + 2 * a + 1);
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

void CStarSymbolWin::paintEvent(QPaintEvent*)
{
    // The image starts with undefined pixels; Paint covers them all with its black fill. The inner
    // block ends the device context before the image is copied to the window.
    QImage image(size(), QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        Paint(&dc, width(), height());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// Does nothing when there is no preview, so the several ways out of the dialog can each call it.
void CloseStarSymbolPreview()
{
    delete g_starSymbolPreview;   // the destructor forgets it
    g_starSymbolPreview = nullptr;
}

// Replaces the window instead of resizing it. It opens in the top left corner of the screen, at
// least 8 pixels each way.
void ShowStarSymbolPreview()
{
    CloseStarSymbolPreview();
    auto* preview = new CStarSymbolWin();
    g_starSymbolPreview = preview;
    const StarPreviewGeometry g =
        ComputeStarPreviewGeometry(g_starSymbolEdit, UiMetrics.screenHeight, UiMetrics.captionHeight);
    preview->setGeometry(0, 0, std::max(g.width, 8), std::max(g.height, 8));
    preview->show();
}

// --- the dialog ---

CHardcopyStarSymbolsDlg::CHardcopyStarSymbolsDlg(int32_t dev, QWidget* parent)
    : QDialog(parent), device(dev == 2 ? 2 : 1)
{
    // Builds the controls without values; OnInitDialog has to run before the dialog is shown.
    setWindowTitle(QStringLiteral("Hardcopy Star Symbols"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(QStringLiteral("Set Star Symbol Sizes (mm)"), this));
    left->addWidget(new QLabel(QStringLiteral("(Valid Range is 0.20 to 15.0)"), this));
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("New"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Default"), this), 0, 3);
    for (int i = 0; i < kStarSymbolClasses; ++i) {
        grid->addWidget(new QLabel(QString::number(i), this), i + 1, 0);
        auto* edit = Named(new QLineEdit(this), kSizeEditFirst + i);
        edit->setMaximumWidth(70);
        grid->addWidget(edit, i + 1, 1);
        grid->addWidget(Named(new QLabel(this), kCurrentFirst + i), i + 1, 2);
        grid->addWidget(Named(new QLabel(this), kDefaultFirst + i), i + 1, 3);
    }
    const int borderRow = kStarSymbolClasses + 1;
    grid->addWidget(new QLabel(QStringLiteral("Border Thickness (0.0 to 0.5 mm)"), this), borderRow, 0);
    auto* border = Named(new QLineEdit(this), kBorderEdit);
    border->setMaximumWidth(70);
    grid->addWidget(border, borderRow, 1);
    grid->addWidget(Named(new QLabel(this), kBorderCurrent), borderRow, 2);
    left->addLayout(grid);
    layout->addLayout(left);

    auto* right = new QVBoxLayout();
    const struct {
        const char* text;
        int32_t id;
        void (CHardcopyStarSymbolsDlg::*handler)();
    } buttons[] = {
        {"Decrease 10%", kDecreaseButton, &CHardcopyStarSymbolsDlg::OnDecrease},
        {"Increase 10%", kIncreaseButton, &CHardcopyStarSymbolsDlg::OnIncrease},
        {"Default", kDefaultButton, &CHardcopyStarSymbolsDlg::OnDefault},
        {"Current", kCurrentButton, &CHardcopyStarSymbolsDlg::OnCurrent},
        {"Rescale", kRescaleButton, &CHardcopyStarSymbolsDlg::OnRescale},
        {"Redraw Legend", kRedrawButton, &CHardcopyStarSymbolsDlg::OnRedrawLegend},
        {"Print Sample", kPrintSampleButton, &CHardcopyStarSymbolsDlg::OnPrintSample},
    };
    for (const auto& b : buttons) {
        QPushButton* button = AddNonDefaultButton(this, right, b.text, b.id);
        // The handler is copied because the button outlives the table and the loop variable.
        const auto handler = b.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    // The sample needs the print engine; until it is connected the button
    // says so by being grey.
    if (auto* sample = FindControl<QPushButton>(this, kPrintSampleButton))
        sample->setEnabled(g_hardcopyDialogHooks.printStarSample != nullptr);
    right->addStretch();
    AddOkCancelHandlers(this, right, CancelButtonDefault::kNever);
    layout->addLayout(right);
}

CHardcopyStarSymbolsDlg::~CHardcopyStarSymbolsDlg() { CloseStarSymbolPreview(); }

// Writes only the first count edits, so that Rescale leaves the text of unchanged classes alone.
void CHardcopyStarSymbolsDlg::ShowWorkingValues(int32_t count)
{
    for (int i = 0; i < count && i < kStarSymbolClasses; ++i)
        SetControlText(this, kSizeEditFirst + i, Format2(g_starSymbolEdit[i]));
}

void CHardcopyStarSymbolsDlg::OnInitDialog()
{
    for (int i = 0; i < kStarSymbolClasses; ++i) {
        // A stored size outside the limits is shown limited, in the "Current" column as well;
        // GlobalParams itself changes only on OK.
        g_starSymbolEdit[i] = LimitStarSymbolSize(GlobalParams.hardcopyStarSizesMm[device][i]);
        SetControlText(this, kCurrentFirst + i, Format2(g_starSymbolEdit[i]));
        SetControlText(this, kDefaultFirst + i, Format2(kDefaultHardcopyStarSizesMm[i]));
    }
    ShowWorkingValues(kStarSymbolClasses);
    g_starBorderEdit = GlobalParams.printStarMin;
    SetControlText(this, kBorderEdit, Format2(g_starBorderEdit));
    SetControlText(this, kBorderCurrent, Format2(g_starBorderEdit));
    ShowStarSymbolPreview();
}

// Reads all size edits, stops at the first bad one with a message, and takes the values over only
// if every one passes. The border is not checked here.
bool CHardcopyStarSymbolsDlg::ValidateStarSymbolSizes()
{
    // Collected locally first, so a refusal at class 5 does not leave classes 0 to 4 already
    // changed.
    float values[kStarSymbolClasses];
    for (int i = 0; i < kStarSymbolClasses; ++i) {
        const int32_t id = kSizeEditFirst + i;
        if (ReadEditNumber(this, id, &values[i]) != NumberRead::kOk) {
            Refuse(this, id, "Invalid value.");
            return false;
        }
        if (values[i] < kMinStarSymbolMm || values[i] > kMaxStarSymbolMm) {
            Refuse(this, id, "Value is out of range.");
            return false;
        }
    }
    std::memcpy(g_starSymbolEdit, values, sizeof values);
    return true;
}

void CHardcopyStarSymbolsDlg::OnDecrease()
{
    if (!ValidateStarSymbolSizes())
        return;
    ScaleStarSymbolSizes(g_starSymbolEdit, 0.9f);
    ShowWorkingValues(kStarSymbolClasses);
    ShowStarSymbolPreview();
}

void CHardcopyStarSymbolsDlg::OnIncrease()
{
    if (!ValidateStarSymbolSizes())
        return;
    ScaleStarSymbolSizes(g_starSymbolEdit, 1.1f);
    ShowWorkingValues(kStarSymbolClasses);
    ShowStarSymbolPreview();
}

// Needs no validation because it overwrites every size edit, so it also gets the user out of
// unreadable entries. The border stays as typed.
void CHardcopyStarSymbolsDlg::OnDefault()
{
    for (int i = 0; i < kStarSymbolClasses; ++i)
        g_starSymbolEdit[i] = kDefaultHardcopyStarSizesMm[i];
    ShowWorkingValues(kStarSymbolClasses);
    ShowStarSymbolPreview();
}

void CHardcopyStarSymbolsDlg::OnCurrent()
{
    for (int i = 0; i < kStarSymbolClasses; ++i)
        g_starSymbolEdit[i] = LimitStarSymbolSize(GlobalParams.hardcopyStarSizesMm[device][i]);
    ShowWorkingValues(kStarSymbolClasses);
    ShowStarSymbolPreview();
}

void CHardcopyStarSymbolsDlg::OnRescale()
{
    if (!ValidateStarSymbolSizes())
        return;
    ShowWorkingValues(RescaleFromSmallest(g_starSymbolEdit));
    ShowStarSymbolPreview();
}

void CHardcopyStarSymbolsDlg::OnRedrawLegend()
{
    if (!ValidateStarSymbolSizes())
        return;
    ShowStarSymbolPreview();
}

void CHardcopyStarSymbolsDlg::OnPrintSample()
{
    if (!ValidateStarSymbolSizes())
        return;
    // The sample shows any border, even one OK would refuse: it is only
    // read for the page, never stored.
    float border = 0.0f;
    if (ReadEditNumber(this, kBorderEdit, &border) != NumberRead::kOk) {
        Refuse(this, kBorderEdit, "Invalid value.");
        return;
    }
    // Kept in the working value only; OnOK reads the edit again and applies the range.
    g_starBorderEdit = border;
    (void)PrintStarSymbolSample(device);
}

// Makes all checks before the first store, so a refusal changes nothing in GlobalParams. It then
// returns 0 and leaves the dialog open.
int32_t CHardcopyStarSymbolsDlg::OnOK()
{
    if (!ValidateStarSymbolSizes())
        return 0;
    float border = 0.0f;
    if (ReadEditNumber(this, kBorderEdit, &border) != NumberRead::kOk) {
        Refuse(this, kBorderEdit, "Invalid value.");
        return 0;
    }
    if (border < 0.0f || border > kMaxStarBorderMm) {
        Refuse(this, kBorderEdit, "Value is out of range.");
        return 0;
    }
    g_starBorderEdit = border;
    // Only this device's row is stored; the other device keeps its sizes.
    for (int i = 0; i < kStarSymbolClasses; ++i)
        GlobalParams.hardcopyStarSizesMm[device][i] = g_starSymbolEdit[i];
    // The border has a single field, so it applies to both devices. It must be set before the
    // parameters are written.
    GlobalParams.printStarMin = g_starBorderEdit;
    (void)WriteGlobalParams();
    CloseStarSymbolPreview();
    done(kDialogOk);
    return kDialogOk;
}

int32_t CHardcopyStarSymbolsDlg::OnCancel()
{
    CloseStarSymbolPreview();
    done(kDialogCancel);
    return kDialogCancel;
}

// Qt calls this for the Escape key and for the window's close button; sending both through
// OnCancel closes the preview too.
void CHardcopyStarSymbolsDlg::reject() { (void)OnCancel(); }

void RunStarSymbolsDialog(int32_t device)
{
    CHardcopyStarSymbolsDlg dialog(device);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
    // The preview has no parent widget, so Qt would not delete it along with the dialog.
    CloseStarSymbolPreview();
}
