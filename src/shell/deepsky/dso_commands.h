// The main frame's deep-sky display commands: Database Options (32791),
// Filter By Type (33076), Magnitude Filter (33077), Catalog Filter (32794),
// Label Options (32795) and RC3 Scaling (32797), and the shell's side of the
// deep-sky hooks that these dialogs use (the auxiliary file chooser, the
// moved-label list).
#pragma once

#include <cstdint>

class CommandRegistry;
class QWidget;

// Connects the six commands to the registry; owner is the dialogs' parent.
// Also fills the deep-sky hooks the shell serves (the auxiliary file
// chooser, the timed popup, clearing the moved labels).
void ConnectDeepSkyCommands(CommandRegistry& registry, QWidget* owner);

// The auxiliary file chooser: openExisting 1 runs the Open dialog (the file
// must exist and be readable), 0 the Save dialog that creates a new empty
// file. The chosen path goes to ViewParams.auxDsoFile and the auxiliary table
// is reloaded. Returns 1 when a file was chosen, 0 otherwise ("Error opening
// file " and the path when it cannot be opened or created).
int32_t SelectAuxiliaryDsoFile(QWidget* owner, int32_t openExisting);

// The six handlers, for tests and the other sources of the same commands.
void OnDatabaseOptions(QWidget* owner);
void OnFilterByType(QWidget* owner);
void OnDsoMagnitudeFilter(QWidget* owner);
void OnCatalogFilter(QWidget* owner);
void OnDsoLabelOptions(QWidget* owner);
void OnRc3Scaling(QWidget* owner);
