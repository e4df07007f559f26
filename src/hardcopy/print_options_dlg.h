// The print and clipboard option dialogs, and the composition of the
// printed chart's legend.
//
// - CPrintOptionsDlg ("Print Options", command 32771): the four full-page
//   titles, colour or black and white, black background, title prompt, GSC
//   non-stars as squares, screen aspect, legends and the full-page and
//   multi-chart margins. The command writes global.ovp whichever button
//   closed it.
// - CClipboardOptionsDlg ("Clipboard Options"): the clipboard title (line 1
//   of the full-page titles), printed length, star reduction, title prompt,
//   squares, legend and colour; OK writes global.ovp.
// - CCompositionOfPrintedChartLegendDlg ("Composition of Printed Chart
//   Legend", the Options button of Print Options): the bits of
//   GlobalParams.printFlags.
// From both option dialogs the user reaches the device's symbols and
// colours, fonts (the settings editors) and star symbol sizes.
//
// Calling rules: user-interface thread only; every dialog runs through
// RunModalDialog.
#pragma once

#include <QDialog>
#include <cstdint>

class CommandRegistry;

class CPrintOptionsDlg : public QDialog {
public:
    explicit CPrintOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Stores the titles, then checks and stores the margins, boxes and the
    // colour choice; kDialogOk when closed, 0 when a margin was refused (the
    // titles are kept even then).
    int32_t OnOK();
    int32_t OnCancel();
    void OnSymbolsAndColors();
    void OnFonts();
    void OnStarSymbolSizes();
    void OnLegendOptions();
};

class CClipboardOptionsDlg : public QDialog {
public:
    explicit CClipboardOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // kDialogOk when stored and closed; 0 when a field was refused (the
    // settings stored by the earlier steps stay stored).
    int32_t OnOK();
    int32_t OnCancel();
    void OnReduceStars(bool on);
    void OnSymbolsAndColors();
    void OnFonts();
    void OnStarSymbolSizes();
};

class CCompositionOfPrintedChartLegendDlg : public QDialog {
public:
    explicit CCompositionOfPrintedChartLegendDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnFieldData(bool on);
    int32_t OnOK();
    int32_t OnCancel();
};

// "Print Options...": the dialog, then global.ovp whatever the result.
void OnPrintOptions();
// "Clipboard Options...": the dialog; its result is the dialog's.
int32_t RunClipboardOptionsDlg();


// Connects the commands whose dialogs live here (32771 Print Options, 32773
// Clipboard Options, 33168 Add To Double Chart, 33169 Add To Quad Chart).
void ConnectHardcopyDialogCommands(CommandRegistry& registry);
// Connects the hardcopy dialogs' part of the settings' initialization: the
// chart slots and their titles in the transient defaults.
void ConnectHardcopyDialogHooks();
