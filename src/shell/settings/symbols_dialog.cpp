/*
 * Edits how each chart element is drawn (shape, fill, line, colour, minimum size) in one of five
 * style sets, for printer, clipboard and three screen modes. Handlers write straight into the
 * global StyleSet through Entry(), pass changes of element 0 on to elements 1 and 2, and redraw
 * the chart when the edited set is the one on screen. OnInitDialog must run first: it takes the
 * copy that OnCancel restores and sets the current element. OnOK keeps the edits and writes them
 * to the default view file. The list position outlives the dialog.
 */
#include "shell/settings/symbols_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "chart/symbol_painters.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/global_params.h"
#include "settings/initialization.h"
#include "settings/line_style_list.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/settings/text_fonts_dialog.h"
#include "shell/shell_state.h"
#include "ui/choosers.h"
#include "ui/ui_helpers.h"

namespace {

// Indexed by shape number, the same number that SymbolStyle::shape holds and that picks the bit in
// allowedShapes.
const int32_t kShapeButtonIds[kSymbolShapeButtons] = {1260, 1261, 1266, 1264, 1263, 1275, 1272, 1276,
                                                      1268, 1271, 1274, 1277, 1262, 1265, 1278, 1281,
                                                      1283, 1273, 1253, 1269, 1267, 1270, 1282, 1279};
// Pen width and style of each line style (Windows pen styles).
const int32_t kLinePenWidth[8] = {1, 2, 3, 4, 1, 1, 1, 1};
const int32_t kLinePenStyle[8] = {0, 0, 0, 0, 2, 1, 3, 4};
constexpr float kMaxPrinterSize = 20.0f;   // mm
constexpr int32_t kMaxScreenSize = 50;     // pixels
constexpr int kSizeChars = 7;
constexpr int32_t kGalaxy = 0;

// Lists elements 0-86 once each, related ones together. The 87 writes have to agree with
// kSymbolElementCount: a smaller count would make them run past the array, and a larger one would
// leave zeros at the end that repeat element 0.
std::array<int32_t, kSymbolElementCount> CategoryOrder()
{
    std::array<int32_t, kSymbolElementCount> order{};
    int n = 0;
    for (int32_t e : {0, 1, 2, 3, 13, 14, 15, 4, 5, 6, 7, 8, 9, 86, 10, 22, 23, 11, 12, 16, 17, 18, 19, 20, 21, 24,
                      25, 26, 27, 28, 29})
        order[n++] = e;
    for (int32_t e = 32; e <= 41; ++e)
        order[n++] = e;
    order[n++] = 30;
    order[n++] = 31;
    for (int32_t e = 42; e <= 85; ++e)
        order[n++] = e;
    return order;
}

std::array<int32_t, kSymbolElementCount> AlphabeticalOrder()
{
    std::array<int32_t, kSymbolElementCount> order{};
    for (int32_t e = 0; e < kSymbolElementCount; ++e)
        order[e] = e;
    // The stable sort leaves elements with equal names in element order. Names are compared as
    // Unicode so that case is also ignored for accented letters.
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
        return QString::compare(Cp1252ToUnicode(g_symbolElementNames[a]), Cp1252ToUnicode(g_symbolElementNames[b]),
                                Qt::CaseInsensitive) < 0;
    });
    return order;
}

// The list position of the dialog, kept for the next opening in this run.
int32_t g_symbolListPosition = 0;

// Draws the button face with the chart's own symbol painter, so the button shows the shape as the
// chart draws it. Only the grey behind it tells the pressed state from the normal one.
QPixmap ShapePicture(int32_t shape, bool pressed)
{
    QImage image(28, 28, QImage::Format_RGB32);
    image.fill(pressed ? QColor(160, 160, 160) : QColor(224, 224, 224));
    DeviceContext dc(&image);
    (void)DrawChartSymbol(&dc, 14, 14, shape, 0, 8.0f, 8.0f, 50, 255, PaletteRgb(0, 0, 0), 0);
    return QPixmap::fromImage(image);
}

} // namespace

// Returns 0 for a number that has no button, including -1, the value of an element without a
// shape.
int32_t ShapeButtonId(int32_t shape)
{
    return shape >= 0 && shape < kSymbolShapeButtons ? kShapeButtonIds[shape] : 0;
}

// Maps a list row to an element number; in category order row 13 is element 86. Both tables are
// built on the first call and live as long as the program, so callers may keep the pointer but
// must have the element names ready by then.
const int32_t* StyleListOrder(bool alphabetical)
{
    static const std::array<int32_t, kSymbolElementCount> category = CategoryOrder();
    static const std::array<int32_t, kSymbolElementCount> sorted = AlphabeticalOrder();
    return alphabetical ? sorted.data() : category.data();
}

// Builds the widgets and connects them, but shows no style yet; OnInitDialog does that. The set
// number is clamped to 1-5 because it indexes StyleSet and, less one, sets_. Set 0 cannot be
// chosen here.
CSelectSymbolsAndLinesDlg::CSelectSymbolsAndLinesDlg(int32_t editedSet, QWidget* parent)
    : QDialog(parent), editedSet_(std::clamp(editedSet, 1, 5))
{
    setWindowTitle(QStringLiteral("Select Symbols and Lines"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1217"));
    list_->setMinimumWidth(200);
    left->addWidget(list_);
    sorted_ = AddCheckBox(this, left, "Sort List Alphabetically", 1005);
    const char* setNames[5] = {"Printer", "Clipboard", "Screen Normal", "Screen Chart Mode", "Screen Night Mode"};
    for (int i = 0; i < 5; ++i) {
        sets_[i] = AddRadioButton(this, left, setNames[i], 3701 + i);
        // Radio buttons count from 0 and the sets from 1, hence i + 1.
        connect(sets_[i], &QRadioButton::clicked, this, [this, i] { OnSelectSet(i + 1); });
    }
    layout->addLayout(left);

    auto* right = new QVBoxLayout();
    auto* grid = new QGridLayout();
    for (int32_t s = 0; s < kSymbolShapeButtons; ++s) {
        shapes_[s] = new QPushButton(this);
        shapes_[s]->setObjectName(QString::number(kShapeButtonIds[s]));
        shapes_[s]->setCheckable(true);
        QIcon icon;
        // A checkable button shows the On picture while checked, so Refresh only has to set the
        // check state.
        icon.addPixmap(ShapePicture(s, false), QIcon::Normal, QIcon::Off);
        icon.addPixmap(ShapePicture(s, true), QIcon::Normal, QIcon::On);
        shapes_[s]->setIcon(icon);
        shapes_[s]->setIconSize(QSize(28, 28));
        shapes_[s]->setFixedSize(34, 34);
        grid->addWidget(shapes_[s], s / 8, s % 8);
        connect(shapes_[s], &QPushButton::clicked, this, [this, s] { OnShape(s); });
    }
    right->addLayout(grid);
    right->addWidget(new QLabel(QStringLiteral("m = symbol is scaled to magnitude"), this));
    auto* fillRow = new QHBoxLayout();
    solid_ = new QRadioButton(QStringLiteral("Solid"), this);
    solid_->setObjectName(QStringLiteral("3500"));
    outline_ = new QRadioButton(QStringLiteral("Outline"), this);
    outline_->setObjectName(QStringLiteral("3501"));
    fillRow->addWidget(solid_);
    fillRow->addWidget(outline_);
    right->addLayout(fillRow);
    // Two separate radio groups in one window.
    fillGroup_ = new QButtonGroup(this);
    fillGroup_->addButton(solid_);
    fillGroup_->addButton(outline_);
    // All radio buttons here share one parent and would exclude each other across both rows
    // without explicit groups.
    auto* setGroup = new QButtonGroup(this);
    for (QRadioButton* r : sets_)
        setGroup->addButton(r);
    connect(solid_, &QRadioButton::clicked, this, [this] { OnFill(true); });
    connect(outline_, &QRadioButton::clicked, this, [this] { OnFill(false); });
    right->addWidget(new QLabel(QStringLiteral("Line Style"), this));
    lines_ = new CLineStyleListBox(this);
    lines_->setObjectName(QStringLiteral("1204"));
    lines_->setFixedHeight(122);
    lines_->FillRows(120);
    right->addWidget(lines_);
    // Connected after FillRows, so filling the box cannot reach OnLineStyle. Row -1 means that no
    // row is current.
    connect(lines_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            OnLineStyle(row);
    });
    auto* colourRow = new QHBoxLayout();
    colour_ = new QPushButton(QStringLiteral("Color"), this);
    colour_->setObjectName(QStringLiteral("1218"));
    swatch_ = new QLabel(this);
    swatch_->setObjectName(QStringLiteral("1216"));
    swatch_->setFixedSize(40, 20);
    colourRow->addWidget(colour_);
    colourRow->addWidget(swatch_);
    colourRow->addStretch();
    right->addLayout(colourRow);
    connect(colour_, &QPushButton::clicked, this, [this] { OnColour(); });
    auto* sizeRow = new QHBoxLayout();
    sizeRow->addWidget(new QLabel(QStringLiteral("Minimum\nSize"), this));
    size_ = new QLineEdit(this);
    size_->setObjectName(QStringLiteral("1185"));
    size_->setMaximumWidth(60);
    sizeRow->addWidget(size_);
    sizeRow->addWidget(new QLabel(QStringLiteral("mm"), this));
    sizeRow->addStretch();
    right->addLayout(sizeRow);
    // editingFinished comes with Return or when the field loses focus, so a half-typed number is
    // not checked at each key.
    connect(size_, &QLineEdit::editingFinished, this, [this] { OnSizeEdited(); });
    auto* defaults = new QPushButton(QStringLiteral("Load Default Settings"), this);
    defaults->setObjectName(QStringLiteral("1184"));
    right->addWidget(defaults);
    connect(defaults, &QPushButton::clicked, this, [this] { OnLoadDefaults(); });
    auto* all = new QPushButton(QStringLiteral("Apply These Settings\nTo All Display Modes"), this);
    all->setObjectName(QStringLiteral("1215"));
    right->addWidget(all);
    right->addWidget(new QLabel(QStringLiteral("(except for colors and sizes)"), this));
    connect(all, &QPushButton::clicked, this, [this] { OnApplyToAll(); });
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(sorted_, &QCheckBox::clicked, this, [this](bool on) { OnSortAlphabetically(on); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { OnSelectElement(row); });
    layout->addLayout(right);
}

// The reference belongs to the current set and element. After either changes, call this again, or
// the edit lands in the old entry.
SymbolStyle& CSelectSymbolsAndLinesDlg::Entry()
{
    return StyleSet.symbols[editedSet_][element_];
}

void CSelectSymbolsAndLinesDlg::FillList()
{
    const int32_t* order = StyleListOrder(GlobalParams.symbolListSorted != 0);
    // Clearing and refilling would report row changes to OnSelectElement, which would overwrite
    // g_symbolListPosition before it is selected below.
    const QSignalBlocker block(list_);
    list_->clear();
    for (int32_t p = 0; p < kSymbolElementCount; ++p)
        list_->addItem(Cp1252ToUnicode(g_symbolElementNames[order[p]]));
    list_->setCurrentRow(g_symbolListPosition);
}

// The copy is taken before anything else because Refresh may already correct a stored fill or
// size, and Cancel has to undo that too. FillList sends no row change, so element_ is set by hand
// before Refresh reads it.
void CSelectSymbolsAndLinesDlg::OnInitDialog()
{
    // The undo copy stays in memory: a file could be missing or stale.
    snapshot_ = StyleSet;
    sorted_->setChecked(GlobalParams.symbolListSorted != 0);
    sets_[editedSet_ - 1]->setChecked(true);
    colour_->setEnabled(ViewParams.nightVision == 0 && editedSet_ != kStyleSetNight);
    g_symbolListPosition = std::clamp(g_symbolListPosition, 0, kSymbolElementCount - 1);
    FillList();
    element_ = StyleListOrder(GlobalParams.symbolListSorted != 0)[g_symbolListPosition];
    Refresh(false);
}

// Edits to a set that is not on screen are only stored. For the screen's set, the active copy has
// to be renewed before the redraw, since the chart is drawn from that copy.
void CSelectSymbolsAndLinesDlg::Apply()
{
    if (editedSet_ == ActiveScreenSet()) {
        SelectActiveStyleSet();
        RedrawChart();
    }
}

// Elements 1 and 2 follow element 0, but not the other way round: an edit made on 1 or 2 stays
// there until 0 is next changed in the same property. Callers change the entry first and then name
// the changed part, so that the rest of elements 1 and 2 is left alone.
void CSelectSymbolsAndLinesDlg::GalaxyRule(uint32_t fields)
{
    if (element_ != kGalaxy)
        return;
    SymbolSet& set = StyleSet.symbols[editedSet_];
    ColourSet& colours = StyleSet.colours[editedSet_];
    const SymbolStyle& g = set[kGalaxy];
    for (int32_t e : {1, 2}) {
        SymbolStyle& to = set[e];
        if ((fields & kGalaxyShape) != 0)
            to.shape = g.shape;
        if ((fields & (kGalaxyShape | kGalaxyFill)) != 0)
            to.filled = g.filled;   // a shape may force the fill
        if ((fields & kGalaxySize) != 0)
            to.size = g.size;
        if ((fields & kGalaxyLine) != 0) {
            to.lineStyle = g.lineStyle;
            to.penWidth = g.penWidth;
            to.penStyle = g.penStyle;
        }
        // Colours are kept in a table apart from the symbol styles, so they are copied separately.
        if ((fields & kGalaxyColour) != 0)
            colours.element[e] = colours.element[kGalaxy];
    }
}

// Shows the current entry in the controls and also corrects it: a fill the shape does not permit
// and a size below the minimum are changed in StyleSet itself. With apply set, the chart is
// redrawn after these corrections.
void CSelectSymbolsAndLinesDlg::Refresh(bool apply)
{
    SymbolStyle& s = Entry();
    const bool shaped = s.shape >= 0 && s.shape < kSymbolShapeButtons;
    for (int32_t k = 0; k < kSymbolShapeButtons; ++k) {
        // Bit k of allowedShapes permits shape k: the value 5 enables buttons 0 and 2.
        shapes_[k]->setEnabled((s.allowedShapes & (1 << k)) != 0);
        shapes_[k]->setChecked(shaped && s.shape == k);
    }
    if (shaped) {
        // Rule 1 leaves the choice to the user; -1 forces solid and 0 forces outline, with both
        // buttons disabled.
        const int32_t rule = g_shapeCapabilities[s.shape].fillRule;
        solid_->setEnabled(rule == 1);
        outline_->setEnabled(rule == 1);
        if (rule == -1)
            s.filled = 1;
        else if (rule == 0)
            s.filled = 0;
        (s.filled != 0 ? solid_ : outline_)->setChecked(true);
    } else if (s.shape == -1) {
        solid_->setEnabled(false);
        outline_->setEnabled(false);
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // while both are emptied. Without that, an element without a shape would go on showing the
        // last fill.
        fillGroup_->setExclusive(false);
        solid_->setChecked(false);
        outline_->setChecked(false);
        fillGroup_->setExclusive(true);
    } else {
        solid_->setEnabled(true);
        outline_->setEnabled(true);
        (s.filled != 0 ? solid_ : outline_)->setChecked(true);
    }
    {
        // setCurrentRow would otherwise call OnLineStyle, and merely looking at an element would
        // write its line style and redraw the chart.
        const QSignalBlocker block(lines_);
        lines_->setCurrentRow(std::clamp(s.lineStyle, 0, 7));
    }
    // A negative size marks an element without a size; the empty, disabled field also makes
    // OnSizeEdited return early.
    if (s.size < 0.0f) {
        size_->setEnabled(false);
        size_->clear();
    } else {
        size_->setEnabled(true);
        if (shaped && s.size < g_minSymbolSize[editedSet_][s.shape])
            s.size = g_minSymbolSize[editedSet_][s.shape];
        char text[32];
        // Sets 1 and 2 hold millimetres and show one decimal; the screen sets hold pixels and show
        // whole numbers. Adding 0.5 before the cut rounds: 7.6 becomes 8.1 and shows as 8.
        if (editedSet_ <= 2)
            std::snprintf(text, sizeof text, "%.1f", s.size);
        else
            std::snprintf(text, sizeof text, "%d", static_cast<int>(s.size + 0.5f));
        size_->setText(QString::fromLatin1(text));
    }
    // In night mode the swatch is black whatever colour is stored; the stored colour is not
    // touched.
    const bool black = ViewParams.nightVision != 0 || editedSet_ == kStyleSetNight;
    const QColor c = ColourToQColor(black ? 0u : StyleSet.colours[editedSet_].element[element_]);
    swatch_->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
    if (apply)
        Apply();
}

void CSelectSymbolsAndLinesDlg::OnSelectElement(int32_t position)
{
    // The list reports -1 when it has no current row. The first row is taken instead, with signals
    // blocked so that selecting it does not come back here.
    if (position < 0) {
        position = 0;
        const QSignalBlocker block(list_);
        list_->setCurrentRow(0);
    }
    g_symbolListPosition = std::min(position, kSymbolElementCount - 1);
    element_ = StyleListOrder(GlobalParams.symbolListSorted != 0)[g_symbolListPosition];
    Refresh(false);
}

void CSelectSymbolsAndLinesDlg::OnSortAlphabetically(bool alphabetical)
{
    // Stored before FillList, which reads it to choose the order.
    GlobalParams.symbolListSorted = alphabetical ? 1 : 0;
    sorted_->setChecked(alphabetical);
    const int32_t* order = StyleListOrder(alphabetical);
    // Finds the row of the current element in the new order, so the selection stays on the same
    // element. element_ does not change, and the other controls need no refresh.
    for (int32_t p = 0; p < kSymbolElementCount; ++p)
        if (order[p] == element_)
            g_symbolListPosition = p;
    FillList();
}

// The range test comes before the shift, so the bit number stays valid. A shape the element does
// not allow changes nothing.
void CSelectSymbolsAndLinesDlg::OnShape(int32_t shape)
{
    if (shape < 0 || shape >= kSymbolShapeButtons || (Entry().allowedShapes & (1 << shape)) == 0)
        return;
    Entry().shape = shape;
    // The fill the shape forces is set before the copy to the galaxies.
    const int32_t rule = g_shapeCapabilities[shape].fillRule;
    if (rule == -1)
        Entry().filled = 1;
    else if (rule == 0)
        Entry().filled = 0;
    GalaxyRule(kGalaxyShape);
    Refresh(true);
}

// The clicked button already shows the new state, so the chart is updated without a Refresh.
void CSelectSymbolsAndLinesDlg::OnFill(bool solid)
{
    Entry().filled = solid ? 1 : 0;
    GalaxyRule(kGalaxyFill);
    Apply();
}

// Style, width and pen style are written together so that they cannot disagree: style 2 gives
// width 3 and pen style 0, style 5 gives width 1 and pen style 1.
void CSelectSymbolsAndLinesDlg::OnLineStyle(int32_t style)
{
    if (style < 0 || style > 7)
        return;
    Entry().lineStyle = style;
    Entry().penWidth = kLinePenWidth[style];
    Entry().penStyle = kLinePenStyle[style];
    GalaxyRule(kGalaxyLine);
    Apply();
}

void CSelectSymbolsAndLinesDlg::OnColour()
{
    // ChooseColour stores the colour through the pointer, so on success only the copy to elements
    // 1 and 2 and the redraw remain. The Refresh afterwards repaints the swatch in either case.
    if (ChooseColour(this, &StyleSet.colours[editedSet_].element[element_]) == 1) {
        GalaxyRule(kGalaxyColour);
        Apply();
    }
    Refresh(false);
}

// Checks the typed minimum size and stores it only if it passes. After a message the stored size
// is as before, and the rejected text stays selected for correction. The shape test comes first
// because the minimum is looked up by shape.
void CSelectSymbolsAndLinesDlg::OnSizeEdited()
{
    SymbolStyle& s = Entry();
    if (s.shape < 0 || s.shape >= kSymbolShapeButtons || !size_->isEnabled())
        return;
    const std::string text = UnicodeToCp1252(size_->text().left(kSizeChars));
    const float minimum = g_minSymbolSize[editedSet_][s.shape];
    char message[96];
    if (editedSet_ <= 2) {
        float v = 0.0f;
        // sscanf also accepts "nan", which would pass both range comparisons below because each is
        // false for it.
        if (std::sscanf(text.c_str(), "%f", &v) != 1 || !std::isfinite(v)) {
            ShowMessageOk("Invalid value for minimum symbol size.");
            FocusDlgItemSelectAll(this, 1185);
            return;
        }
        if (v < minimum || v > kMaxPrinterSize) {
            std::snprintf(message, sizeof message, "Value is out of range.\nValid range is %.1f to %.1f.", minimum,
                          kMaxPrinterSize);
            ShowMessageOk(message);
            FocusDlgItemSelectAll(this, 1185);
            return;
        }
        s.size = v;
        GalaxyRule(kGalaxySize);
        return;
    }
    int32_t v = 0;
    const FieldIntResult read = ReadFieldInt(text, static_cast<int32_t>(minimum), kMaxScreenSize, &v);
    if (read == kFieldIntUnreadable) {
        ShowMessageOk("Invalid value for minimum symbol size.");
        FocusDlgItemSelectAll(this, 1185);
        return;
    }
    // The conversion to a whole number cuts the minimum: 2.5 is passed on as 2. The second
    // comparison therefore tests against the exact value and turns 2 down.
    if (read != kFieldIntOk || static_cast<float>(v) < minimum) {
        std::snprintf(message, sizeof message, "Value is out of range.\nValid range is %d to %d.",
                      static_cast<int>(minimum), kMaxScreenSize);
        ShowMessageOk(message);
        FocusDlgItemSelectAll(this, 1185);
        return;
    }
    s.size = static_cast<float>(v);
    GalaxyRule(kGalaxySize);
    Apply();
}

// Switches to the same element in another set. Edits in the set just left are already in StyleSet,
// so nothing has to be saved first.
void CSelectSymbolsAndLinesDlg::OnSelectSet(int32_t set)
{
    if (set < 1 || set > 5)
        return;
    editedSet_ = set;
    sets_[set - 1]->setChecked(true);
    colour_->setEnabled(set != kStyleSetNight);
    Refresh(false);
}

void CSelectSymbolsAndLinesDlg::OnLoadDefaults()
{
    if (ShowMessage("Customized  settings will be lost!\nContinue to load default symbols?", kButtonsYesNo)
        != kAnswerYes)
        return;
    // Only the edited set is replaced, both symbols and colours. Cancel still brings the old
    // values back from the snapshot.
    SetDefaultSymbolStyles(editedSet_);
    SetDefaultChartColours(editedSet_);
    Refresh(true);
}

void CSelectSymbolsAndLinesDlg::OnApplyToAll()
{
    const SymbolSet& from = StyleSet.symbols[editedSet_];
    // The edited set's own values are copied last so that every set reads
    // them before any is changed.
    const SymbolSet source = from;
    // source is a separate copy, so writing the edited set itself does not change what later sets
    // receive. Set 0 is written as well, which is why the redraw below needs no
    // SelectActiveStyleSet. Size and allowedShapes keep each set's own values.
    for (int32_t set : {1, 2, 4, 5, 3, 0}) {
        for (int32_t e = 0; e < kSymbolElementCount; ++e) {
            SymbolStyle& to = StyleSet.symbols[set][e];
            to.lineStyle = source[e].lineStyle;
            to.penWidth = source[e].penWidth;
            to.penStyle = source[e].penStyle;
            to.filled = source[e].filled;
            to.shape = source[e].shape;
        }
    }
    if (editedSet_ == ActiveScreenSet())
        RedrawChart();
}

// The edits are already in StyleSet, so OK only renews the active set, redraws and writes the
// file. This happens even if the edited set was not the one on screen.
int32_t CSelectSymbolsAndLinesDlg::OnOK()
{
    SelectActiveStyleSet();
    RedrawChart();
    // The pass re-creates the star legend when it must; the deep-sky legend
    // shows the symbols just edited, so it is made again here.
    if (ViewParams.legendDsoShown != 0 && g_chartLayerHooks.showDsoLegendWindow != nullptr)
        g_chartLayerHooks.showDsoLegendWindow();
    // A view file that cannot be updated keeps the sets in memory; the
    // next save of the view writes them.
    (void)WriteViewSymbolSets(kDefaultViewFile);
    (void)WriteViewColourSets(kDefaultViewFile);
    done(kDialogOk);
    return kDialogOk;
}

// Puts back all sets at once, including those changed by loading defaults or applying to all
// modes. The sort choice and the list position are not part of the copy and stay as they are.
void CSelectSymbolsAndLinesDlg::OnCancel()
{
    // The copy holds set 0 as it was too, so the chart is back as it was
    // without choosing the active set again.
    StyleSet = snapshot_;
    RedrawChart();
    done(kDialogCancel);
}

// Qt calls this for Escape and for closing the window, so these ways out restore the styles just
// as the Cancel button does.
void CSelectSymbolsAndLinesDlg::reject()
{
    OnCancel();
}

// Returns 1 after OK and 0 otherwise. OnInitDialog must come before the modal run, since OnCancel
// would otherwise restore an unfilled copy. OnCancel ends with kDialogCancel as the result, which
// keeps a normal cancel from being restored twice below.
int32_t RunSymbolsDialog(int32_t set)
{
    CSelectSymbolsAndLinesDlg dialog(set, g_mainFrameHwnd);
    dialog.OnInitDialog();
    const int32_t result = RunModalDialog(dialog);
    if (result == kDialogOk)
        return 1;
    // A dialog ended without its Cancel (no screen to show it on) still restores.
    if (dialog.result() != kDialogCancel)
        dialog.OnCancel();
    return 0;
}

// Opens on the set the screen is using, so the first edits show on the chart at once. The result
// is not needed, because OK and Cancel have done their own redraw by then.
void OnSelectSymbols()
{
    (void)RunSymbolsDialog(ActiveScreenSet());
}
