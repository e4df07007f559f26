#include "hardcopy/title_dialogs.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

#include "platform/dialog_controls.h"
#include "platform/text_codec.h"

namespace {
constexpr int32_t kFirstTitleEdit = 3600;

constexpr const char* kFullPageLabels[kTitleLines] = {"Title 1", "Title 2", "Title 3", "Title 4"};
constexpr const char* kDoubleLabels[kTitleLines] = {"Title for Chart 1", "Title for Chart 1 (second line)",
                                                    "Title for Chart 2", "Title for Chart 2 (second line)"};
constexpr const char* kQuadLabels[kTitleLines] = {"Title for Chart 1", "Title for Chart 2", "Title for Chart 3",
                                                  "Title for Chart 4"};
}  // namespace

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
    for (int i = 0; i < kTitleLines; ++i) {
        edit[i] = Named(new QLineEdit(this), kFirstTitleEdit + i);
        edit[i]->setMaxLength(kTitleChars);
        edit[i]->setText(Cp1252ToUnicode(lines_[i]));
        form->addRow(QString::fromLatin1(labels[i]), edit[i]);
    }
    layout->addLayout(form);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

int32_t CTitleLinesDlg::OnOK()
{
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

CChartTitlesDlg::CChartTitlesDlg() : CTitleLinesDlg("Chart Titles", g_doubleChartTitles, kDoubleLabels) {}

CQuadChartTitlesDlg::CQuadChartTitlesDlg() : CTitleLinesDlg("Quad Chart Titles", g_quadChartTitles, kQuadLabels) {}
