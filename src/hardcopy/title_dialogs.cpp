/*
 * Edits four chart title lines that live in fixed-size CP1252 buffers owned by the caller or held
 * as globals. The base dialog keeps only a pointer to the lines, so they must outlive it; its
 * constructor decodes them into the edits, and OnOK encodes them back through StoreTitleLine,
 * while OnCancel leaves them as they were. The derived dialogs choose the buffers and labels, and
 * the one for double charts also inserts rows describing each chart slot.
 */
#include "hardcopy/title_dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

#include "hardcopy/chart_slots.h"
#include "hardcopy/legend_blocks.h"
#include "platform/dialog_controls.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"

namespace {
constexpr int32_t kFirstTitleEdit = 3600;
constexpr int32_t kFirstSlotCentreText = 3500;   // + 2i centre, + 2i + 1 field of double slot i

constexpr const char* kFullPageLabels[kTitleLines] = {"Title 1", "Title 2", "Title 3", "Title 4"};
constexpr const char* kDoubleLabels[kTitleLines] = {"Title for Chart 1", "Title for Chart 1 (second line)",
                                                    "Title for Chart 2", "Title for Chart 2 (second line)"};
constexpr const char* kQuadLabels[kTitleLines] = {"Title for Chart 1", "Title for Chart 2", "Title for Chart 3",
                                                  "Title for Chart 4"};
}  // namespace

// Clears the whole buffer first, so a shorter title leaves no tail of the old one. The text is cut
// before the blank test: if the part kept holds only spaces, zero bytes or line ends, the line
// stays all zeros. Otherwise it is copied as it is, leading spaces included.
void StoreTitleLine(char* line, const std::string& text)
{
    std::memset(line, 0, kTitleBytes);
    const std::string cut = text.substr(0, kTitleChars);
    bool blank = true;
    for (char c : cut)
        blank = blank && (c == ' ' || c == '\0' || c == '\n' || c == '\r');
    if (!blank)
        std::memcpy(line, cut.data(), cut.size());
}

CTitleLinesDlg::CTitleLinesDlg(const char* caption, char (*lines)[kTitleBytes], const char* const labels[kTitleLines])
    : lines_(lines)
{
    setWindowTitle(QString::fromLatin1(caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    form_ = form;
    for (int i = 0; i < kTitleLines; ++i) {
        edit[i] = Named(new QLineEdit(this), kFirstTitleEdit + i);
        // Set before the text, so that a stored line that is too long is cut on display too.
        edit[i]->setMaxLength(kTitleChars);
        edit[i]->setText(Cp1252ToUnicode(lines_[i]));
        form->addRow(QString::fromLatin1(labels[i]), edit[i]);
    }
    layout->addLayout(form);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

int32_t CTitleLinesDlg::OnOK()
{
    // Disabled edits are written back as well, with the text they were loaded with.
    for (int i = 0; i < kTitleLines; ++i)
        StoreTitleLine(lines_[i], UnicodeToCp1252(edit[i]->text()));
    done(kDialogOk);
    return kDialogOk;
}

int32_t CTitleLinesDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

CPrintTitlesDlg::CPrintTitlesDlg(char (*lines)[kTitleBytes]) : CTitleLinesDlg("Print Titles", lines, kFullPageLabels) {}

CChartTitlesDlg::CChartTitlesDlg() : CTitleLinesDlg("Chart Titles", g_doubleChartTitles, kDoubleLabels)
{
    const ChartSlotSet page = LoadChartSlots(ChartPage::kDouble);
    // From the last chart up, so the row numbers of the earlier ones hold.
    for (int32_t i = kDoubleSlots - 1; i >= 0; --i) {
        const bool defined = page.defined[i] != 0;
        auto* centre = Named(new QLabel(this), kFirstSlotCentreText + 2 * i);
        auto* field = Named(new QLabel(this), kFirstSlotCentreText + 2 * i + 1);
        // Title rows are counted as the base constructor laid them out. With two titles per slot,
        // chart 2 inserts at row 2 and then chart 1 at row 0; in the other order, row 2 would
        // already hold the first title of chart 1.
        const int32_t firstTitleRow = i * page.titlesPerSlot;
        form_->insertRow(firstTitleRow, QStringLiteral("Chart %1").arg(i + 1), centre);
        form_->insertRow(firstTitleRow + 1, QString(), field);
        SetControlText(this, kFirstSlotCentreText + 2 * i,
                       defined ? FormatSlotCentreText(page.ra[i], page.dec[i]) : std::string("Undefined"));
        SetControlText(this, kFirstSlotCentreText + 2 * i + 1,
                       defined ? FormatFieldSizeText(page.fieldSize[i], static_cast<float>(g_chartWidthPx),
                                                     static_cast<float>(g_chartHeightPx))
                               : std::string());
        // A slot without a chart shows "Undefined" and an empty field text, and its titles cannot
        // be edited.
        for (int32_t line = 0; line < page.titlesPerSlot; ++line)
            edit[firstTitleRow + line]->setEnabled(defined);
    }
}

CQuadChartTitlesDlg::CQuadChartTitlesDlg() : CTitleLinesDlg("Quad Chart Titles", g_quadChartTitles, kQuadLabels) {}
