/*
 * Runs two settings dialogs: one edits the readout bar, the other picks the clock values in the
 * main window's caption. Each command builds its dialog on the stack, fills it with OnInitDialog
 * before the modal run, and returns without redrawing unless the dialog ends with OK. The readout
 * dialog holds the field order as numbers in its labels; clicks write them and OnOK reads them
 * back into GlobalParams.readoutOrder. Text colour and font go straight to the shared style data,
 * and no copy is kept here to undo them.
 */
#include "shell/settings/readout_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/instrument_files.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "shell/document_commands.h"
#include "shell/main_caption.h"
#include "shell/shell_state.h"
#include "ui/choosers.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kReadoutColourElement = 146;   // "Readout Bar" of the colour sets
// Indexed by field code, the same number that indexes labels_ and fields_ and is stored in
// readoutOrder. Moving an entry would give codes already stored another caption.
const char* const kFieldNames[kReadoutFieldCount] = {
    "Field Orientation", "Center Coords", "Field Size ", "Distance ", "Constellation",
    "Uranometria", "Sky Atlas 2000", "POSS Plate #", "Altitude / Azimuth"};
// The default order: field codes by place.
const int32_t kDefaultOrder[] = {0, 1, 2, 3, 4, 5, 8};

// The number a label holds (at most 9 characters read), or 0.
int32_t LabelNumber(const QLabel* label)
{
    // A cleared label is an empty string, on which sscanf matches nothing, so it reads as 0.
    // Places count from 1, which leaves 0 free to mean "not shown".
    const std::string text = UnicodeToCp1252(label->text().left(9));
    int n = 0;
    return std::sscanf(text.c_str(), "%d", &n) == 1 ? n : 0;
}

} // namespace

CReadoutBarOptionsDlg::CReadoutBarOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Readout Bar Options"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* placeBox = new QGroupBox(QStringLiteral("Placement"), this);
    auto* placeCol = new QVBoxLayout(placeBox);
    // The index is also the value of ChartState.readoutBarPosition, so OnInitDialog and OnOK
    // depend on this order.
    const char* places[3] = {"Hide", "Top", "Bottom"};
    for (int i = 0; i < 3; ++i) {
        placement_[i] = Named(new QRadioButton(QString::fromLatin1(places[i]), placeBox), 3504 + i);
        placeCol->addWidget(placement_[i]);
    }
    top->addWidget(placeBox);
    // Qt's radio buttons exclude only siblings under the same parent. The separate group box keeps
    // an edition choice from clearing the placement.
    auto* editionBox = new QGroupBox(QStringLiteral("Uranometria Edition"), this);
    auto* editionCol = new QVBoxLayout(editionBox);
    edition_[0] = Named(new QRadioButton(QStringLiteral("1st"), editionBox), 3700);
    edition_[1] = Named(new QRadioButton(QStringLiteral("2nd"), editionBox), 3701);
    editionCol->addWidget(edition_[0]);
    editionCol->addWidget(edition_[1]);
    top->addWidget(editionBox);
    auto* styleCol = new QVBoxLayout();
    textColour_ = Named(new QPushButton(QStringLiteral("Text Color"), this), 1014);
    auto* font = Named(new QPushButton(QStringLiteral("Font"), this), 1055);
    styleCol->addWidget(textColour_);
    styleCol->addWidget(font);
    top->addLayout(styleCol);
    layout->addLayout(top);

    auto* orderBox = new QGroupBox(QStringLiteral("Composition and Order"), this);
    auto* grid = new QGridLayout(orderBox);
    // Row, IDs and caption all follow the field code: code 8 gets label 3628, button 3608 and row
    // 8. The rows never move; a field's place in the bar is only the number in its label.
    for (int32_t code = 0; code < kReadoutFieldCount; ++code) {
        labels_[code] = Named(new QLabel(orderBox), 3620 + code);
        labels_[code]->setMinimumWidth(20);
        labels_[code]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields_[code] = Named(new QPushButton(QString::fromLatin1(kFieldNames[code]), orderBox), 3600 + code);
        grid->addWidget(labels_[code], code, 0);
        grid->addWidget(fields_[code], code, 1);
        connect(fields_[code], &QPushButton::clicked, this, [this, code] { OnFieldButton(code); });
    }
    auto* orderButtons = new QHBoxLayout();
    default_ = Named(new QPushButton(QStringLiteral("Default"), orderBox), 1051);
    clearAll_ = Named(new QPushButton(QStringLiteral("Clear All"), orderBox), 1278);
    orderButtons->addWidget(default_);
    orderButtons->addWidget(clearAll_);
    grid->addLayout(orderButtons, kReadoutFieldCount, 0, 1, 2);
    layout->addWidget(orderBox);
    QPushButton* ok = AddOkCancel(layout, this);

    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    // Qt emits clicked for the user's clicks but not for setChecked, so these handlers can check
    // their own button without being called again.
    connect(placement_[0], &QRadioButton::clicked, this, [this] { OnHide(); });
    connect(placement_[1], &QRadioButton::clicked, this, [this] { OnTop(); });
    connect(placement_[2], &QRadioButton::clicked, this, [this] { OnBottom(); });
    connect(default_, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(clearAll_, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(textColour_, &QPushButton::clicked, this, [this] { OnTextColor(); });
    connect(font, &QPushButton::clicked, this, [this] { OnFont(); });
}

// Greys out the order controls while the bar is hidden. The labels are left alone, so the numbers
// survive a change to Hide and back, and OnOK stores them even then.
void CReadoutBarOptionsDlg::EnableFields(bool enable)
{
    for (QPushButton* b : fields_)
        b->setEnabled(enable);
    default_->setEnabled(enable);
    clearAll_->setEnabled(enable);
}

void CReadoutBarOptionsDlg::OnInitDialog()
{
    textColour_->setEnabled(ViewParams.nightVision == 0 && ViewParams.chartMode == 0);
    // The stored position indexes placement_, so a value outside 0-2 is pulled to the nearest end
    // first.
    const int32_t position = std::clamp(ChartState.readoutBarPosition, 0, 2);
    placement_[position]->setChecked(true);
    edition_[GlobalParams.uranometriaEdition == 1 ? 1 : 0]->setChecked(true);
    // Empties the labels and sets the count to 0, so that the loop below counts from a known
    // state.
    OnClearAll();
    for (int32_t k = 0; k < kReadoutOrderSlots; ++k) {
        const int32_t code = GlobalParams.readoutOrder[k];
        // Codes outside the nine fields are skipped, as the bar skips them.
        if (code < 0 || code >= kReadoutFieldCount)
            continue;
        // Slots count from 0 and labels from 1: a code in slot 1 shows "2".
        labels_[code]->setText(QString::number(k + 1));
        ++assignedCount;
    }
    // A code stored in two slots is counted twice, so the count is held to the number of fields.
    assignedCount = std::min(assignedCount, kReadoutFieldCount);
    EnableFields(position != 0);
}

void CReadoutBarOptionsDlg::OnHide()
{
    placement_[0]->setChecked(true);
    EnableFields(false);
}

void CReadoutBarOptionsDlg::OnTop()
{
    placement_[1]->setChecked(true);
    EnableFields(true);
}

void CReadoutBarOptionsDlg::OnBottom()
{
    placement_[2]->setChecked(true);
    EnableFields(true);
}

// The number in the label doubles as the "already placed" mark, so a second click changes nothing.
// With two fields numbered, a click on a third raises assignedCount to 3 and writes "3".
void CReadoutBarOptionsDlg::OnFieldButton(int32_t code)
{
    if (code < 0 || code >= kReadoutFieldCount || LabelNumber(labels_[code]) != 0)
        return;
    if (assignedCount >= kReadoutFieldCount)
        return;
    ++assignedCount;
    labels_[code]->setText(QString::number(assignedCount));
}

// Starts from empty labels so that fields outside the default order lose their numbers. Code 8 is
// seventh in kDefaultOrder and gets "7"; codes 6 and 7 stay blank, and the next click gives 8.
void CReadoutBarOptionsDlg::OnDefault()
{
    OnClearAll();
    for (int32_t place = 0; place < static_cast<int32_t>(std::size(kDefaultOrder)); ++place)
        labels_[kDefaultOrder[place]]->setText(QString::number(place + 1));
    assignedCount = static_cast<int32_t>(std::size(kDefaultOrder));
}

// Labels and assignedCount must be reset together, because OnFieldButton takes the next number
// from the count and not from the labels.
void CReadoutBarOptionsDlg::OnClearAll()
{
    for (QLabel* l : labels_)
        l->clear();
    assignedCount = 0;
}

void CReadoutBarOptionsDlg::OnTextColor()
{
    // ChooseColour writes through the pointer into the screen's own set, which is the one that
    // keeps the colour.
    const int32_t set = ActiveScreenSet();
    if (ChooseColour(this, &StyleSet.colours[set].element[kReadoutColourElement]) == 0)
        return;
    // The active set holds its own copy of the colour, so it is brought into line before the
    // redraw.
    StyleSet.colours[kStyleSetActive].element[kReadoutColourElement] =
        StyleSet.colours[set].element[kReadoutColourElement];
    RedrawChart();
}

void CReadoutBarOptionsDlg::OnFont()
{
    if (ChooseChartFont(this, kFontReadoutBar, 0) == 1)
        RedrawChart();
}

// Turns the labels back into slots: "1" on code 8 and "2" on code 1 give 8, 1 and then -1 in the
// remaining slots.
int32_t CReadoutBarOptionsDlg::OnOK()
{
    ChartState.readoutBarPosition = placement_[0]->isChecked() ? 0 : placement_[1]->isChecked() ? 1 : 2;
    GlobalParams.uranometriaEdition = edition_[1]->isChecked() ? 1 : 0;
    // Every slot is emptied first; otherwise a field removed from the bar would keep its old slot.
    for (int32_t& code : GlobalParams.readoutOrder)
        code = -1;
    for (int32_t code = 0; code < kReadoutFieldCount; ++code) {
        const int32_t n = LabelNumber(labels_[code]);
        // A blank label reads as 0 and fails this test, so its code is not stored. The upper bound
        // keeps the write inside the array.
        if (n >= 1 && n <= kReadoutOrderSlots)
            GlobalParams.readoutOrder[n - 1] = code;
    }
    SaveGlobalParamsOrTell();
    done(kDialogOk);
    return kDialogOk;
}

CWindowCaptionDlg::CWindowCaptionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Window Caption"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Show"), this);
    auto* col = new QVBoxLayout(box);
    const char* names[4] = {"Date", "Local Time   (LT)", "Universal Time   (UT)", "Sidereal Time   (ST)"};
    for (int i = 0; i < 4; ++i) {
        boxes_[i] = Named(new QCheckBox(QString::fromLatin1(names[i]), box), 3500 + i);
        col->addWidget(boxes_[i]);
    }
    layout->addWidget(box);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

void CWindowCaptionDlg::OnInitDialog()
{
    // The order matches boxes_ and the captions in the constructor; OnOK reads the boxes back by
    // the same indexes.
    const int16_t values[4] = {ViewParams.captionShowDate, ViewParams.captionShowLt, ViewParams.captionShowUt,
                               ViewParams.captionShowSidereal};
    for (int i = 0; i < 4; ++i)
        boxes_[i]->setChecked(values[i] != 0);
}

int32_t CWindowCaptionDlg::OnOK()
{
    ViewParams.captionShowDate = boxes_[0]->isChecked() ? 1 : 0;
    ViewParams.captionShowLt = boxes_[1]->isChecked() ? 1 : 0;
    ViewParams.captionShowUt = boxes_[2]->isChecked() ? 1 : 0;
    ViewParams.captionShowSidereal = boxes_[3]->isChecked() ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

void OnReadoutBarOptions()
{
    CReadoutBarOptionsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // Clear All followed by OK leaves -1 in slot 0. A bar without fields is then hidden, even if
    // Top or Bottom was chosen.
    if (GlobalParams.readoutOrder[0] < 0)
        ChartState.readoutBarPosition = 0;
    RedrawChart();
}

void OnCaptionBarOptions()
{
    CWindowCaptionDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    RedrawChart();
    UpdateMainCaption();
}
