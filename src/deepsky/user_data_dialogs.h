// The user data dialogs: "User Data Definition", in which the user lays out
// the columns of a text data file against a ruler and a two-line preview,
// loads an existing definition and saves one; and "User Data Files", a check
// list of the definitions that switches files on and off.
//
// Both are Qt dialogs whose controls carry their numbers as object names;
// the opener builds one, calls OnInitDialog and runs it through
// RunModalDialog. OnOK validates, stores and ends the dialog with
// kDialogOk, or shows the first bad field's message, focuses that field and
// keeps the dialog open (returning 0).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "deepsky/user_data_file.h"
#include "platform/modal_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// Ruler page 0-4 of the preview: 100 characters covering columns
// 50 x page + 1 to 50 x page + 100, with "+" at the columns ending in 5 and
// the column number / 10 right-aligned on the columns ending in 0. Page 0
// starts with "|", the others with ".".
std::string UserDataRuler(int32_t page);

// Control numbers of "User Data Definition".
inline constexpr int32_t kUddStartEdit = 3600;      // + field, 1-based start column
inline constexpr int32_t kUddEndEdit = 3700;        // + field, 1-based end column (inclusive)
inline constexpr int32_t kUddLabelEdit = 3500;      // + 0-9, labels of Data 1 to Data 10
inline constexpr int32_t kUddMultiplierEdit = 1359; // + 0-4: Mag 1, Mag 2, Maj Axis, Min Axis, Pos Angle
inline constexpr int32_t kUddTypeList = 1353;
inline constexpr int32_t kUddUnitsList = 1354;
inline constexpr int32_t kUddEquinoxEdit = 1355;
inline constexpr int32_t kUddFirstEdit = 1356;
inline constexpr int32_t kUddLastEdit = 1357;
inline constexpr int32_t kUddFileNameEdit = 1358;
inline constexpr int32_t kUddBrowseData = 1351;
inline constexpr int32_t kUddBrowseDefinition = 1352;
inline constexpr int32_t kUddRuler = 1368;
inline constexpr int32_t kUddPreviewLine1 = 1369;
inline constexpr int32_t kUddPreviewLine2 = 1370;
inline constexpr int32_t kUddArrowDown = 1364;
inline constexpr int32_t kUddArrowLeft = 1365;
inline constexpr int32_t kUddArrowRight = 1366;
inline constexpr int32_t kUddArrowUp = 1367;
inline constexpr int32_t kUddRefresh = 1327;
inline constexpr int32_t kUddFilesList = 1350;

class CUserDataDefinitionDlg : public QDialog {
public:
    explicit CUserDataDefinitionDlg(QWidget* parent = nullptr);
    // Fills the lists, puts "2000.0" into the equinox and zeroes the preview state.
    void OnInitDialog();
    // Validates in the order the fields are read, writes the definition file
    // (asking first when a file of that name describes another data file)
    // and ends the dialog.
    int32_t OnOK();
    int32_t OnCancel()
    {
        done(kDialogCancel);
        return kDialogCancel;
    }
    // "Browse" of the data file: the chosen path goes into the file name and
    // the preview is shown.
    void OnBrowseDataFile();
    // "Browse" under "Import UDD": fills the controls from a definition file.
    void OnImportDefinition();
    // Loads the controls from a definition (what OnImportDefinition does
    // after reading the file).
    void FillFromDefinition(const UserDataDefinition& d);
    // "Refresh" and the arrows.
    void ShowPreview();
    void OnArrowLeft();
    void OnArrowRight();
    void OnArrowUp();
    void OnArrowDown();

    // The preview state, as the arrows move it.
    int32_t columnPage = 0;
    int32_t previewShown = 0;
    int32_t lineOffset = 0;
    int32_t previewFirstRecord = 0;
    int32_t longestPreviewLine = 0;

    // After OK: the definition written and the name of its file.
    UserDataDefinition saved;
    std::string savedFileName;

private:
    QLineEdit* edit(int32_t id) const;
    QComboBox* types_ = nullptr;
    QComboBox* units_ = nullptr;
    QLabel* ruler_ = nullptr;
    QLabel* preview1_ = nullptr;
    QLabel* preview2_ = nullptr;
};

// "User Data Files": the data file of every definition, checked when it is
// enabled. OK stores the check states, recounts the enabled files, frees the
// objects of the disabled ones and imports the enabled ones.
class CUserDataFilesDlg : public QDialog {
public:
    explicit CUserDataFilesDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel()
    {
        done(kDialogCancel);
        return kDialogCancel;
    }
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};
