// The dialogs that choose the commands of the context menu and of the
// command window. Both keep a working list of every command with its chosen
// position, build it from the slots, and store it back into the slots on OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QListWidget;
class QCheckBox;
class CommandRegistry;

// Connects the commands of the key bindings, the context menu, the command
// window and the named views.
void ConnectBindingCommands(CommandRegistry& registry);

// The working list: line i stands for list line i.
class BindingPicker {
public:
    struct Line {
        int32_t index = 0;      // catalogue index or hot-key row
        int32_t position = -1;  // 0-based place in the menu or window, -1 not chosen
    };
    enum PickResult { kPicked, kAlreadyChosen, kFull };

    // lines: the order of the list; shown: how many of them are listed;
    // limit: most lines that may be chosen.
    void Reset(const std::vector<int32_t>& order, int32_t shown, int32_t limit);
    // Positions from the slots in order; empty slots are skipped.
    void BuildFromSlots(const int32_t* slotList, int32_t count);
    PickResult Pick(int32_t line);
    // Removes a chosen line and closes the gap; false when it was not chosen.
    bool Remove(int32_t line);
    void ClearAll();
    // Chooses the lines whose index satisfies chosen(), in list order.
    template <typename F>
    void ChooseInListOrder(F chosen)
    {
        ClearAll();
        for (int32_t i = 0; i < shown_; ++i)
            if (chosen(lines_[static_cast<size_t>(i)].index))
                lines_[static_cast<size_t>(i)].position = chosen_++;
    }
    // Chooses the given indexes in the given order.
    void ChooseIndexes(const std::vector<int32_t>& indexes);
    // The slots: chosen indexes by position, then -1.
    std::vector<int32_t> Slots(int32_t count) const;

    const std::vector<Line>& lines() const { return lines_; }
    int32_t chosen() const { return chosen_; }
    int32_t shown() const { return shown_; }

private:
    std::vector<Line> lines_;
    int32_t shown_ = 0;
    int32_t limit_ = 0;
    int32_t chosen_ = 0;
};

// The common dialog: list 1168, Remove/Delete 1174, Clear All 1173, Reset
// 1278, Defaults 1184, Load 1030, Save As 1062, Sort List 1005, OK, Cancel.
class CBindingListDlg : public QDialog {
public:
    void OnInitDialog();
    void OnSelChange(int32_t line);
    void OnRemove();
    void OnClearAll();
    void OnReset();
    void OnDefaults();
    void OnSortList();
    void OnLoad();
    void OnSaveAs();
    int32_t OnOK();
    int32_t OnCancel();
    void reject() override { (void)OnCancel(); }

    int32_t ChosenCount() const { return picker_.chosen(); }
    const BindingPicker& picker() const { return picker_; }
    QListWidget* list() const { return list_; }
    const char* fileName() const { return fileName_; }

protected:
    CBindingListDlg(QWidget* parent, const char* title, const char* removeText,
                    const std::vector<const char*>& help);
    virtual const char* DefaultFile() const = 0;
    virtual bool Sorted() const = 0;
    virtual void SetSorted(bool sorted) = 0;
    virtual std::vector<int32_t> Order() const = 0;
    virtual int32_t Shown() const = 0;
    virtual int32_t Limit() const = 0;
    virtual const int32_t* CurrentSlots(int32_t* count) const = 0;
    virtual const char* NameOf(int32_t index) const = 0;
    virtual void ChooseDefaults() = 0;
    virtual void StoreSlots() = 0;          // the working list into the slots
    virtual int32_t ReadFile(const char* path) = 0;
    virtual int32_t WriteFile(const char* path) = 0;
    virtual void SaveAsStoresList(bool* stores) const = 0;
    virtual int32_t FileKind() const = 0;
    virtual const char* FileTitle() const = 0;
    virtual const char* LoadError() const = 0;
    virtual const char* SaveError() const = 0;
    virtual void OnFullMessage() {}

    void Rebuild();
    void Fill();
    BindingPicker picker_;
    QListWidget* list_ = nullptr;
    QCheckBox* sortBox_ = nullptr;
    char fileName_[260] = "";
};

// "Configure Context Menu": at most 20 of the 115 catalogue commands.
class CConfigureContextMenuDlg : public CBindingListDlg {
public:
    explicit CConfigureContextMenuDlg(QWidget* parent = nullptr);

protected:
    const char* DefaultFile() const override;
    bool Sorted() const override;
    void SetSorted(bool sorted) override;
    std::vector<int32_t> Order() const override;
    int32_t Shown() const override;
    int32_t Limit() const override;
    const int32_t* CurrentSlots(int32_t* count) const override;
    const char* NameOf(int32_t index) const override;
    void ChooseDefaults() override;
    void StoreSlots() override;
    int32_t ReadFile(const char* path) override;
    int32_t WriteFile(const char* path) override;
    void SaveAsStoresList(bool* stores) const override { *stores = false; }
    int32_t FileKind() const override { return 13; }
    const char* FileTitle() const override { return "Context Menu Files"; }
    const char* LoadError() const override { return "Error loading context menu settings."; }
    const char* SaveError() const override { return "Error saving context menu settings."; }
    void OnFullMessage() override;
};

// "Configure Command Window": any of the hot-key table's commands.
class CConfigureCommandWindowDlg : public CBindingListDlg {
public:
    explicit CConfigureCommandWindowDlg(QWidget* parent = nullptr);

protected:
    const char* DefaultFile() const override;
    bool Sorted() const override;
    void SetSorted(bool sorted) override;
    std::vector<int32_t> Order() const override;
    int32_t Shown() const override;
    int32_t Limit() const override;
    const int32_t* CurrentSlots(int32_t* count) const override;
    const char* NameOf(int32_t index) const override;
    void ChooseDefaults() override;
    void StoreSlots() override;
    int32_t ReadFile(const char* path) override;
    int32_t WriteFile(const char* path) override;
    void SaveAsStoresList(bool* stores) const override { *stores = true; }
    int32_t FileKind() const override { return 14; }
    const char* FileTitle() const override { return "Command Window Setup Files"; }
    const char* LoadError() const override { return "Error loading Command WIndow setup."; }
    const char* SaveError() const override { return "Error saving Command Window setup."; }
};
