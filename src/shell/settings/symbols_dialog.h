// "Select Symbols and Lines" (dialog 548): shape, fill, minimum size, line
// style and colour of each of the 87 style elements, for one style set at a
// time. It edits the live tables (the chart follows when the edited set is
// the one shown); OK keeps the changes and stores the sets in default.ovi,
// Cancel puts back all six colour and symbol sets from a copy kept in
// memory at opening.
#pragma once

#include <QDialog>
#include <cstdint>

#include "settings/style_tables.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class CLineStyleListBox;

inline constexpr int32_t kSymbolShapeButtons = 24;

// Control number of the button of shape code 0-23.
int32_t ShapeButtonId(int32_t shape);
// The element list in category order, and sorted by name without regard to case.
const int32_t* StyleListOrder(bool alphabetical);

class CSelectSymbolsAndLinesDlg : public QDialog {
public:
    // editedSet 1-5; the active screen set follows from the mode flags.
    CSelectSymbolsAndLinesDlg(int32_t editedSet, QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnCancel();
    void OnSelectElement(int32_t position);
    void OnSortAlphabetically(bool alphabetical);
    void OnShape(int32_t shape);
    void OnFill(bool solid);
    void OnLineStyle(int32_t style);
    void OnColour();
    // The size edit lost the focus: checks and stores the typed size.
    void OnSizeEdited();
    void OnSelectSet(int32_t set);
    void OnLoadDefaults();
    void OnApplyToAll();

    int32_t currentElement() const { return element_; }
    int32_t editedSet() const { return editedSet_; }
    QLineEdit* sizeEdit() const { return size_; }
    QPushButton* shapeButton(int32_t shape) const { return shapes_[shape]; }
    QRadioButton* fillRadio(bool solid) const { return solid ? solid_ : outline_; }

private:
    void reject() override;   // Esc and the close box: Cancel
    void Refresh(bool apply);
    void Apply();
    // For Galaxy, copies the changed fields to Double and Multiple Galaxy.
    enum GalaxyField : uint32_t {
        kGalaxyShape = 1u << 0,
        kGalaxyFill = 1u << 1,
        kGalaxySize = 1u << 2,
        kGalaxyLine = 1u << 3,
        kGalaxyColour = 1u << 4,
    };
    void GalaxyRule(uint32_t fields);
    void FillList();
    SymbolStyle& Entry();

    int32_t editedSet_;
    int32_t element_ = 0;
    StyleSetRecord snapshot_{};   // the tables at opening, for Cancel
    QListWidget* list_ = nullptr;         // 1217
    QCheckBox* sorted_ = nullptr;         // 1005
    QPushButton* shapes_[kSymbolShapeButtons] = {};
    QRadioButton* solid_ = nullptr;       // 3500
    QRadioButton* outline_ = nullptr;     // 3501
    QButtonGroup* fillGroup_ = nullptr;
    CLineStyleListBox* lines_ = nullptr;  // 1204
    QPushButton* colour_ = nullptr;       // 1218
    QLabel* swatch_ = nullptr;            // 1216
    QLineEdit* size_ = nullptr;           // 1185
    QRadioButton* sets_[5] = {};          // 3701-3705
};

// Runs the dialog on a set (1 printer, 2 clipboard, 3-5 screen): the
// "Symbols && Colors" buttons of the print and clipboard options use it.
// 1 after OK, 0 after Cancel (everything put back).
int32_t RunSymbolsDialog(int32_t set);
// "Symbols & Lines...": the dialog on the active screen set.
void OnSelectSymbols();
