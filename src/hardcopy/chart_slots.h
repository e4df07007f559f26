// The chart slots of the double and quad pages, and the two setup dialogs
// that assign the current view to a slot.
//
// A double page prints two charts (or the second as an inset in the first),
// a quad page four. The user builds a page one view at a time: "Add To
// Double Chart..." (33168) or "Add To Quad Chart..." (33169) opens the page's
// setup dialog, a click on a position button assigns the current view to
// that slot, and after OK the command saves the view as the slot's view file
// ("chart %d of 2.ovi", "chart %d of 4.ovi" in the program folder), which the
// print job reloads when it prints the page. The slots live for the run
// only: every start clears them (ResetHardcopySlotsAndTitles), the files stay.
//
// Calling rules: user-interface thread only; the dialogs run through
// RunModalDialog.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "hardcopy/hardcopy_globals.h"

class DeviceContext;

// A copy of one page's slots: what a setup dialog edits until OK.
enum class ChartPage : int32_t { kDouble = 2, kQuad = 4 };
struct ChartSlotSet {
    ChartPage page = ChartPage::kDouble;
    int32_t count = kDoubleSlots;             // 2 or 4 slots
    int32_t titlesPerSlot = 2;                // 2 double, 1 quad
    int32_t defined[kQuadSlots] = {};
    float fieldSize[kQuadSlots] = {};         // arc seconds
    float ra[kQuadSlots] = {};                // seconds of time
    int32_t dec[kQuadSlots] = {};             // arc seconds
    char titles[kTitleLines][kTitleBytes] = {};
};
ChartSlotSet LoadChartSlots(ChartPage page);
void StoreChartSlots(const ChartSlotSet& page);

// "chart %d of 2.ovi" / "chart %d of 4.ovi" for a 0-based slot.
std::string ChartSlotViewFileName(ChartPage page, int32_t slot);

// Reads a dialog's title edit into a title line (Windows-1252) by the rule
// of StoreTitleLine.
void ReadTitleLine(QWidget* dialog, int32_t controlId, char* line);

// "RA %.3f, Dec %+.2f" of a centre (RA seconds of time, Dec arc seconds).
std::string FormatSlotCentreText(float ra, int32_t dec);

// An owner-drawn position button: a rectangle, white when its slot is
// defined and light grey when not, with the slot number in its middle.
class CChartSlotButton : public QPushButton {
public:
    explicit CChartSlotButton(QWidget* parent = nullptr);
    int32_t defined = 0;      // the slot is defined
    int32_t slotNumber = 0;   // 1-based
    // Paints the button into a box of width x height on dc.
    void DrawItem(DeviceContext* dc, int32_t width, int32_t height) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The shared body of the two setup dialogs.
class CChartSlotsDlg : public QDialog {
public:
    void OnInitDialog();
    // A click on a position button of slot (0-based).
    void OnPositionButton(int32_t slot);
    void OnClearSlot(int32_t slot);
    void OnClearAll();
    void OnUndo();
    void OnReduceStars(bool on);
    void OnInsetChanged(bool on);   // double page only
    // Validates and stores; kDialogOk when closed, 0 when a field was refused.
    int32_t OnOK();
    int32_t OnCancel();

    int32_t assignedSlot = -1;   // the slot assigned since opening, -1 none
    const ChartSlotSet& working() const { return working_; }
    const ChartSlotSet& storedAtOpening() const { return stored_; }
    CChartSlotButton* positionButton(int32_t slot, bool landscape) const;

protected:
    explicit CChartSlotsDlg(ChartPage page, QWidget* parent);

private:
    void Refresh();
    int32_t CentreTextId(int32_t slot) const;
    int32_t FieldTextId(int32_t slot) const;
    int32_t TitleEditId(int32_t slot, int32_t line) const;

    ChartPage page_;
    ChartSlotSet working_;
    ChartSlotSet stored_;   // the page as it was at opening, for Undo
    CChartSlotButton* portrait_[kQuadSlots] = {};
    CChartSlotButton* landscape_[kQuadSlots] = {};
};

class CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg : public CChartSlotsDlg {
public:
    explicit CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg(QWidget* parent = nullptr);
};

class CAddCurrentlyDisplayedFieldToQuadChartSetupDlg : public CChartSlotsDlg {
public:
    explicit CAddCurrentlyDisplayedFieldToQuadChartSetupDlg(QWidget* parent = nullptr);
};

// Commands 33168 and 33169: run the page's setup dialog; after OK write the
// global parameter file and, when a slot was assigned, the current view as
// that slot's view file. A view file that cannot be written is reported and
// the slot goes back to what it was before, so the page never prints a slot
// without its view.
void OnAddToDoubleChart();
void OnAddToQuadChart();
