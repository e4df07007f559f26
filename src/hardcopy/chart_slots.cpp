/*
 * Assigns the currently displayed field to a position of a two-chart or four-chart print page and
 * edits that page's titles and options. LoadChartSlots gathers the page's globals into a
 * ChartSlotSet; the dialog changes its own copy, shows it through Refresh and hands it back
 * through StoreChartSlots in OnOK. The page options go straight into GlobalParams there.
 * RunSlotDialog calls OnInitDialog before showing the dialog; after OK it saves the parameters and
 * writes the displayed view to the file of the newly assigned slot. If that write fails, it
 * restores that slot alone.
 */
#include "hardcopy/chart_slots.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "hardcopy/legend_blocks.h"
#include "hardcopy/title_dialogs.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "ui/ui_helpers.h"

namespace {

// Control numbers.
constexpr int32_t kReduceBox = 1000;
constexpr int32_t kInsetBox = 1005;
constexpr int32_t kSpacingEdit = 1303;
constexpr int32_t kInsetSizeEdit = 1304;
constexpr int32_t kFactorEdit = 1328;
// The first of a run: the Clear button of slot i is 1340 + i.
constexpr int32_t kClearFirst = 1340;
constexpr int32_t kClearAllDouble = 1285;
constexpr int32_t kClearAllQuad = 1286;
constexpr int32_t kUndoButton = 1287;
// The slots' own centre and field texts take the numbers 3500 to 3511 (see CentreTextId and
// FieldTextId), so this one and the next follow directly after them.
constexpr int32_t kCurrentCentreText = 3512;
constexpr int32_t kCurrentFieldText = 3513;
// Each of these is the number of slot 0, and slot i adds i. Double pages use two numbers per
// orientation and quad pages four, so the runs fill 3600 to 3611 without overlapping.
constexpr int32_t kDoublePortraitFirst = 3600;
constexpr int32_t kDoubleLandscapeFirst = 3602;
constexpr int32_t kQuadPortraitFirst = 3604;
constexpr int32_t kQuadLandscapeFirst = 3608;
// Both pages use 3620 to 3623, as two slots of two lines or four slots of one line. They never
// meet, since a dialog shows one page.
constexpr int32_t kTitleFirst = 3620;

constexpr const char* kAlreadySelected =
    "A selection has already been made.\nClick Undo button to change selection.";
constexpr const char* kReplaceQuestion = "Do you want to replace the chart already assigned to this position?";
constexpr const char* kViewWriteFailed = "Error writing initialization file.\nPossibly insufficient disk space.";

// The page options a dialog edits, by page.
struct PageOptions {
    // These point into GlobalParams, so writing through them changes the live settings at once.
    int32_t* reduce;
    float* factor;
    float* spacing;
};
PageOptions OptionsOf(ChartPage page)
{
    GlobalParamsRecord& g = GlobalParams;
    if (page == ChartPage::kDouble)
        return {&g.doubleReduceStars, &g.doubleStarReduceFactor, &g.doubleChartSpacing};
    return {&g.quadReduceStars, &g.quadStarReduceFactor, &g.quadChartSpacing};
}

// A control the dialog does not have is passed over.
void Enable(QWidget* dialog, int32_t id, bool on)
{
    if (QWidget* w = DialogControl(dialog, id))
        w->setEnabled(on);
}

enum class FieldCheck { kOk, kRefused };

// Reads a number field and checks its range; on failure shows the message
// (the range message names low and high as given), focuses the field and
// answers kRefused.
FieldCheck ReadRangedFloat(QWidget* dialog, int32_t id, double low, double high, const char* lowText,
                           const char* highText, float* value)
{
    // A missing control reads as empty text and is refused as an invalid value.
    auto* edit = FindControl<QLineEdit>(dialog, id);
    const std::string text = edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
    // The number is read into a local first. *value is written only when both checks pass, so a
    // refused entry leaves the setting as it was.
    float v = 0.0f;
    // %f also accepts "nan" and "inf". NaN has to be caught here, because both range comparisons
    // below are false for it and it would be stored.
    if (std::sscanf(text.c_str(), "%f", &v) != 1 || !std::isfinite(v)) {
        ShowMessageOk("Invalid value.");
    } else if (v < low || v > high) {
        // The limits in the message are separate texts because the tested limits may be a little
        // wider: the spacing is tested against 0.09999 and 15.0001 but shown as 0.1 and 15.0. This
        // leaves room for the rounding of a typed decimal to float.
        char message[120];
        std::snprintf(message, sizeof message, "Value is out of range.\nValid range is %s to %s.", lowText,
                      highText);
        ShowMessageOk(message);
    } else {
        *value = v;
        return FieldCheck::kOk;
    }
    // A greyed field is checked too (with its value from the opening); when
    // it is refused it must become editable, or a damaged stored value would
    // keep the dialog from ever closing with OK.
    Enable(dialog, id, true);
    // Has to follow Enable, because a disabled widget cannot take the keyboard focus.
    FocusDlgItemSelectAll(dialog, id);
    return FieldCheck::kRefused;
}

} // namespace

// Brings the two pages' differently kept globals into one form, so that the dialog needs no case
// for each page when it handles slots. The result is a copy; changing it changes no global until
// StoreChartSlots.
ChartSlotSet LoadChartSlots(ChartPage page)
{
    ChartSlotSet s;
    s.page = page;
    if (page == ChartPage::kDouble) {
        s.count = kDoubleSlots;
        // Title lines lie one after another, at slot * titlesPerSlot + line. On the double page
        // the second line of slot 1 is therefore titles[3].
        s.titlesPerSlot = 2;
        s.defined[0] = g_printSlotA;
        s.defined[1] = g_printSlotB;
        for (int i = 0; i < kDoubleSlots; ++i) {
            s.fieldSize[i] = g_doubleSlotFieldSize[i];
            s.ra[i] = g_doubleSlotRa[i];
            s.dec[i] = g_doubleSlotDec[i];
        }
        // Copies as many bytes as s.titles has, while StoreChartSlots copies as many as the global
        // array has. The two arrays must therefore keep the same size, and so must the quad ones.
        std::memcpy(s.titles, g_doubleChartTitles, sizeof s.titles);
    } else {
        s.count = kQuadSlots;
        s.titlesPerSlot = 1;
        for (int i = 0; i < kQuadSlots; ++i) {
            s.defined[i] = g_printSlotUsed[i];
            s.fieldSize[i] = g_quadSlotFieldSize[i];
            s.ra[i] = g_quadSlotRa[i];
            s.dec[i] = g_quadSlotDec[i];
        }
        std::memcpy(s.titles, g_quadChartTitles, sizeof s.titles);
    }
    return s;
}

// The reverse of LoadChartSlots. It writes all slots of the page named in s.page, so the caller
// must pass a complete set, usually one that was loaded and then changed.
void StoreChartSlots(const ChartSlotSet& s)
{
    if (s.page == ChartPage::kDouble) {
        g_printSlotA = s.defined[0];
        g_printSlotB = s.defined[1];
        for (int i = 0; i < kDoubleSlots; ++i) {
            g_doubleSlotFieldSize[i] = s.fieldSize[i];
            g_doubleSlotRa[i] = s.ra[i];
            g_doubleSlotDec[i] = s.dec[i];
        }
        std::memcpy(g_doubleChartTitles, s.titles, sizeof g_doubleChartTitles);
    } else {
        for (int i = 0; i < kQuadSlots; ++i) {
            g_printSlotUsed[i] = s.defined[i];
            g_quadSlotFieldSize[i] = s.fieldSize[i];
            g_quadSlotRa[i] = s.ra[i];
            g_quadSlotDec[i] = s.dec[i];
        }
        std::memcpy(g_quadChartTitles, s.titles, sizeof g_quadChartTitles);
    }
}

// Takes the text as code page 1252, the form in which titles are kept. A missing control stores an
// empty title.
void ReadTitleLine(QWidget* dialog, int32_t controlId, char* line)
{
    auto* edit = FindControl<QLineEdit>(dialog, controlId);
    StoreTitleLine(line, edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string());
}

// Slots count from 0 but file names from 1: slot 2 of the quad page gives "chart 3 of 4.ovi". The
// name has no folder.
std::string ChartSlotViewFileName(ChartPage page, int32_t slot)
{
    char name[40];
    std::snprintf(name, sizeof name, page == ChartPage::kDouble ? "chart %d of 2.ovi" : "chart %d of 4.ovi",
                  slot + 1);
    return name;
}

// Both values are in 3600ths of the unit shown: 19800 becomes "RA 5.500" and -19380 becomes "Dec
// -5.38". Dividing by 3600.0 keeps the fraction of the integer dec, and the + in the format shows
// the sign of northern values too.
std::string FormatSlotCentreText(float ra, int32_t dec)
{
    char text[64];
    std::snprintf(text, sizeof text, "RA %.3f, Dec %+.2f", ra / 3600.0, dec / 3600.0);
    return text;
}

// --- the position button ---

CChartSlotButton::CChartSlotButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

// White marks a defined slot and grey a free one; Refresh sets defined and slotNumber before it
// asks for a repaint. Each setting replaced on dc is kept and put back in reverse order, so the
// caller gets dc back as it was.
void CChartSlotButton::DrawItem(DeviceContext* dc, int32_t width, int32_t height) const
{
    const Brush oldBrush = dc->SelectBrush(defined != 0 ? kWhiteBrush : SolidBrush(PaletteRgb(192, 192, 192)));
    dc->Rectangle(0, 0, width, height);
    char number[16];
    std::snprintf(number, sizeof number, "%d", slotNumber);
    const LogFont oldFont = dc->SelectFont(MakeLogFont("MS Sans Serif", -11, 400));
    // Without this the number could be drawn on a filled background box, which would show on the
    // grey of a free slot.
    const int oldMode = dc->SetBkMode(kTransparent);
    const COLORREF oldColour = dc->SetTextColor(kPaletteBlack);
    const int oldAlign = dc->SetTextAlign(kTaCenter | kTaTop);
    // Any digit serves to measure the height. Text is placed by its top edge, so half of the
    // remaining height goes above it; across, the alignment centres the number on width / 2.
    const int digitHeight = dc->GetTextExtent("5").height();
    dc->TextOut(width / 2, (height - digitHeight) / 2, number);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
    dc->SelectBrush(oldBrush);
}

// Replaces the normal button drawing completely, so the style adds no frame, focus mark or pressed
// look. The item is drawn into an image through DeviceContext, and the image is then copied to the
// widget.
void CChartSlotButton::paintEvent(QPaintEvent*)
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the life of dc before the image is drawn below, so nothing is still
        // painting on it by then.
        DeviceContext dc(&image);
        DrawItem(&dc, width(), height());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// --- the setup dialogs ---

CChartSlotsDlg::CChartSlotsDlg(ChartPage page, QWidget* parent) : QDialog(parent), page_(page)
{
    const bool isDouble = page == ChartPage::kDouble;
    // Loaded before the controls are made, because count and titlesPerSlot decide how many rows
    // and buttons there are. The values themselves are filled in by OnInitDialog, which loads them
    // again.
    working_ = LoadChartSlots(page);
    stored_ = working_;
    setWindowTitle(isDouble ? QStringLiteral("Add Currently Displayed Field To Double-Chart Setup")
                            : QStringLiteral("Add Currently Displayed Field To Quad-Chart Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* current = new QGroupBox(QStringLiteral("Currently displayed field"), this);
    auto* currentRow = new QHBoxLayout(current);
    currentRow->addWidget(Named(new QLabel(current), kCurrentCentreText));
    currentRow->addWidget(Named(new QLabel(current), kCurrentFieldText));
    layout->addWidget(current);

    // The position buttons: a sketch of the page in each orientation.
    auto* pages = new QHBoxLayout();
    const int count = working_.count;
    const int portraitFirst = isDouble ? kDoublePortraitFirst : kQuadPortraitFirst;
    const int landscapeFirst = isDouble ? kDoubleLandscapeFirst : kQuadLandscapeFirst;
    auto* portraitBox = new QGroupBox(QStringLiteral("Portrait"), this);
    auto* portraitGrid = new QGridLayout(portraitBox);
    auto* landscapeBox = new QGroupBox(QStringLiteral("Landscape"), this);
    auto* landscapeGrid = new QGridLayout(landscapeBox);
    for (int i = 0; i < count; ++i) {
        portrait_[i] = Named(new CChartSlotButton(portraitBox), portraitFirst + i);
        landscape_[i] = Named(new CChartSlotButton(landscapeBox), landscapeFirst + i);
        // The double page puts its charts one below the other in portrait and side by side in
        // landscape.
        if (isDouble) {
            portrait_[i]->setFixedSize(56, 40);
            landscape_[i]->setFixedSize(40, 56);
            portraitGrid->addWidget(portrait_[i], i, 0);
            landscapeGrid->addWidget(landscape_[i], 0, i);
        } else {
            // The quad page fills its two columns row by row: slot 2 goes to row 1, column 0.
            portrait_[i]->setFixedSize(36, 48);
            landscape_[i]->setFixedSize(48, 36);
            portraitGrid->addWidget(portrait_[i], i / 2, i % 2);
            landscapeGrid->addWidget(landscape_[i], i / 2, i % 2);
        }
        // Both buttons of a slot do the same. The orientation is only a picture of the page and is
        // not stored with the slot.
        for (CChartSlotButton* b : {portrait_[i], landscape_[i]})
            connect(b, &QPushButton::clicked, this, [this, i] { OnPositionButton(i); });
    }
    pages->addWidget(portraitBox);
    pages->addWidget(landscapeBox);
    layout->addLayout(pages);

    // One row per slot: its centre, field, titles and Clear button.
    auto* slotGrid = new QGridLayout();
    for (int i = 0; i < count; ++i) {
        // A slot takes as many grid rows as it has title lines, so slot 1 starts at row 2 on the
        // double page and at row 1 on the quad page.
        int row = i * working_.titlesPerSlot;
        slotGrid->addWidget(new QLabel(QStringLiteral("Chart %1").arg(i + 1), this), row, 0);
        // Wide enough for any centre and field, so the dialog keeps its size.
        slotGrid->addWidget(Named(new QLabel(this), CentreTextId(i)), row, 1);
        slotGrid->addWidget(Named(new QLabel(this), FieldTextId(i)), row, 2);
        DialogControl(this, CentreTextId(i))->setMinimumWidth(150);
        DialogControl(this, FieldTextId(i))->setMinimumWidth(130);
        for (int line = 0; line < working_.titlesPerSlot; ++line) {
            auto* edit = Named(new QLineEdit(this), TitleEditId(i, line));
            edit->setMaxLength(kTitleChars);
            edit->setMinimumWidth(260);
            slotGrid->addWidget(new QLabel(QStringLiteral("Title"), this), row + line, 3);
            slotGrid->addWidget(edit, row + line, 4);
        }
        auto* clear = Named(new QPushButton(QStringLiteral("Clear #%1").arg(i + 1), this), kClearFirst + i);
        // In a QDialog, push buttons can otherwise become the default button, and Enter in a title
        // field would then clear a slot.
        clear->setAutoDefault(false);
        slotGrid->addWidget(clear, row, 5);
        connect(clear, &QPushButton::clicked, this, [this, i] { OnClearSlot(i); });
    }
    layout->addLayout(slotGrid);

    // Page options.
    auto* options = new QGridLayout();
    auto* reduce = Named(new QCheckBox(QStringLiteral("Reduce star symbol sizes"), this), kReduceBox);
    options->addWidget(reduce, 0, 0);
    options->addWidget(new QLabel(QStringLiteral("Star symbol size reduction factor"), this), 0, 1);
    options->addWidget(Named(new QLineEdit(this), kFactorEdit), 0, 2);
    options->addWidget(new QLabel(QStringLiteral("Spacing between charts"), this), 1, 1);
    options->addWidget(Named(new QLineEdit(this), kSpacingEdit), 1, 2);
    connect(reduce, &QCheckBox::toggled, this, [this](bool on) { OnReduceStars(on); });
    // Only the double page has the inset controls; the other methods must test page_ before they
    // use them.
    if (isDouble) {
        auto* inset = Named(new QCheckBox(QStringLiteral("Print chart 2 as an inset"), this), kInsetBox);
        options->addWidget(inset, 2, 0);
        options->addWidget(new QLabel(QStringLiteral("Maximum inset size (mm)"), this), 2, 1);
        options->addWidget(Named(new QLineEdit(this), kInsetSizeEdit), 2, 2);
        connect(inset, &QCheckBox::toggled, this, [this](bool on) { OnInsetChanged(on); });
    }
    layout->addLayout(options);

    auto* buttons = new QHBoxLayout();
    QPushButton* clearAll = AddNonDefaultButton(this, buttons, "Clear All", isDouble ? kClearAllDouble : kClearAllQuad);
    QPushButton* undo = AddNonDefaultButton(this, buttons, "Undo", kUndoButton);
    connect(clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(undo, &QPushButton::clicked, this, [this] { OnUndo(); });
    layout->addLayout(buttons);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

// Centre and field texts alternate, two numbers per slot: the double page uses 3500 to 3503 and
// the quad page 3504 to 3511. Slot 3 of the quad page has its centre at 3510.
int32_t CChartSlotsDlg::CentreTextId(int32_t slot) const
{
    return (page_ == ChartPage::kDouble ? 3500 : 3504) + 2 * slot;
}

// The number directly after the centre text of the same slot.
int32_t CChartSlotsDlg::FieldTextId(int32_t slot) const
{
    return (page_ == ChartPage::kDouble ? 3501 : 3505) + 2 * slot;
}

int32_t CChartSlotsDlg::TitleEditId(int32_t slot, int32_t line) const
{
    return page_ == ChartPage::kDouble ? kTitleFirst + 2 * slot + line : kTitleFirst + slot;
}

// Answers null for a slot the page does not have.
CChartSlotButton* CChartSlotsDlg::positionButton(int32_t slot, bool landscape) const
{
    if (slot < 0 || slot >= working_.count)
        return nullptr;
    return landscape ? landscape_[slot] : portrait_[slot];
}

// Has to run before each showing, since the constructor leaves the texts and check marks unset. It
// takes a new snapshot in stored_, to which OnUndo returns, and forgets an earlier assignment.
void CChartSlotsDlg::OnInitDialog()
{
    assignedSlot = -1;
    working_ = LoadChartSlots(page_);
    stored_ = working_;
    const PageOptions o = OptionsOf(page_);
    const GlobalParamsRecord& g = GlobalParams;
    if (page_ == ChartPage::kDouble) {
        SetControlChecked(this, kInsetBox, g.printChart2AsInset != 0);
        SetControlText(this, kInsetSizeEdit, FormatText("%.1f", g.printInsetMax));
        // Spacing and inset size exclude each other, so exactly one of the two fields is editable.
        Enable(this, kSpacingEdit, g.printChart2AsInset == 0);
        Enable(this, kInsetSizeEdit, g.printChart2AsInset != 0);
    }
    SetControlText(this, kSpacingEdit, FormatText("%.1f", *o.spacing));
    SetControlText(this, kFactorEdit, FormatText("%.2f", *o.factor));
    SetControlChecked(this, kReduceBox, *o.reduce != 0);
    // Set here explicitly because Qt sends toggled only when the state changes; a box that already
    // had the right state would leave the field as it was.
    Enable(this, kFactorEdit, *o.reduce != 0);
    // OnPositionButton copies these same globals into the chosen slot, so the two texts show what
    // an assignment would store.
    SetControlText(this, kCurrentCentreText, FormatSlotCentreText(g_chartCentreRa, g_chartCentreDec));
    SetControlText(this, kCurrentFieldText, FormatFieldSizeText(ViewParams.fieldSize, g_chartWidthPx, g_chartHeightPx));
    Refresh();
}

// Shows working_ in all slot controls. The title fields are overwritten as well, so typed text
// that is to survive must be read into working_ before the call, as OnPositionButton does.
void CChartSlotsDlg::Refresh()
{
    for (int i = 0; i < working_.count; ++i) {
        const bool defined = working_.defined[i] != 0;
        for (CChartSlotButton* b : {portrait_[i], landscape_[i]}) {
            b->slotNumber = i + 1;
            b->defined = defined ? 1 : 0;
            b->update();
        }
        if (defined) {
            SetControlText(this, CentreTextId(i), FormatSlotCentreText(working_.ra[i], working_.dec[i]));
            SetControlText(this, FieldTextId(i),
                    FormatFieldSizeText(working_.fieldSize[i], g_chartWidthPx, g_chartHeightPx));
        } else {
            SetControlText(this, CentreTextId(i), "Undefined");
            SetControlText(this, FieldTextId(i), "");
        }
        for (int line = 0; line < working_.titlesPerSlot; ++line) {
            const int32_t id = TitleEditId(i, line);
            const char* title = working_.titles[i * working_.titlesPerSlot + line];
            // The length is bounded, so a title that fills its line without a closing zero does
            // not run on into the next one. An undefined slot shows an empty, disabled field.
            SetControlText(this, id, defined ? std::string(title, strnlen(title, kTitleChars)) : std::string());
            Enable(this, id, defined);
        }
    }
}

void CChartSlotsDlg::OnPositionButton(int32_t slot)
{
    if (slot < 0 || slot >= working_.count)
        return;
    // One opening can assign only one slot, because RunSlotDialog writes a single view file for
    // assignedSlot. Clearing that slot, Clear All or Undo makes a new choice possible.
    if (assignedSlot >= 0) {
        ShowMessageOk(kAlreadySelected);
        return;
    }
    // A free slot is taken without a question. Answering no leaves everything unchanged.
    if (working_.defined[slot] != 0 && !AskYesNo(kReplaceQuestion))
        return;
    // The titles typed so far stay as they are in the other slots.
    for (int i = 0; i < working_.count; ++i)
        if (working_.defined[i] != 0)
            for (int line = 0; line < working_.titlesPerSlot; ++line)
                ReadTitleLine(this, TitleEditId(i, line), working_.titles[i * working_.titlesPerSlot + line]);
    // The slot's title lines are left alone, so a replaced chart keeps its titles for the user to
    // edit. The view file is not written until the dialog has closed with OK.
    working_.defined[slot] = 1;
    working_.ra[slot] = g_chartCentreRa;
    working_.dec[slot] = g_chartCentreDec;
    working_.fieldSize[slot] = ViewParams.fieldSize;
    assignedSlot = slot;
    Refresh();
    // Comes after Refresh, which enables the title field of a slot that was undefined until now.
    FocusDlgItemSelectAll(this, TitleEditId(slot, 0));
}

void CChartSlotsDlg::OnClearSlot(int32_t slot)
{
    if (slot < 0 || slot >= working_.count)
        return;
    // The titles are wiped together with the flag, so a new assignment of this slot starts with
    // empty lines.
    if (working_.defined[slot] != 0) {
        working_.defined[slot] = 0;
        for (int line = 0; line < working_.titlesPerSlot; ++line)
            std::memset(working_.titles[slot * working_.titlesPerSlot + line], 0, kTitleBytes);
    }
    // Without this RunSlotDialog would write a view file for a slot that is no longer defined, and
    // no other slot could be chosen.
    if (assignedSlot == slot)
        assignedSlot = -1;
    Refresh();
}

// Changes only the working copy. The globals keep their slots until OK, and Undo brings them back
// here.
void CChartSlotsDlg::OnClearAll()
{
    for (int i = 0; i < working_.count; ++i)
        working_.defined[i] = 0;
    std::memset(working_.titles, 0, sizeof working_.titles);
    assignedSlot = -1;
    Refresh();
}

// Goes back to the state at opening, not just one step. The check boxes and number fields of the
// page options are not part of stored_ and stay as they are.
void CChartSlotsDlg::OnUndo()
{
    working_ = stored_;
    assignedSlot = -1;
    Refresh();
}

// Only greys the field. Its text stays, and OnOK does not read it while the box is clear.
void CChartSlotsDlg::OnReduceStars(bool on) { Enable(this, kFactorEdit, on); }

// Keeps the rule set up in OnInitDialog that exactly one of the two fields is editable.
void CChartSlotsDlg::OnInsetChanged(bool on)
{
    Enable(this, kInsetSizeEdit, on);
    Enable(this, kSpacingEdit, !on);
}

// Answers 0 and leaves the dialog open when a number is refused. The slots are stored last, after
// all checks, so a refusal leaves their globals untouched.
int32_t CChartSlotsDlg::OnOK()
{
    const PageOptions o = OptionsOf(page_);
    const bool reduce = IsControlChecked(this, kReduceBox);
    *o.reduce = reduce ? 1 : 0;
    // The factor is read only while the box is checked; otherwise the stored one remains. A typed
    // 0.3 passes the lower limit because the nearest float is slightly above 0.3.
    if (reduce && ReadRangedFloat(this, kFactorEdit, 0.3, 1.0, "0.30", "1.0", o.factor) != FieldCheck::kOk)
        return 0;
    // The disabled one of spacing and inset size is checked too, with the
    // value it was given at opening.
    if (ReadRangedFloat(this, kSpacingEdit, 0.09999, 15.0001, "0.1", "15.0", o.spacing) != FieldCheck::kOk)
        return 0;
    // The quad dialog has no inset controls, and reading the missing size field would be refused
    // each time.
    if (page_ == ChartPage::kDouble) {
        if (ReadRangedFloat(this, kInsetSizeEdit, 50.0, 150.0, "50.0", "150.0", &GlobalParams.printInsetMax) !=
            FieldCheck::kOk)
            return 0;
        GlobalParams.printChart2AsInset = IsControlChecked(this, kInsetBox) ? 1 : 0;
    }
    // Titles follow their slot: a defined slot keeps what is typed, an
    // undefined one keeps none, so a slot cleared here cannot bring back its
    // old titles when it is assigned again.
    for (int i = 0; i < working_.count; ++i)
        for (int line = 0; line < working_.titlesPerSlot; ++line) {
            char* title = working_.titles[i * working_.titlesPerSlot + line];
            if (working_.defined[i] != 0)
                ReadTitleLine(this, TitleEditId(i, line), title);
            else
                std::memset(title, 0, kTitleBytes);
        }
    // Has to come before RunSlotDialog goes on, because its recovery after a failed write loads
    // the slots from the globals again.
    StoreChartSlots(working_);
    done(kDialogOk);
    return kDialogOk;
}

// The slot changes need no undoing: they exist only in working_, which is dropped with the dialog.
int32_t CChartSlotsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// Only fixes the page; the behaviour is all in CChartSlotsDlg, here and in the quad class below.
CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg::CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg(QWidget* parent)
    : CChartSlotsDlg(ChartPage::kDouble, parent)
{
}

CAddCurrentlyDisplayedFieldToQuadChartSetupDlg::CAddCurrentlyDisplayedFieldToQuadChartSetupDlg(QWidget* parent)
    : CChartSlotsDlg(ChartPage::kQuad, parent)
{
}

namespace {

// kind must be the page the dialog was made for, since it chooses both the view file name and the
// globals that are restored.
void RunSlotDialog(CChartSlotsDlg& dialog, ChartPage kind)
{
    // Comes before the dialog is shown, as it fills the controls and takes the snapshot used
    // below.
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    (void)WriteGlobalParams();
    // Titles, options or cleared slots may have changed, but without an assignment there is no
    // view to write.
    if (dialog.assignedSlot < 0)
        return;
    const int32_t slot = dialog.assignedSlot;
    if (WriteViewFile(ChartSlotViewFileName(kind, slot), 0) == kViewOk)
        return;
    // Without its view file the slot would print an older view, or none:
    // it goes back to what it was before this opening.
    ShowMessageOk(kViewWriteFailed);
    // Starts from the globals as OnOK left them and puts back only the failed slot, so new titles
    // and cleared slots elsewhere are kept.
    ChartSlotSet page = LoadChartSlots(kind);
    const ChartSlotSet& before = dialog.storedAtOpening();
    page.defined[slot] = before.defined[slot];
    page.ra[slot] = before.ra[slot];
    page.dec[slot] = before.dec[slot];
    page.fieldSize[slot] = before.fieldSize[slot];
    // Both sets belong to the same page, so the same index finds the same line: two lines for a
    // double slot, one for a quad slot.
    for (int line = 0; line < page.titlesPerSlot; ++line)
        std::memcpy(page.titles[slot * page.titlesPerSlot + line],
                    before.titles[slot * page.titlesPerSlot + line], kTitleBytes);
    StoreChartSlots(page);
}

} // namespace

// The dialog lives for one call, so each opening starts with a new working copy and no assignment.
void OnAddToDoubleChart()
{
    CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg dialog;
    RunSlotDialog(dialog, ChartPage::kDouble);
}

void OnAddToQuadChart()
{
    CAddCurrentlyDisplayedFieldToQuadChartSetupDlg dialog;
    RunSlotDialog(dialog, ChartPage::kQuad);
}
