/*
 * Builds one row per text colour, pairing a swatch with a font button where there is one, and
 * keeps two selections in step: the colour set being edited and the font device, with the three
 * screen sets sharing device 0. Font buttons go through a table to the font chooser; swatches let
 * the colour chooser write straight into the live table. The chart, data boxes and command window
 * are refreshed only for changes that concern the screen. OnInitDialog has to follow construction,
 * since the constructor neither paints the swatches nor checks a radio.
 */
#include "shell/settings/text_fonts_dialog.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/render_pass.h"
#include "objinfo/data_win.h"
#include "platform/colour_font.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/command_window.h"
#include "shell/shell_state.h"
#include "ui/choosers.h"
#include "ui/ui_helpers.h"

namespace {

// Links a button to the font number it edits. The two numbers differ only for 3516 and 3517, whose
// meaning changes with the device: 3517 edits font 20 on the screen but font 22 for printer and
// clipboard.
struct FontButton {
    int32_t id;
    const char* label;
    int32_t screenFont;
    int32_t otherFont;   // printer and clipboard
};
const FontButton kFontButtons[] = {
    {3500, "DSO Name", 0, 0},           {3508, "Common Name", 11, 11},
    {3501, "Flamsteed Number", 2, 2},   {3502, "Bayer Letter", 3, 3},
    {3503, "SAO / GSC Number", 4, 4},   {3504, "Star Magnitude", 1, 1},
    {3505, "GCVS Label", 5, 5},         {3506, "NSV Label", 6, 6},
    {3507, "Double Star Label", 7, 7},  {3509, "Constellation Name", 12, 12},
    {3510, "Comet Label", 8, 8},        {3511, "Asteroid Label", 9, 9},
    {3512, "Sun / Planet Label", 10, 10}, {3513, "Coordinate Label", 13, 13},
    {3514, "Data Box Text", 14, 14},    {3516, "Readout Bar", 21, 20},
    {3517, "Command Window", 20, 22},
};
// The button beside each swatch 3600 + i (3615 has a label instead).
const int32_t kSwatchRowButton[kTextColourCount] = {3500, 3501, 3502, 3503, 3504, 3505, 3506, 3507, 3508,
                                                    3509, 3510, 3511, 3512, 3513, 3514, 0, 3516, 3517};
// Index i belongs to radio 3701 + i and to style set i + 1, so the order must not change.
const char* const kRadioNames[5] = {"Printer", "Clipboard", "Screen Normal", "Screen Chart Mode",
                                    "Screen Night Mode"};

const char* FontButtonLabel(int32_t id)
{
    for (const FontButton& b : kFontButtons)
        if (b.id == id)
            return b.label;
    return "";
}

} // namespace

// Any device other than 0 takes the second font number: 3516 gives 21 for the screen and 20 for
// devices 1 and 2. Button 3515 does not exist, so it gives -1.
int32_t CTextFontsAndColorsDlg::FontForButton(int32_t controlId, int32_t device)
{
    for (const FontButton& b : kFontButtons)
        if (b.id == controlId)
            return device == 0 ? b.screenFont : b.otherFont;
    return -1;
}

// Clamping keeps editedSet_ - 1 a valid index into the five radios and keeps set 0, the one in
// force, from being edited directly. The set and device are clamped separately, so the caller
// supplies a matching pair, such as set 2 with device 2.
CTextFontsAndColorsDlg::CTextFontsAndColorsDlg(int32_t editedSet, int32_t fontDevice, QWidget* parent)
    : QDialog(parent), editedSet_(std::clamp(editedSet, 1, 5)), fontDevice_(std::clamp(fontDevice, 0, 2))
{
    setWindowTitle(QStringLiteral("Text Fonts and Colors"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Font"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Color"), this), 0, 1);
    for (int32_t i = 0; i < kTextColourCount; ++i) {
        const int32_t buttonId = kSwatchRowButton[i];
        // Row 15 is the data box background, which has a colour but no font. It still takes up a
        // row, so that row i, swatch 3600 + i and element 130 + i stay aligned.
        if (buttonId == 0) {
            grid->addWidget(new QLabel(QStringLiteral("Data Box Background"), this), i + 1, 0);
        } else {
            auto* button = new QPushButton(QString::fromLatin1(FontButtonLabel(buttonId)), this);
            button->setObjectName(QString::number(buttonId));
            grid->addWidget(button, i + 1, 0);
            connect(button, &QPushButton::clicked, this, [this, buttonId] { OnFontButton(buttonId); });
            // These two buttons are remembered because Relabel renames them whenever the device
            // changes.
            if (buttonId == 3516)
                titleFont_ = button;
            if (buttonId == 3517)
                legendFont_ = button;
        }
        swatches_[i] = new QPushButton(this);
        swatches_[i]->setObjectName(QString::number(3600 + i));
        swatches_[i]->setFixedSize(48, 20);
        grid->addWidget(swatches_[i], i + 1, 1);
        // The lambda captures this copy by value; a reference to the loop counter would no longer
        // be valid when the click arrives.
        const int32_t id = 3600 + i;
        connect(swatches_[i], &QPushButton::clicked, this, [this, id] { OnSwatch(id); });
    }
    auto* radios = new QVBoxLayout();
    for (int i = 0; i < 5; ++i) {
        radios_[i] = AddRadioButton(this, radios, kRadioNames[i], 3701 + i);
        const int32_t id = 3701 + i;
        connect(radios_[i], &QRadioButton::clicked, this, [this, id] { OnSelectSet(id); });
    }
    auto* defaults = new QPushButton(QStringLiteral("Load Defaults"), this);
    defaults->setObjectName(QStringLiteral("1051"));
    radios->addWidget(defaults);
    radios->addStretch();
    radios->addWidget(new QLabel(QStringLiteral("Note:  The same font size (but not color)\n"
                                                "will be used for all three screen modes."),
                                 this));
    auto* top = new QHBoxLayout();
    top->addLayout(grid);
    top->addLayout(radios);
    layout->addLayout(top);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnLoadDefaults(); });
}

void CTextFontsAndColorsDlg::Relabel()
{
    const bool screen = fontDevice_ == 0;
    titleFont_->setText(screen ? QStringLiteral("Readout Bar") : QStringLiteral("Chart Title"));
    legendFont_->setText(screen ? QStringLiteral("Command Window") : QStringLiteral("Chart Legend"));
}

void CTextFontsAndColorsDlg::PaintSwatches()
{
    for (int32_t i = 0; i < kTextColourCount; ++i) {
        // Night vision shows every swatch black, and they do not react.
        const COLORREF c =
            ViewParams.nightVision != 0 ? 0u : StyleSet.colours[editedSet_].element[kFirstTextColour + i];
        // The colour goes into the style sheet as a #rrggbb name. Night vision affects only what
        // is painted here; the stored colours stay as they are.
        const QColor q = ColourToQColor(c);
        swatches_[i]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(q.name()));
    }
}

bool CTextFontsAndColorsDlg::EditingActiveSet() const
{
    return editedSet_ == ActiveScreenSet();
}

void CTextFontsAndColorsDlg::OnInitDialog()
{
    Relabel();
    // setChecked does not emit clicked, so this does not call back into OnSelectSet.
    radios_[editedSet_ - 1]->setChecked(true);
    PaintSwatches();
}

void CTextFontsAndColorsDlg::OnSelectSet(int32_t radioId)
{
    if (radioId < 3701 || radioId > 3705)
        return;
    // Sets 1 and 2 have a font device of the same number, and sets 3 to 5 share device 0. Radio
    // 3702 gives set 2 and device 2; radio 3704 gives set 4 and device 0.
    editedSet_ = radioId - 3700;
    fontDevice_ = editedSet_ <= 2 ? editedSet_ : 0;
    radios_[editedSet_ - 1]->setChecked(true);
    Relabel();
    PaintSwatches();
}

void CTextFontsAndColorsDlg::OnFontButton(int32_t controlId)
{
    const int32_t font = FontForButton(controlId, fontDevice_);
    // The order of the tests matters: an unknown button must be turned away before the chooser
    // opens, and the device is looked at only after the choice is made. Printer and clipboard
    // fonts stop here because nothing on the screen uses them.
    if (font < 0 || ChooseChartFont(this, font, fontDevice_) != 1 || fontDevice_ != 0)
        return;
    // An open command window is built anew in its new font; the open data
    // boxes are repainted in theirs at once.
    if (font == kFontCommandWindow) {
        if (g_commandWindow != nullptr)
            (void)ShowCommandWindow();
    } else if (controlId == 3514) {
        RepaintDataBoxes();
    } else {
        RedrawChart();
    }
}

void CTextFontsAndColorsDlg::ChooseTextColour(int32_t element, bool redraw)
{
    // The chooser gets the address of the live entry, so on a result of 1 the colour is already in
    // the edited set. The set in force has to be brought up to date before the chart or data boxes
    // are drawn again.
    if (ChooseColour(this, &StyleSet.colours[editedSet_].element[element]) == 1) {
        if (EditingActiveSet()) {
            SelectActiveStyleSet();
            if (redraw)
                RedrawChart();
            if (element == kColourDataBoxText || element == kColourDataBoxBackground)
                RepaintDataBoxes();
        }
    }
    PaintSwatches();
}

void CTextFontsAndColorsDlg::OnSwatch(int32_t controlId)
{
    if (ViewParams.nightVision != 0 || controlId < 3600 || controlId > 3617)
        return;
    // Swatch 3604, for example, stands for element 130 + 4 = 134.
    const int32_t element = kFirstTextColour + (controlId - 3600);
    if (controlId <= 3613) {
        ChooseTextColour(element, true);
    } else if (controlId == 3614) {
        // Data box colours do not appear in the chart itself, so they skip the chart redraw;
        // ChooseTextColour repaints the boxes when the active set is edited.
        ChooseTextColour(element, false);
    } else if (controlId == 3615) {
        if (fontDevice_ != 0)
            ShowMessageOk("This setting cannot be modified.");
        else
            ChooseTextColour(element, false);
    } else if (controlId == 3616) {
        // The same swatch is the readout bar on the screen and the chart title elsewhere, so a
        // redraw is asked for only on the screen.
        ChooseTextColour(element, fontDevice_ == 0);
    } else if (fontDevice_ == 0) {
        ShowMessageOk("Command Window text color cannot be changed.");
    } else {
        ChooseTextColour(element, false);
    }
}

void CTextFontsAndColorsDlg::OnLoadDefaults()
{
    if (ShowMessage("Customized font settings will be lost!\nContinue to load default fonts?", kButtonsYesNo)
        != kAnswerYes)
        return;
    // Colours are reset for the edited set alone, but fonts for the whole device. With a screen
    // set, the other two screen modes therefore get default fonts too, which is why the refresh
    // below does not ask whether the edited set is active.
    SetDefaultTextColours(editedSet_);
    (void)CreateDefaultFonts(fontDevice_, 1);   // a file that cannot be written is reported there
    if (fontDevice_ == 0) {
        SelectActiveStyleSet();
        RedrawChart();
        if (g_commandWindow != nullptr)
            (void)ShowCommandWindow();
        RepaintDataBoxes();
    }
    PaintSwatches();
}

int32_t CTextFontsAndColorsDlg::OnOK()
{
    // A failed write is reported but does not keep the dialog open: it still closes with OK, and
    // the changes remain in effect in memory.
    if (WriteViewColourSets(kDefaultViewFile) != kViewOk)
        ShowMessageOk("Error writing initialization file.\nParameters not saved.");
    done(kDialogOk);
    return kDialogOk;
}

void RunTextFontsDialog(int32_t set, int32_t device)
{
    // A print or a copy leaves these two sets scaled to its device.
    (void)LoadFontSet(1, 1);
    (void)LoadFontSet(2, 1);
    CTextFontsAndColorsDlg dialog(set, device, g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // every change is already in effect
}

void OnTextFontsAndColors()
{
    // The active set is one of the screen sets, so it is paired with device 0.
    RunTextFontsDialog(ActiveScreenSet(), 0);
}
