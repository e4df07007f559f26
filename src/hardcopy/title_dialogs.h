// The title prompts of the print commands: four title lines of the full page
// (or of the inset page), the two titles of each double-page chart, and the
// one title of each quad-page chart. Each shows the titles that will print;
// OK stores them (a line of blanks becomes empty), Cancel keeps them.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "hardcopy/hardcopy_globals.h"

class QLineEdit;

// Edit controls 3600 + i for line i of lines (kTitleLines lines).
class CTitleLinesDlg : public QDialog {
public:
    CTitleLinesDlg(const char* caption, char (*lines)[kTitleBytes], const char* const labels[kTitleLines]);
    QLineEdit* edit[kTitleLines] = {};
    int32_t OnOK();
    int32_t OnCancel();

private:
    char (*lines_)[kTitleBytes];
};

// The full-page titles (g_fullPageTitles), or with the inset the titles of
// the double page (g_doubleChartTitles, which the inset page prints).
class CPrintTitlesDlg : public CTitleLinesDlg {
public:
    explicit CPrintTitlesDlg(char (*lines)[kTitleBytes] = g_fullPageTitles);
};

// "Chart Titles": two title lines for each chart of the double page.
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
