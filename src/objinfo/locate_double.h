// Locate Double Star: the dialog that takes a double star's discoverer
// designation (the discoverer codes of wdscat.lis in a list, a digit keypad)
// and the command that centres the chart on the star found through wds.idx
// and opens its double-star box.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QListWidget;

inline constexpr int32_t kCmdLocateDouble = 32790;
inline constexpr int32_t kLocateDoubleChars = 19;

// The list entry double-clicked last (kept for the program's run).
extern int32_t g_wdsCatalogSelection;

class CLocateDoubleStarDlg : public QDialog {
public:
    explicit CLocateDoubleStarDlg(QWidget* parent = nullptr);

    // Fills the list from wdscat.lis ("Error opening file wdscat.lis." when
    // it is missing; the dialog stays usable) and selects the last entry used.
    void OnInitDialog();
    void OnDigit(int32_t digit);
    void OnBackspace();
    void OnClear();
    // A double click on entry row: its three-letter code replaces the text.
    void OnListDoubleClick(int32_t row);
    // OK: the text, at most 19 characters, to g_enteredDesignation.
    int32_t OnOK();

    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;

private:
    void SetText(const QString& text);
};

// The command: the dialog, then the lookup; "%s not found in database." when
// the designation is not in wds.idx. No history, no go-to target.
void LocateDoubleStar();
// Centres the chart on a designation and opens its box; 1 when found.
[[nodiscard]] int32_t LocateDoubleDesignation(const char* designation);
