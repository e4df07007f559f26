// "Save or Display a View": named chart set-ups kept as view files (.ovi) in
// the program folder. Views are listed, saved under a typed name, displayed
// and deleted; the default view and the chart slots of double and quad pages
// cannot be deleted.
#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <string>

class QLineEdit;
class QListWidget;
class CommandRegistry;

// True for names that may not be deleted: "default" and "chart n of m" with
// one-character n and m, in any letter case.
bool IsProtectedViewName(const std::string& name);
// Empty when the name can be a file name here; otherwise the reason: a view
// name is a plain file name, with no path separator, no leading dot and no
// control character, so a view is never written outside the program folder.
std::string ViewNameProblem(const std::string& name);

class CSaveOrDisplayAViewDlg : public QDialog {
public:
    explicit CSaveOrDisplayAViewDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnDisplay();
    void OnSave();
    void OnDelete();
    void OnClose();
    void accept() override {}   // Enter neither saves nor closes

    int32_t viewDisplayed = 0;
    QListWidget* list() const { return list_; }
    QLineEdit* nameField() const { return name_; }

private:
    enum SaveOutcome { kSaveStopped, kSaveWritten, kSaveFailed };
    SaveOutcome SaveTyped(bool updateList);
    void AddName(const std::string& name, const std::string& file);
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    std::map<std::string, std::string> files_;   // listed name -> its file
};

// "Save / Restore View..." (32776).
void OnSaveRestoreView();
void ConnectSavedViewCommands(CommandRegistry& registry);
