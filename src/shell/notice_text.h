// The NOTICE file of the source tree, compiled into the program, and the
// list of data sources read from it. The About box shows that list, so what
// it credits is exactly what NOTICE credits and the two cannot drift apart.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

// The whole NOTICE text, as the build found it (generated from the file).
std::string_view NoticeText();

// The entries of the "Data files" section of a NOTICE text: each line that
// starts with "- " opens an entry, indented lines continue it (joined with
// single spaces, also across blank lines followed by an indented block such
// as a quoted licence), and an unindented line or a blank line before one
// ends it. The section ends at the next underlined heading. Empty when there
// is no such section.
std::vector<QString> NoticeDataSources(std::string_view notice);
