// The name list dialog.
#include "deepsky/name_list_dlg.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

#include "chart/field_navigation.h"
#include "deepsky/object_list_model.h"
#include "platform/colour_font.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/line_reader.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/font_file.h"
#include "settings/style_tables.h"
#include "ui/choosers.h"
#include "ui/ui_helpers.h"

namespace {

// Shows a text file of named objects and moves the chart to the one picked. RunNameListDialog
// builds the dialog, calls OnInitDialog to fill it and only then runs it. The rows of list_ and
// the entries of lines_ run in parallel: the list holds Unicode text for display, while OnLocate
// takes the file's own bytes from lines_ by row number. The font comes from the shared
// g_deviceFonts table, which OnSetFont updates.
constexpr int32_t kListBox = 3500;
constexpr int32_t kLocateButton = 1026;
constexpr int32_t kCloseButton = 2;
constexpr int32_t kSetFontButton = 1055;
constexpr int32_t kScreenDevice = 0;

}  // namespace

// Builds the controls only; the list stays empty until OnInitDialog runs. A kind other than
// kNameFileDso is treated as the star list, here and when the file is chosen.
CNameListDlg::CNameListDlg(QWidget* parent, int32_t nameFileKind) : QDialog(parent), nameFileKind_(nameFileKind)
{
    setWindowTitle(nameFileKind == kNameFileDso ? "DSO & Misc Names" : "Star Names");
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(), kListBox);
    // Lets Qt measure one row and use its height for the others, which suits single-line rows in
    // one font.
    list_->setUniformItemSizes(true);
    list_->setFont(FontFromLogFont(g_deviceFonts[kScreenDevice].font[kFontList]));
    layout->addWidget(list_);
    auto* row = new QHBoxLayout();
    QPushButton* locate = AddButton(row, this, "Locate", kLocateButton);
    QPushButton* close = AddButton(row, this, "Close", kCloseButton);
    QPushButton* font = AddButton(row, this, "Set Font", kSetFontButton);
    // Makes Enter act as Locate.
    locate->setDefault(true);
    layout->addLayout(row);
    connect(locate, &QPushButton::clicked, this, [this] { OnLocate(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnLocate(); });
    connect(close, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
    connect(font, &QPushButton::clicked, this, [this] { OnSetFont(); });
    resize(880, 600);
}

void CNameListDlg::OnInitDialog()
{
    list_->clear();
    lines_.clear();
    const char* name = nameFileKind_ == kNameFileDso ? kDsoNameListFile : kStarNameListFile;
    const std::string path = FindFileNoCase(".", name);
    // Lines come whole, without their line ends: a last line without one
    // keeps its last character.
    if (!ReadTextFileLines(path, &lines_)) {
        // Drops whatever was read before the failure, so lines_ stays empty like the list. The
        // dialog still opens, and Locate then does nothing.
        lines_.clear();
        ShowMessageOk(std::string("Error opening file ") + name + ".");
        return;
    }
    QStringList texts;
    texts.reserve(static_cast<int>(lines_.size()));
    for (const std::string& text : lines_)
        texts.push_back(Cp1252ToUnicode(text));
    list_->addItems(texts);
    // Selects a row at once, so Locate works without a click first.
    if (!lines_.empty())
        list_->setCurrentRow(0);
}

void CNameListDlg::OnLocate()
{
    const int row = list_->currentRow();
    // Without a selection currentRow is -1; that is tested before the cast, which would turn it
    // into a huge index.
    if (row < 0 || static_cast<size_t>(row) >= lines_.size())
        return;
    float ra = 0.0f;
    int32_t dec = 0;
    // A line without a usable position leaves both the chart and the dialog as they are.
    if (!NameListCentre(lines_[static_cast<size_t>(row)], &ra, &dec))
        return;
    SetChartCentre(ra, dec);
    FinishMove(kMoveScope | kMoveCloseBoxes | kMoveZenithUp | kMoveRedraw);
    // The same result as Close gives; RunNameListDialog ignores it.
    done(kDialogCancel);
}

void CNameListDlg::OnSetFont()
{
    QFontDialog dialog(FontFromLogFont(g_deviceFonts[kScreenDevice].font[kFontList]), this);
    dialog.setWindowTitle("Font");
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // Falls back to 96 dots per inch when the dialog has no screen.
    const double dpi = screen() != nullptr ? screen()->logicalDotsPerInchY() : 96.0;
    const LogFont chosen = LogFontFromChosenFont(dialog.currentFont(), dpi);
    // A failed write is told by the writer; the font is used either way.
    (void)WriteFontRecord(kFontList, kScreenDevice, &chosen);
    // The constructor reads this entry, so the next name list opens in the new font too.
    g_deviceFonts[kScreenDevice].font[kFontList] = chosen;
    list_->setFont(FontFromLogFont(chosen));
}

void RunNameListDialog(QWidget* parent, int32_t nameFileKind)
{
    CNameListDlg dialog(parent, nameFileKind);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}
