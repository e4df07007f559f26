// The instrument commands that are rows of the document's Options commands:
// "Select Finder..." (32840), "CCD Properties..." (32842) and "Edit Telescope
// Data..." / "&Telescope F.L...." (32861). Each runs its dialog; what Cancel
// must put back is saved by the command before the dialog runs.
#pragma once

class CommandRegistry;

void RegisterOverlayOptionsCommands(CommandRegistry& registry);
