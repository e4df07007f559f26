// Help | Contents (33211): the program's user guide, docs/help.html of the
// source tree, compiled in and written into the program folder as
// orvantis-help.html, then opened in the desktop's web browser.
#pragma once

#include <cstdint>
#include <string_view>

class CommandRegistry;

inline constexpr const char* kHelpPageFile = "orvantis-help.html";

// The help page as the build found it (generated from docs/help.html).
std::string_view HelpPageText();

// Writes orvantis-help.html into the program folder when it is missing or
// differs from the page compiled in (through the atomic writer), then opens
// it on the desktop. Returns 1 when opened; 0 after a message when it could
// not be written or opened.
int32_t OnHelpContents();
void ConnectHelpCommands(CommandRegistry& registry);
