// The title prompts of the print commands: four title lines of the full page
// (or of the inset page), the two titles of each double-page chart, and the
// one title of each quad-page chart. Each shows the titles that will print;
// OK stores them (a line of blanks becomes empty), Cancel keeps them.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "hardcopy/hardcopy_globals.h"

class QFormLayout;
class QLineEdit;

// Edit controls 3600 + i for line i of lines (kTitleLines lines).
class CTitleLinesDlg : public QDialog {
public:
    CTitleLinesDlg(const char* caption, char (*lines)[kTitleBytes], const char* const labels[kTitleLines]);
    QLineEdit* edit[kTitleLines] = {};
    int32_t OnOK();
    int32_t OnCancel();

protected:
    QFormLayout* form_ = nullptr;   // one row per title line, in order

private:
    char (*lines_)[kTitleBytes];
};

// The full-page titles (g_fullPageTitles), or with the inset the titles of
// the double page (g_doubleChartTitles, which the inset page prints).
class CPrintTitlesDlg : public CTitleLinesDlg {
public:
    explicit CPrintTitlesDlg(char (*lines)[kTitleBytes] = g_fullPageTitles);
};

// "Chart Titles": for each chart of the double page its centre (label
// 3500 + 2i) and field (3501 + 2i) as the slot setup dialog shows them,
// read-only, and its two title lines. An undefined slot shows "Undefined"
// and its title lines are disabled: they would not print.
class CChartTitlesDlg : public CTitleLinesDlg {
public:
    CChartTitlesDlg();
};

// One title line for each chart of the quad page.
class CQuadChartTitlesDlg : public CTitleLinesDlg {
public:
    CQuadChartTitlesDlg();
};

// Copies text into a title line: at most 99 characters, a line holding only
// blanks, NUL or line ends becomes empty.
void StoreTitleLine(char* line, const std::string& text);
