/*
 * Turns a typed or clicked double star designation into a chart move. In the dialog a
 * double-clicked list entry sets the code and the keypad or keyboard adds the number; the keypad
 * and list handlers go through SetText, which holds the length limit. OnOK leaves the text in
 * g_enteredDesignation, from which the command reads it. LocateDoubleStar runs the dialog and
 * hands that buffer to LocateDoubleDesignation, which looks the star up, moves the chart and opens
 * the box. OnInitDialog must be called before the dialog runs, since the constructor leaves the
 * list empty.
 */
#include "objinfo/locate_double.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/field_navigation.h"
#include "objinfo/data_win.h"
#include "objinfo/locate_object.h"
#include "objinfo/objinfo_globals.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "stars/double_star_files.h"
#include "ui/ui_helpers.h"

int32_t g_wdsCatalogSelection = 0;

namespace {

constexpr int32_t kVisibleRows = 12;

} // namespace

CLocateDoubleStarDlg::CLocateDoubleStarDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Locate Double Star"));
    QFont courier(QStringLiteral("Liberation Mono"));
    setFont(courier);
    auto* grid = new QGridLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("3600"));
    edit->setMaxLength(kLocateDoubleChars);
    grid->addWidget(edit, 0, 0, 1, 4);
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("3601"));
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnListDoubleClick(list->row(item)); });
    grid->addWidget(list, 1, 0, 6, 4);
    for (int32_t d = 0; d <= 9; ++d) {
        auto* b = new QPushButton(QString::number(d), this);
        b->setObjectName(QString::number(3500 + d));
        // Without this a keypad button holding the focus would take the Enter key from Locate, the
        // default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, d] { OnDigit(d); });
        // Lays the digits out like a calculator: 9 gives row 7, column 2; 7 gives row 7, column 0;
        // 1 gives row 9, column 0. 0 goes alone to row 10, column 1, between bs and clr.
        grid->addWidget(b, 7 + (d == 0 ? 3 : (9 - d) / 3), d == 0 ? 1 : 2 - (9 - d) % 3);
    }
    auto* bs = new QPushButton(QStringLiteral("bs"), this);
    bs->setObjectName(QStringLiteral("3510"));
    bs->setAutoDefault(false);
    connect(bs, &QPushButton::clicked, this, [this] { OnBackspace(); });
    auto* clr = new QPushButton(QStringLiteral("clr"), this);
    clr->setObjectName(QStringLiteral("3511"));
    clr->setAutoDefault(false);
    connect(clr, &QPushButton::clicked, this, [this] { OnClear(); });
    grid->addWidget(bs, 10, 0);
    grid->addWidget(clr, 10, 2);
    static const char* const kHelp[] = {"Enter the double star", "designation in the text", "box using keyboard or",
                                        "mouse.", "A list box entry can", "be double-clicked to",
                                        "place the designation", "code in the text box.", "The keyboard or mouse",
                                        "can then be used to", "enter the number of", "the double star."};
    int32_t row = 0;
    for (const char* line : kHelp)
        grid->addWidget(new QLabel(QString::fromLatin1(line), this), row++, 5);
    auto* locate = new QPushButton(QStringLiteral("Locate"), this);
    locate->setDefault(true);
    connect(locate, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
    grid->addWidget(locate, 12, 5);
    grid->addWidget(cancel, 13, 5);
}

void CLocateDoubleStarDlg::OnInitDialog()
{
    list->clear();
    const std::string path = FindFileNoCase(".", kWdsCatalogFile);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        ShowMessageOk(std::string("Error opening file ") + kWdsCatalogFile + ".");
    } else {
        char record[kWdsCatalogLineBytes + 1];
        // Records have a fixed length with no line ends to look for; a short one at the end of the
        // file stops the loop and is not listed.
        while (std::fread(record, 1, kWdsCatalogLineBytes, f) == static_cast<size_t>(kWdsCatalogLineBytes)) {
            record[kWdsCatalogLineBytes] = '\0';   // a record without its NUL is cut at 22 bytes
            list->addItem(Cp1252ToUnicode(record));
        }
        std::fclose(f);
    }
    // The remembered row can lie past the end when the list is missing or shorter this time; then
    // nothing is selected.
    if (g_wdsCatalogSelection >= 0 && g_wdsCatalogSelection < list->count()) {
        list->setCurrentRow(g_wdsCatalogSelection);
        if (g_wdsCatalogSelection > kVisibleRows - 1)
            list->scrollToItem(list->item(g_wdsCatalogSelection - kVisibleRows), QAbstractItemView::PositionAtTop);
    }
}

void CLocateDoubleStarDlg::SetText(const QString& text)
{
    // Cutting here makes a digit pressed on a full field a no-op. The focus then returns from the
    // button to the field, with the cursor at the end, so typing carries on there.
    edit->setText(text.left(kLocateDoubleChars));
    edit->setFocus();
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

void CLocateDoubleStarDlg::OnDigit(int32_t digit) { SetText(edit->text() + QString::number(digit)); }

// Takes off the last character wherever the cursor stands; on an empty field the length stays at
// 0.
void CLocateDoubleStarDlg::OnBackspace() { SetText(edit->text().left(std::max<qsizetype>(edit->text().size() - 1, 0))); }

void CLocateDoubleStarDlg::OnClear() { SetText(QString()); }

void CLocateDoubleStarDlg::OnListDoubleClick(int32_t row)
{
    QListWidgetItem* item = list->item(row);
    if (item == nullptr)
        return;
    g_wdsCatalogSelection = row;
    // Blanks that pad a shorter code are kept, so "A    Aitken" gives "A  " and the number starts
    // in the fourth place.
    SetText(item->text().left(3));
}

int32_t CLocateDoubleStarDlg::OnOK()
{
    const std::string text = UnicodeToCp1252(edit->text().left(kLocateDoubleChars));
    std::snprintf(g_enteredDesignation, sizeof g_enteredDesignation, "%.19s", text.c_str());
    done(kDialogOk);
    return kDialogOk;
}

int32_t LocateDoubleDesignation(const char* designation)
{
    // The lookup gets a copy it may write to, so the message below still shows the designation as
    // entered.
    std::string key = designation;
    float ra = 0.0f;
    int32_t dec = 0;
    if (LookupWdsDoubleStar(&key, &ra, &dec) == 0) {
        ShowMessageOk(std::string(designation) + " not found in database.");
        return 0;
    }
    // The designation may be this very buffer, so it is emptied only after its last use. A failed
    // lookup leaves it filled and the chart where it was.
    g_enteredDesignation[0] = '\0';
    SetChartCentre(ra, dec);
    FinishMove(kMoveAll);
    // The middle of the plot, where the star lies after the move, is the point handed to the box.
    const int32_t cx = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
    const int32_t cy = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
    (void)ShowDataBox(kBoxDouble, cx, cy);
    return 1;
}

void LocateDoubleStar()
{
    CLocateDoubleStarDlg dialog(nullptr);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    (void)LocateDoubleDesignation(g_enteredDesignation);
}
