/*
 * Builds three modal dialogs from plain Qt widgets and moves the user's choices between those
 * widgets and GlobalParams. For the exit question and the toolbar choice, the constructor only
 * creates the controls; OnInitDialog then copies the current settings into them, so it must run
 * before the dialog is shown. Their button handlers end the dialog through done and return the
 * same code, which lets a direct caller check the answer. DecideExitSave works on its arguments
 * alone and settles whether the exit question is needed.
 */
#include "shell/shell_dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/ui_metrics.h"
#include "settings/global_params.h"
#include "shell/notice_text.h"
#include "shell/toolbar_layout.h"

namespace {

// The dialog is the button's parent and deletes it with itself; the row only places it.
QPushButton* AddButton(QHBoxLayout* row, QDialog* dialog, const char* text, const char* name)
{
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

} // namespace

QString AboutText()
{
    QString html = QStringLiteral(
        "<b>Orvantis V5</b> &mdash; a desktop star atlas.<br><br>"
        "The data files are built from these public sources:<ul>");
    // Each entry is escaped, so a "<" or "&" in the notice shows as text instead of being read as
    // markup by the rich-text label.
    for (const QString& source : NoticeDataSources(NoticeText()))
        html += QStringLiteral("<li>") + source.toHtmlEscaped() + QStringLiteral("</li>");
    html += QStringLiteral(
        "</ul>Their licences travel with the generated files; the NOTICE file that comes with the "
        "program lists them with the program's own licence.");
    return html;
}

CExitOrvantisDlg::CExitOrvantisDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exit Orvantis"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Do you want to save the current program settings?"), this));
    const char* texts[3] = {"Show this prompt each time I exit.", "Do NOT show this prompt, but ALWAYS save.",
                            "Do NOT show this prompt, and NEVER save."};
    for (int i = 0; i < 3; ++i) {
        // The index is the stored mode value: button 3502 sits in modes_[2] and stands for mode 2.
        // Reordering the texts would change the meaning of saved settings.
        modes_[i] = AddRadioButton(this, layout, texts[i], 3500 + i);
    }
    auto* row = new QHBoxLayout();
    QPushButton* yes = AddButton(row, this, "&Yes", "1");
    QPushButton* no = AddButton(row, this, "&No", "7");
    QPushButton* cancel = AddButton(row, this, "&Cancel", "2");
    yes->setDefault(true);
    layout->addLayout(row);
    connect(yes, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(no, &QPushButton::clicked, this, [this] { OnNo(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Both of these go through QDialog::reject and bypass OnCancel, so the mode needs this extra
    // store. Storing twice does no harm, as it reads the same buttons.
    connect(this, &QDialog::rejected, this, [this] { StoreMode(); });   // Esc and the title bar's close
}

void CExitOrvantisDlg::OnInitDialog() { SelectMode(GlobalParams.exitSaveMode); }

// A mode outside 0 to 2 leaves the buttons as they were.
void CExitOrvantisDlg::SelectMode(int32_t mode)
{
    if (mode >= 0 && mode <= 2)
        modes_[mode]->setChecked(true);
}

// If no button is checked, the setting keeps its former value.
void CExitOrvantisDlg::StoreMode()
{
    for (int i = 0; i < 3; ++i)
        if (modes_[i]->isChecked())
            GlobalParams.exitSaveMode = i;
}

int32_t CExitOrvantisDlg::OnOK()
{
    // Stored before done, so the new mode is already in GlobalParams when the modal run returns to
    // its caller.
    StoreMode();
    done(kDialogOk);
    return kDialogOk;
}

int32_t CExitOrvantisDlg::OnNo()
{
    StoreMode();
    done(kDialogNo);
    return kDialogNo;
}

int32_t CExitOrvantisDlg::OnCancel()
{
    StoreMode();
    done(kDialogCancel);
    return kDialogCancel;
}

CAboutOrvantisDlg::CAboutOrvantisDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Orvantis"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("1000"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setText(AboutText());
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setMinimumWidth(640);   // the source entries are long: wide rather than tall
    // The list of sources is longer than a small screen: it scrolls, and the
    // box stays within the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("1001"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the label here. A recursive findChild on the dialog still
    // finds it by name.
    scroll->setWidget(text);
    // 768 stands in while no screen height has been recorded.
    const int screenHeight = UiMetrics.screenHeight > 0 ? UiMetrics.screenHeight : 768;
    // With the horizontal bar switched off, a narrower box would cut off the right edge of the
    // text with no way to reach it, so the width of the vertical bar is added to the label's 640.
    scroll->setMinimumWidth(text->minimumWidth() + scroll->verticalScrollBar()->sizeHint().width() + 4);
    scroll->setMaximumHeight(screenHeight * 2 / 3);
    // A short text gets a box of its own height, a long one at least half the screen. On a
    // 600-pixel screen that is at most 300, below the maximum of 400. The label must already hold
    // its text, or the height measured here would be wrong.
    scroll->setMinimumHeight(std::min(screenHeight / 2, text->heightForWidth(640)));
    layout->addWidget(scroll);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { done(kDialogOk); });
}

CToolbarsDlg::CToolbarsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Toolbars"));
    auto* layout = new QVBoxLayout(this);
    const char* names[10] = {"Field Size/Location", "Field Orientation", "Overlays", "Field of View Guides", "DSOs",
                             "Stars", "Double Stars", "Variable Stars", "Animation", "Solar System"};
    for (int i = 0; i < 10; ++i) {
        // Box i belongs to toolbarShown[i], so the order of the names must match that array.
        boxes_[i] = AddCheckBox(this, layout, names[i], 3500 + i);
    }
    auto* row = new QHBoxLayout();
    QPushButton* ok = AddButton(row, this, "OK", "1");
    QPushButton* cancel = AddButton(row, this, "Cancel", "2");
    ok->setDefault(true);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CToolbarsDlg::OnInitDialog()
{
    // Any nonzero value counts as shown; OnOK writes back exactly 1 or 0.
    for (int i = 0; i < 10; ++i)
        boxes_[i]->setChecked(GlobalParams.toolbarShown[i] != 0);
}

void CToolbarsDlg::SetChecked(int index, bool checked)
{
    if (index >= 0 && index < 10)
        boxes_[index]->setChecked(checked);
}

int32_t CToolbarsDlg::OnOK()
{
    for (int i = 0; i < 10; ++i)
        GlobalParams.toolbarShown[i] = boxes_[i]->isChecked() ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

// GlobalParams stays untouched, but the boxes keep the user's changes until OnInitDialog loads
// them again.
int32_t CToolbarsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

ExitDecision DecideExitSave(int32_t exitSaveMode, bool exitWithPrompt)
{
    // The prompt request is tested before the mode is used, so it overrides both silent modes:
    // mode 2 with the prompt asks, mode 2 without it gives kExitSavePartial.
    if (exitSaveMode == 0 || exitWithPrompt)
        return kExitAskDialog;
    // Any mode other than 0 and 2 ends in a full save, including values outside the three known
    // ones.
    return exitSaveMode == 2 ? kExitSavePartial : kExitSaveFull;
}
