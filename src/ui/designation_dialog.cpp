// The Enter Object Designation dialog and its ten-entry history.
#include "ui/designation_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "ui/ui_helpers.h"

// OnOK fills this when it accepts a text, and AddToLocateHistory reads it. Cancel or a refused
// blank text leaves the previous name here, so check the dialog's result before using it. The
// extra byte holds the terminator.
char g_enteredDesignation[kDesignationChars + 1] = {};

// --- the dialog ---

CEnterObjectDesignationDlg::CEnterObjectDesignationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Enter Object Designation"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Designation")), 0, 0);
    combo = new QComboBox(this);
    combo->setEditable(true);
    combo->setObjectName(QStringLiteral("3600"));
    // The combo has a line edit only once it is editable, so setEditable must come first.
    combo->lineEdit()->setMaxLength(kDesignationChars);
    // The history is offered by the drop-down list only: completing a typed
    // name inline from it would turn "M 42" into an older "M 42..." entry,
    // and Enter would only accept that completion. Enter locates the text
    // shown, and the list is not changed by it.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(combo, 0, 1, 1, 8);
    grid->addWidget(new QLabel(QStringLiteral("21 chars maximum.")), 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Blanks are ignored.")), 1, 5, 1, 4);
    // Keypad: digits, '.', '+', '-', the letters and a blank.
    static const char* const kKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "+", "-",
                                        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", " "};
    int32_t i = 0;
    for (const char* key : kKeys) {
        // The blank key is labelled "sp", but the handler captures the original key and so appends
        // a real blank.
        auto* b = new QPushButton(QString::fromLatin1(key[0] == ' ' ? "sp" : key), this);
        b->setObjectName(QString::number(3500 + i));
        // Buttons in a QDialog are auto-default unless told otherwise, and one with the focus
        // would take Enter in place of Locate.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, key] { OnKeypad(key); });
        // Thirteen keys to a row, starting at grid row 2. "N" is key 26 and lands in row 4, column
        // 0; the blank is key 39 and stands alone in row 5, which leaves row 6 for the catalogues.
        grid->addWidget(b, 2 + i / 13, i % 13);
        ++i;
    }
    static const char* const kCatalogues[] = {"NGC", "IC", "UGC", "MCG", "PK", "CR", "MRK",
                                              "ESO", "ARP", "PGC", "CGCG", "AGC", "RU"};
    i = 0;
    for (const char* prefix : kCatalogues) {
        auto* b = new QPushButton(QString::fromLatin1(prefix), this);
        b->setObjectName(QString::number(3540 + i));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, prefix] { OnCatalogue(prefix); });
        grid->addWidget(b, 6, i);
        ++i;
    }
    auto* bs = new QPushButton(QStringLiteral("bs"), this);
    bs->setAutoDefault(false);
    connect(bs, &QPushButton::clicked, this, [this] { OnBackspace(); });
    auto* clear = new QPushButton(QStringLiteral("clear"), this);
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    grid->addWidget(bs, 7, 0, 1, 2);
    grid->addWidget(clear, 7, 2, 1, 2);
    okButton = new QPushButton(QStringLiteral("Locate"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
    grid->addWidget(okButton, 7, 9, 1, 2);
    grid->addWidget(cancel, 7, 11, 1, 2);
}

// Set okButtonMode before this call, since the caption is chosen here. The list is cleared first,
// so a repeated call does not double the entries.
void CEnterObjectDesignationDlg::OnInitDialog()
{
    if (okButtonMode == 1)
        okButton->setText(QStringLiteral("OK"));
    combo->clear();
    // The count comes from the settings, so it is limited to the slots that exist before it is
    // used as an index.
    const int32_t count = std::clamp(GlobalParams.findHistoryCount, 0, kLocateHistorySlots);
    for (int32_t i = 0; i < count; ++i)
        combo->addItem(Cp1252ToUnicode(g_locateHistory[i]));
    if (count > 0) {
        combo->setCurrentIndex(0);
        combo->setEditText(Cp1252ToUnicode(g_locateHistory[0]));
    }
    // The last entry is offered selected, so that typing replaces it and
    // Enter takes it again.
    SelectAllAndFocus(combo);
}

// Shared last step of the keypad, catalogue, "bs" and "clear" buttons. It returns the focus to the
// field with the cursor at the end and nothing selected, so the next typed character is appended
// instead of replacing the text. A key pressed at 21 characters makes 22, and the cut drops the
// new one.
void CEnterObjectDesignationDlg::SetText(const QString& text)
{
    combo->setEditText(text.left(kDesignationChars));
    combo->setFocus();
    combo->lineEdit()->setCursorPosition(static_cast<int>(combo->currentText().size()));
    combo->lineEdit()->deselect();
}

void CEnterObjectDesignationDlg::OnKeypad(const char* text) { SetText(combo->currentText() + QString::fromLatin1(text)); }
void CEnterObjectDesignationDlg::OnCatalogue(const char* prefix) { SetText(QString::fromLatin1(prefix)); }
// chopped() requires a length within the string, so an empty field asks for 0.
void CEnterObjectDesignationDlg::OnBackspace() { SetText(combo->currentText().chopped(combo->currentText().isEmpty() ? 0 : 1)); }
void CEnterObjectDesignationDlg::OnClear() { SetText(QString()); }

// Returning 0 means done() was not called and the dialog stays open.
int32_t CEnterObjectDesignationDlg::OnOK()
{
    // The cut follows the conversion, so it counts the bytes that go into the buffer.
    const std::string text = UnicodeToCp1252(combo->currentText()).substr(0, kDesignationChars);
    // npos covers both an empty text and one made of blanks.
    if (text.find_first_not_of(' ') == std::string::npos) {
        ShowMessageOk("Enter an object name.");
        combo->setFocus();
        combo->lineEdit()->selectAll();
        return 0;
    }
    // Stored before done(), so code that runs when the dialog finishes already sees the new name.
    // Blanks inside or around the name are kept.
    std::snprintf(g_enteredDesignation, sizeof g_enteredDesignation, "%s", text.c_str());
    done(kDialogOk);
    return kDialogOk;
}

// --- history ---

void AddToLocateHistory()
{
    const int32_t count = std::clamp(GlobalParams.findHistoryCount, 0, kLocateHistorySlots);
    // The comparison is exact: "m 42" and "M 42" are separate entries.
    int32_t found = -1;
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(g_locateHistory[i], g_enteredDesignation) == 0) {
            found = i;
            break;
        }
    int32_t shiftFrom = found;
    // A new name adds a slot while there is room; in a full list the count stays and the last
    // entry is overwritten. With A, B, C, entering D gives count 4 and shiftFrom 3; entering C
    // gives shiftFrom 2 and the order C, A, B.
    if (found < 0) {
        GlobalParams.findHistoryCount = std::min(count + 1, kLocateHistorySlots);
        shiftFrom = GlobalParams.findHistoryCount - 1;
    }
    // Runs from the back so that each entry is copied before its slot is overwritten; going
    // forwards would spread entry 0 over the list.
    for (int32_t i = shiftFrom; i > 0; --i)
        std::memcpy(g_locateHistory[i], g_locateHistory[i - 1], sizeof g_locateHistory[i]);
    std::snprintf(g_locateHistory[0], sizeof g_locateHistory[0], "%s", g_enteredDesignation);
}
