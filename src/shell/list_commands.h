// The main frame's list commands: "Scr&een Listing" (32798), "Lis&t
// Doubles..." (32912), "L&ist Variables" (32787), the current observing list
// (33190, Show Observing List of catalogue_commands.h), "Observing List Options" (33189) and the two name lists
// "DSO && Misc &Names..." (32848) and "&Star Names..." (32849). The lists open
// the one Object List (deepsky/object_list_dlg.h) in their mode.
#pragma once

#include <cstdint>

class CommandRegistry;
class QWidget;

// Connects the seven commands; owner is the modal dialogs' parent. Also
// installs the Object List as the opener of every list mode.
void ConnectListCommands(CommandRegistry& registry, QWidget* owner);

// The handlers, for tests and the other sources of the same commands.
void OnListDoubles(QWidget* owner);
