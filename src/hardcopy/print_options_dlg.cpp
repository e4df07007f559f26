/*
 * Builds three modal dialogs that edit print, clipboard and legend settings, and connects the
 * commands that open two of them. In each, the constructor creates controls named by number,
 * OnInitDialog fills them from the global records, and OnOK reads them back into those records, so
 * OnInitDialog has to run before the dialog is shown. Until OnOK the controls are the working
 * copy; a refused field gives 0 and leaves the dialog open. Both option dialogs edit the same
 * first title line. Clipboard Options saves in its own OnOK, while Print Options and the legend
 * dialog leave saving to OnPrintOptions.
 */
#include "hardcopy/print_options_dlg.h"

#include "hardcopy/hardcopy_commands.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "hardcopy/chart_slots.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/star_symbol_dlg.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

// The shell's "Select Symbols and Lines" and "Text Fonts and Colors" dialogs,
// reached through g_shellHooks (connected at start-up).
int32_t OpenSymbolsDialog(int32_t set)
{
    // With no hook connected the answer is 0 and nothing opens. The callers here discard the
    // result, so the two cases look alike to them.
    return g_shellHooks.runSymbolsDialog != nullptr ? g_shellHooks.runSymbolsDialog(set) : int32_t{0};
}

void OpenTextFontsDialog(int32_t set, int32_t device)
{
    if (g_shellHooks.runTextFontsDialog != nullptr)
        g_shellHooks.runTextFontsDialog(set, device);
}

// Control numbers shared by the two option dialogs.
constexpr int32_t kReduceBox = 1000;
constexpr int32_t kFontsButton = 1009;
constexpr int32_t kStarSizesButton = 1010;
constexpr int32_t kLegendBox = 1012;
constexpr int32_t kSymbolsButton = 1013;
constexpr int32_t kLegendOptionsButton = 1305;
constexpr int32_t kFactorEdit = 1328;
constexpr int32_t kPromptBox = 3501;
constexpr int32_t kSquaresBox = 3504;
constexpr int32_t kAspectBox = 3505;
constexpr int32_t kBlackBackgroundBox = 3506;
constexpr int32_t kColourRadio = 3516;
constexpr int32_t kBlackWhiteRadio = 3517;
// First of a run: title line i is edited by control kTitleFirst + i, so the numbers from here up
// to kTitleLines - 1 further on must stay free in the same dialog.
constexpr int32_t kTitleFirst = 3600;
// Left, right, top and bottom take 3510 to 3513 here and 3520 to 3523 below, in the order
// Margins() uses; a field's offset is also its index there.
constexpr int32_t kFullMarginFirst = 3510;
constexpr int32_t kMultiMarginFirst = 3520;
// The same number is the right multi-chart margin in Print Options. Numbers need to be unique
// within one dialog only, because each lookup is given the dialog to search.
constexpr int32_t kLengthEdit = 3521;   // clipboard dialog

// Inclusive: 150 is accepted and 150.1 is refused, for full-page and multi-chart margins alike.
constexpr float kMaxMarginMm = 150.0f;
constexpr int32_t kPrinterDevice = 1;
constexpr int32_t kClipboardDevice = 2;

// A missing control gives an empty string, which ReadFloatField then reports as not a number
// instead of dereferencing null.
std::string EditBytes(QWidget* dialog, int32_t id)
{
    auto* edit = FindControl<QLineEdit>(dialog, id);
    return edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
}

QString Format(const char* format, double value)
{
    // Large enough for any finite float in the two formats used here: a sign, 39 digits, the point
    // and two decimals make 43 characters, 44 with the terminator.
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// strnlen stops at the first NUL or after kTitleChars bytes, so a line that fills its whole width
// without a terminator is not read past that width.
QString TitleText(const char* line) { return Cp1252ToUnicode(std::string(line, strnlen(line, kTitleChars))); }

// A field read as a decimal number ("%f"); false when it is not one.
bool ReadFloatField(QWidget* dialog, int32_t id, float* value)
{
    float v = 0.0f;
    // sscanf also accepts the words "nan" and "inf". They are rejected here because NaN compares
    // false with both limits and would pass the callers' range checks. On failure *value keeps
    // what it had.
    if (std::sscanf(EditBytes(dialog, id).c_str(), "%f", &v) != 1 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Reports a bad field and puts the user back in it. The focus is set after the message so that it
// ends on the field, with the old text selected for overtyping. It does not end the caller's OnOK,
// which must itself return 0.
void Refuse(QWidget* dialog, int32_t id, const std::string& message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(dialog, id);
}

std::string RangeMessage(const char* low, const char* high)
{
    return std::string("Value is out of range.\nValid range is ") + low + " to " + high + ".";
}

// The full-page and multi-chart margins, in the order their fields are
// checked: left, right, top, bottom.
struct MarginFields {
    // Index i means the same side in both arrays, and it matches the offset of the edit control
    // from kFullMarginFirst or kMultiMarginFirst. Reordering one without the other would store a
    // margin under the wrong side.
    float* full[4];
    float* multi[4];
};
// Returns addresses inside GlobalParams, not copies: OnInitDialog reads through them, and a write
// through them in OnOK changes the live settings at once.
MarginFields Margins()
{
    GlobalParamsRecord& g = GlobalParams;
    return {{&g.printMarginFullLeft, &g.printMarginRightFull, &g.printMarginTopFull, &g.printMarginBottomFull},
            {&g.printMarginMultiLeft, &g.printMarginMultiRight, &g.printMarginTopMulti, &g.printMarginBottomMulti}};
}

// The option buttons both dialogs have, for their device.
void AddEditorButtons(QDialog* dialog, QBoxLayout* row, int32_t device)
{
    QPushButton* symbols = AddNonDefaultButton(dialog, row, "Symbols && Colors", kSymbolsButton);
    QPushButton* fonts = AddNonDefaultButton(dialog, row, "Fonts", kFontsButton);
    QPushButton* sizes = AddNonDefaultButton(dialog, row, "Star Symbol Sizes", kStarSizesButton);
    // The style set follows from the device: kClipboardDevice takes the clipboard's set, and any
    // other value takes the printer's.
    const int32_t set = device == kClipboardDevice ? kStyleSetClipboard : kStyleSetPrinter;
    // The lambdas copy set and device, since both are gone when this function returns and the
    // clicks come later. Passing dialog as the context ends the connections when the dialog is
    // destroyed.
    QObject::connect(symbols, &QPushButton::clicked, dialog, [set] { (void)OpenSymbolsDialog(set); });
    QObject::connect(fonts, &QPushButton::clicked, dialog, [set, device] { OpenTextFontsDialog(set, device); });
    QObject::connect(sizes, &QPushButton::clicked, dialog, [device] { RunStarSymbolsDialog(device); });
}

// The legend composition's boxes and their bits of GlobalParams.printFlags.
struct FlagBox {
    // The id finds the box in the dialog and the bit is its mask in printFlags. These tables are
    // the one link between the two, so OnInitDialog and OnOK stay in step by walking the same
    // rows.
    int32_t id;
    const char* text;
    int32_t bit;
};
// Named apart from the table because this box also governs whether the boxes of kLineBoxes are
// enabled.
constexpr int32_t kFieldDataBox = 3502;
constexpr int32_t kFieldDataBit = 0x4000;
constexpr FlagBox kBlockBoxes[] = {
    {3500, "Object Symbols", 0x10000},
    {3501, "Star Symbols", 0x8000},
    {3503, "Data Box ", 0x20000},
    {kFieldDataBox, "Field Data  (select composition below)", kFieldDataBit},
};
// Details of the field data block. The bits run from 0x1 to 0x2000 and then jump to 0x40000,
// because 0x4000 to 0x20000 belong to kBlockBoxes; a new row needs a bit unused in both tables.
constexpr FlagBox kLineBoxes[] = {
    {3510, "Field Size", 0x1},
    {3511, "Center Coords", 0x2},
    {3512, "Constellation", 0x4},
    {3513, "Date", 0x8},
    {3514, "Local Time", 0x10},
    {3515, "Universal Time", 0x20},
    {3516, "Latitude, Longitude", 0x40},
    {3517, "Altitude && Azimuth", 0x80},
    {3518, "Rise Time", 0x100},
    {3519, "Set Time", 0x200},
    {3520, "Transit Time", 0x400},
    {3521, "Uranometria Page #", 0x800},
    {3522, "Sky Atlas 2000 #", 0x1000},
    {3523, "POSS Plate #", 0x2000},
    {3524, "Eyepiece Information", 0x40000},
};

} // namespace


// --- Print Options ---

CPrintOptionsDlg::CPrintOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Options"));
    auto* layout = new QVBoxLayout(this);

    auto* titles = new QGridLayout();
    for (int i = 0; i < kTitleLines; ++i) {
        titles->addWidget(new QLabel(QStringLiteral("Title %1").arg(i + 1), this), i, 0);
        auto* edit = Named(new QLineEdit(this), kTitleFirst + i);
        // Keeps typed text within the kTitleChars characters that TitleText shows from a stored
        // line.
        edit->setMaxLength(kTitleChars);
        edit->setMinimumWidth(360);
        titles->addWidget(edit, i, 1);
    }
    layout->addLayout(titles);

    auto* middle = new QHBoxLayout();
    auto* colour = new QGroupBox(this);
    auto* colourColumn = new QVBoxLayout(colour);
    AddRadioButton(colour, colourColumn, "Print Color chart", kColourRadio);
    AddRadioButton(colour, colourColumn, "Print Black && White chart", kBlackWhiteRadio);
    AddCheckBox(colour, colourColumn, "Black background", kBlackBackgroundBox);
    middle->addWidget(colour);
    auto* boxes = new QVBoxLayout();
    AddCheckBox(this, boxes, "Prompt for new title each time", kPromptBox);
    AddCheckBox(this, boxes, "Plot GSC nonstars as squares", kSquaresBox);
    AddCheckBox(this, boxes, "Preserve screen aspect ratio", kAspectBox);
    AddCheckBox(this, boxes, "Show Legends", kLegendBox);
    middle->addLayout(boxes);
    layout->addLayout(middle);

    auto* margins = new QGroupBox(QStringLiteral("Minimum Margins (mm)"), this);
    auto* grid = new QGridLayout(margins);
    const char* const sides[4] = {"Left", "Right", "Top", "Bottom"};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(new QLabel(QString::fromLatin1(sides[i]), margins), 0, i + 1);
    grid->addWidget(new QLabel(QStringLiteral("Full-Page Chart"), margins), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Multi Chart"), margins), 2, 0);
    for (int i = 0; i < 4; ++i) {
        // Row 1 holds the full-page fields and row 2 the multi-chart ones; column 0 has the row
        // labels, so side i sits in column i + 1.
        grid->addWidget(Named(new QLineEdit(margins), kFullMarginFirst + i), 1, i + 1);
        grid->addWidget(Named(new QLineEdit(margins), kMultiMarginFirst + i), 2, i + 1);
    }
    layout->addWidget(margins);

    auto* buttons = new QHBoxLayout();
    AddEditorButtons(this, buttons, kPrinterDevice);
    QPushButton* legend = AddNonDefaultButton(this, buttons, "Options", kLegendOptionsButton);
    connect(legend, &QPushButton::clicked, this, [this] { OnLegendOptions(); });
    layout->addLayout(buttons);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CPrintOptionsDlg::OnInitDialog()
{
    const GlobalParamsRecord& g = GlobalParams;
    for (int i = 0; i < kTitleLines; ++i)
        SetControlText(this, kTitleFirst + i, TitleText(g_fullPageTitles[i]));
    // Both radio buttons are set from one test, so exactly one is meant to be on: a stored value
    // other than 1 shows as black and white.
    SetControlChecked(this, kColourRadio, g.printColour == 1);
    SetControlChecked(this, kBlackWhiteRadio, g.printColour != 1);
    SetControlChecked(this, kBlackBackgroundBox, g.printBlackBackground != 0);
    SetControlChecked(this, kPromptBox, g_printPromptTitle != 0);
    SetControlChecked(this, kSquaresBox, g.printGscSquares != 0);
    SetControlChecked(this, kAspectBox, g.printPreserveAspect != 0);
    SetControlChecked(this, kLegendBox, g.printShowLegends != 0);
    const MarginFields m = Margins();
    for (int i = 0; i < 4; ++i) {
        // Shown to one decimal, and OnOK reads this text back, so a stored 12.34 appears as 12.3
        // and becomes 12.3 when the user presses OK without touching it.
        SetControlText(this, kFullMarginFirst + i, Format("%.1f", *m.full[i]));
        SetControlText(this, kMultiMarginFirst + i, Format("%.1f", *m.multi[i]));
    }
}

int32_t CPrintOptionsDlg::OnOK()
{
    for (int i = 0; i < kTitleLines; ++i)
        ReadTitleLine(this, kTitleFirst + i, g_fullPageTitles[i]);

    // Every margin is checked before any is stored.
    float full[4];
    // The values wait in these local arrays until all eight have passed. A good left margin
    // followed by a bad bottom one therefore changes neither in GlobalParams.
    float multi[4];
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            // Pass 0 covers the full-page row and pass 1 the multi-chart row, so with several bad
            // fields the user is sent to the first in that order, and one message is shown per
            // attempt.
            const int32_t id = (pass == 0 ? kFullMarginFirst : kMultiMarginFirst) + i;
            float& v = pass == 0 ? full[i] : multi[i];
            if (!ReadFloatField(this, id, &v)) {
                Refuse(this, id, "Invalid value for margin.");
                return 0;
            }
            if (v < 0.0f || v > kMaxMarginMm) {
                Refuse(this, id, "Margin is out of range.");
                return 0;
            }
        }
    GlobalParamsRecord& g = GlobalParams;
    const MarginFields m = Margins();
    for (int i = 0; i < 4; ++i) {
        *m.full[i] = full[i];
        *m.multi[i] = multi[i];
    }
    // Reached only after the margins have passed, so a refusal leaves these settings as they were.
    // The ticks stay in the open dialog and are stored by the next OK that succeeds.
    g.printBlackBackground = IsControlChecked(this, kBlackBackgroundBox) ? 1 : 0;
    g_printPromptTitle = IsControlChecked(this, kPromptBox) ? 1 : 0;
    g.printGscSquares = IsControlChecked(this, kSquaresBox) ? 1 : 0;
    g.printPreserveAspect = IsControlChecked(this, kAspectBox) ? 1 : 0;
    g.printShowLegends = IsControlChecked(this, kLegendBox) ? 1 : 0;
    g.printColour = IsControlChecked(this, kColourRadio) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CPrintOptionsDlg::OnCancel()
{
    // Restores nothing: titles stored by an earlier refused OK, or a legend composition accepted
    // from this dialog, stay in the globals.
    done(kDialogCancel);
    return kDialogCancel;
}

void CPrintOptionsDlg::OnSymbolsAndColors() { (void)OpenSymbolsDialog(kStyleSetPrinter); }
void CPrintOptionsDlg::OnFonts() { OpenTextFontsDialog(kStyleSetPrinter, kPrinterDevice); }
void CPrintOptionsDlg::OnStarSymbolSizes() { RunStarSymbolsDialog(kPrinterDevice); }

// Runs nested inside Print Options. The result can be dropped because the legend dialog's OnOK has
// already put its choice in GlobalParams.printFlags.
void CPrintOptionsDlg::OnLegendOptions()
{
    CCompositionOfPrintedChartLegendDlg dialog;
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

// --- Clipboard Options ---

CClipboardOptionsDlg::CClipboardOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Clipboard Options"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Title"), this), 0, 0);
    auto* title = Named(new QLineEdit(this), kTitleFirst);
    title->setMaxLength(kTitleChars);
    title->setMinimumWidth(320);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Printed Chart Length (mm)"), this), 1, 0);
    grid->addWidget(Named(new QLineEdit(this), kLengthEdit), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(Valid Range is 100 to 300)"), this), 1, 2);
    auto* reduce = Named(new QCheckBox(QStringLiteral("Reduce star symbol sizes"), this), kReduceBox);
    grid->addWidget(reduce, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Reduction factor"), this), 2, 1);
    grid->addWidget(Named(new QLineEdit(this), kFactorEdit), 2, 2);
    // Follows toggled, not clicked, so a tick set by the program greys or enables the factor field
    // as a user's click does.
    connect(reduce, &QCheckBox::toggled, this, [this](bool on) { OnReduceStars(on); });
    layout->addLayout(grid);

    auto* middle = new QHBoxLayout();
    auto* boxes = new QVBoxLayout();
    AddCheckBox(this, boxes, "Prompt for Title Each Time", kPromptBox);
    AddCheckBox(this, boxes, "GSC Nonstars Square", kSquaresBox);
    AddCheckBox(this, boxes, "Print Legend", kLegendBox);
    middle->addLayout(boxes);
    auto* colour = new QGroupBox(this);
    auto* colourColumn = new QVBoxLayout(colour);
    AddRadioButton(colour, colourColumn, "Color Chart", kColourRadio);
    AddRadioButton(colour, colourColumn, "Black && White Chart", kBlackWhiteRadio);
    middle->addWidget(colour);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout();
    AddEditorButtons(this, buttons, kClipboardDevice);
    layout->addLayout(buttons);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CClipboardOptionsDlg::OnInitDialog()
{
    const GlobalParamsRecord& g = GlobalParams;
    SetControlText(this, kTitleFirst, TitleText(g_fullPageTitles[0]));
    SetControlText(this, kLengthEdit, QString::number(ViewParams.clipboardChartLengthMm));
    SetControlChecked(this, kReduceBox, g.clipboardReduceStars != 0);
    SetControlText(this, kFactorEdit, Format("%.2f", g.clipboardScale));
    // Called directly because toggled fires only on a change. The box starts unticked, so loading
    // an unticked setting sends no signal and the factor field would stay enabled.
    OnReduceStars(g.clipboardReduceStars != 0);
    SetControlChecked(this, kPromptBox, ViewParams.clipboardShowDialog != 0);
    SetControlChecked(this, kSquaresBox, ViewParams.clipOptionA != 0);
    SetControlChecked(this, kLegendBox, ViewParams.clipboardPrintLegend != 0);
    SetControlChecked(this, kColourRadio, g.clipboardColourChart == 1);
    SetControlChecked(this, kBlackWhiteRadio, g.clipboardColourChart != 1);
}

void CClipboardOptionsDlg::OnReduceStars(bool on)
{
    // Only the enabled state changes; the typed factor stays in the field and is there again when
    // the box is ticked once more.
    if (QWidget* factor = DialogControl(this, kFactorEdit))
        factor->setEnabled(on);
}

int32_t CClipboardOptionsDlg::OnOK()
{
    GlobalParamsRecord& g = GlobalParams;
    ReadTitleLine(this, kTitleFirst, g_fullPageTitles[0]);

    float length = 0.0f;
    if (!ReadFloatField(this, kLengthEdit, &length)) {
        Refuse(this, kLengthEdit, "Invalid value.");
        return 0;
    }
    if (length < 100.0f || length > 300.0f) {
        Refuse(this, kLengthEdit, RangeMessage("100", "300"));
        return 0;
    }
    // Adding 0.5 before the cast, which drops the fraction, rounds these positive lengths to the
    // nearest millimetre: 299.6 becomes 300.1 and is stored as 300. The upper limit itself gives
    // 300.5 and stays 300. It is stored before the factor is checked, so a refused factor does not
    // undo it.
    ViewParams.clipboardChartLengthMm = static_cast<int32_t>(length + 0.5f);

    const bool reduce = IsControlChecked(this, kReduceBox);
    g.clipboardReduceStars = reduce ? 1 : 0;
    // With the box clear the factor text is not even read, so whatever it holds cannot block OK
    // and clipboardScale keeps its last value.
    if (reduce) {
        float factor = 0.0f;
        if (!ReadFloatField(this, kFactorEdit, &factor)) {
            Refuse(this, kFactorEdit, "Invalid value.");
            return 0;
        }
        // Both ends are allowed: "0.3" read with %f gives the same float as 0.3f, so it is not
        // below the limit.
        if (factor < 0.3f || factor > 1.0f) {
            Refuse(this, kFactorEdit, RangeMessage("0.30", "1.0"));
            return 0;
        }
        g.clipboardScale = factor;
    }
    // From here on nothing can be refused, and the file is written before the dialog closes. A
    // refusal or Cancel returns without writing it.
    ViewParams.clipboardShowDialog = IsControlChecked(this, kPromptBox) ? 1 : 0;
    ViewParams.clipOptionA = IsControlChecked(this, kSquaresBox) ? 1 : 0;
    ViewParams.clipboardPrintLegend = IsControlChecked(this, kLegendBox) ? 1 : 0;
    g.clipboardColourChart = IsControlChecked(this, kColourRadio) ? 1 : 0;
    (void)WriteGlobalParams();
    done(kDialogOk);
    return kDialogOk;
}

int32_t CClipboardOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

void CClipboardOptionsDlg::OnSymbolsAndColors() { (void)OpenSymbolsDialog(kStyleSetClipboard); }
void CClipboardOptionsDlg::OnFonts() { OpenTextFontsDialog(kStyleSetClipboard, kClipboardDevice); }
void CClipboardOptionsDlg::OnStarSymbolSizes() { RunStarSymbolsDialog(kClipboardDevice); }

// --- Composition of Printed Chart Legend ---

CCompositionOfPrintedChartLegendDlg::CCompositionOfPrintedChartLegendDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Composition of Printed Chart Legend"));
    auto* layout = new QVBoxLayout(this);
    for (const FlagBox& b : kBlockBoxes) {
        QCheckBox* box = AddCheckBox(this, layout, b.text, b.id);
        // Only this box has a handler; the other block boxes are just read by OnOK.
        if (b.id == kFieldDataBox)
            connect(box, &QCheckBox::toggled, this, [this](bool on) { OnFieldData(on); });
    }
    auto* lines = new QGridLayout();
    int n = 0;
    for (const FlagBox& b : kLineBoxes) {
        auto* box = Named(new QCheckBox(QString::fromLatin1(b.text), this), b.id);
        // Fills columns of eight from the top: entry 7 ends the first column, and entry 8, "Rise
        // Time", starts the second at row 0. The fifteen boxes make columns of eight and seven.
        lines->addWidget(box, n % 8, n / 8);
        ++n;
    }
    auto* indent = new QHBoxLayout();
    indent->addSpacing(24);
    indent->addLayout(lines);
    layout->addLayout(indent);
    layout->addWidget(new QLabel(QStringLiteral("Note:  No legends will be displayed for Double & Quad charts."), this));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CCompositionOfPrintedChartLegendDlg::OnInitDialog()
{
    // For example 0x1C01F is 0x10000, 0x8000, 0x4000 and 0x1F together: object symbols, star
    // symbols, field data and the first five detail boxes.
    const int32_t flags = GlobalParams.printFlags;
    for (const FlagBox& b : kBlockBoxes)
        SetControlChecked(this, b.id, (flags & b.bit) != 0);
    for (const FlagBox& b : kLineBoxes)
        SetControlChecked(this, b.id, (flags & b.bit) != 0);
    // Needed when the field data bit is clear: the box is then unticked from the start, no toggled
    // signal comes, and the detail boxes would otherwise stay enabled.
    OnFieldData((flags & kFieldDataBit) != 0);
}

void CCompositionOfPrintedChartLegendDlg::OnFieldData(bool on)
{
    // Disables without unticking, so switching field data off and on again brings back the user's
    // earlier selection.
    for (const FlagBox& b : kLineBoxes)
        if (QWidget* w = DialogControl(this, b.id))
            w->setEnabled(on);
}

int32_t CCompositionOfPrintedChartLegendDlg::OnOK()
{
    // Rebuilt from zero: a greyed box counts with its tick, and bits no box
    // shows are cleared.
    int32_t flags = 0;
    for (const FlagBox& b : kBlockBoxes)
        if (IsControlChecked(this, b.id))
            flags |= b.bit;
    for (const FlagBox& b : kLineBoxes)
        if (IsControlChecked(this, b.id))
            flags |= b.bit;
    // Replaces the whole word in memory at once. Cancelling Print Options afterwards does not take
    // it back.
    GlobalParams.printFlags = flags;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCompositionOfPrintedChartLegendDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- commands ---

void OnPrintOptions()
{
    CPrintOptionsDlg dialog;
    // Loads the current settings into the empty controls before the dialog runs. The file is
    // written after the run, when changes made by the dialog or by the legend dialog nested in it
    // are already in GlobalParams.
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
    (void)WriteGlobalParams();
}

int32_t RunClipboardOptionsDlg()
{
    CClipboardOptionsDlg dialog;
    // Must come before the run, or the dialog would open with blank fields. No save follows here,
    // because OnOK has done it and Cancel has nothing to save.
    dialog.OnInitDialog();
    return RunModalDialog(dialog);
}

void ConnectHardcopyDialogCommands(CommandRegistry& registry)
{
    // These lambdas capture nothing, so they hold no reference to locals of this function and can
    // be called long after it has returned.
    registry.Connect(32771, [] { OnPrintOptions(); });
    // Clipboard Options (32773) is the print engine's command; it and the
    // copy's optional prompt run this dialog through the engine's hook.
    g_hardcopyHooks.runClipboardOptions = [] { (void)RunClipboardOptionsDlg(); };
    registry.Connect(33168, [] { OnAddToDoubleChart(); });
    registry.Connect(33169, [] { OnAddToQuadChart(); });
}

void ConnectHardcopyDialogHooks()
{
    // Adds the reset to the hook under the hardcopy owner instead of calling it here; the slots
    // and titles are reset when the hook runs.
    AddInitReset(&g_initHooks.setTransientDefaults, kInitOwnerHardcopy, ResetHardcopySlotsAndTitles);
}
