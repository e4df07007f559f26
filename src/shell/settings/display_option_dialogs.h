// The small display option dialogs: "Symbol Legends", "Data Boxes",
// "Coordinate Formats", "Constellations", "Coordinate/Grid Selection" and
// "GSC Options". Each copies its settings into check boxes and radio groups
// on opening and back on OK (1 ticked, 0 not; a radio group gives the index
// of its button); the command that ran it applies the change. Cancel
// changes nothing.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

// A dialog made of check boxes and radio groups tied to settings.
class COptionBoxesDlg : public QDialog {
public:
    void OnInitDialog();
    // Stores every box and group; subclasses add their rules.
    virtual int32_t OnOK();
    QAbstractButton* control(int32_t id) const;

protected:
    struct Box {
        int32_t id;
        const char* label;
        int32_t* setting32;
        int16_t* setting16;
        QCheckBox* box;
    };
    struct Group {
        std::vector<int32_t> ids;   // values 0, 1, 2 ... in order
        int32_t* setting;
        std::vector<QRadioButton*> radios;
    };
    COptionBoxesDlg(const char* title, QWidget* parent);
    // Adds a titled group of check boxes to the layout (title may be "").
    void AddBoxes(const char* title, std::vector<Box> boxes);
    void AddRadios(const char* title, std::vector<int32_t> ids, std::vector<const char*> labels, int32_t* setting);
    void AddOkCancel();
    virtual void AfterInit() {}

    std::vector<Box> boxes_;
    std::vector<Group> groups_;
};

class CSymbolLegendsDlg : public COptionBoxesDlg {
public:
    explicit CSymbolLegendsDlg(QWidget* parent = nullptr);
};

class CDataBoxesDlg : public COptionBoxesDlg {
public:
    explicit CDataBoxesDlg(QWidget* parent = nullptr);
};

class CCoordinateFormatsDlg : public COptionBoxesDlg {
public:
    explicit CCoordinateFormatsDlg(QWidget* parent = nullptr);
};

class CConstellationsDlg : public COptionBoxesDlg {
public:
    explicit CConstellationsDlg(QWidget* parent = nullptr);
};

// The four edge boxes follow "Show Coordinate Labels" and the spacing
// radios "Show Grid Lines": greyed, never cleared, while the master is off.
class CCoordinateGridSelectionDlg : public COptionBoxesDlg {
public:
    explicit CCoordinateGridSelectionDlg(QWidget* parent = nullptr);
    void OnMasterClicked();

protected:
    void AfterInit() override;
};

// The three list options under "Always Append to File" tick it when any of
// them is ticked; OK with appending and a new title each time stores
// "Include a Title" as 1.
class CGscOptionsDlg : public COptionBoxesDlg {
public:
    explicit CGscOptionsDlg(QWidget* parent = nullptr);
    void OnAppendOptionClicked();
    int32_t OnOK() override;
};

// The commands.
void OnSymbolLegends();       // shows or removes the two legend windows
void OnDataBoxOptions();      // nothing more
void OnCoordinateFormats();   // redraws when a format changed
void OnGscOptions();          // redraws
// The Overlays menu's dialogs, run by its commands: 1 after OK, else 0.
int32_t RunConstellationsDialog();
int32_t RunGridCoordinatesDialog();
