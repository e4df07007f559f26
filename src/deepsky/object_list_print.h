// Printing and saving the Object List's lines.
//
// PrintListBox prints the lines as plain text, one list line per printed
// line, in the printer's list font: the print dialog chooses the printer,
// the copies and collation; the program prints the copies itself (pages in
// the order ListPrintPageOrder gives), with a progress window whose Cancel
// stops after the current page.
//
// SaveListFile saves the list as text or, under a name whose extension
// begins with ".OBS", as an observing list: the observing-list form of the
// generated list ("tmpobs"), or the file's own lines when the list shows an
// observing-list file. The source is checked before anything is written;
// the chosen file is written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

void PrintListBox(QWidget* owner, const std::vector<std::string>& lines);

// What the save wrote (or why not).
enum ListSaveStatus : int32_t {
    kListSaved = 0,
    kListSaveCancelled = 1,     // no name chosen
    kListSaveNoSource = 2,      // "tmpobs" could not be read: nothing written
    kListSaveFailed = 3,        // the output could not be written: the old file kept
};

// observingFileLines: the lines of the observing-list file the list shows,
// or null when it shows a generated list.
ListSaveStatus SaveListFile(QWidget* owner, const std::vector<std::string>& lines, int32_t listMode,
                            const std::vector<std::string>* observingFileLines);

// Writes lines, each followed by CR LF, to path through the atomic writer.
[[nodiscard]] bool WriteListLines(const std::string& path, const std::vector<std::string>& lines, bool durable);
