// The chart view's Overlays commands (Add New, Erase All / Add New, Erase
// Last of each kind, Select Eyepiece) and the overlay items of the main
// menu's Overlays menu that edit their sizes (Set Circle Diameters, Edit
// Eyepiece Data).
#pragma once

class CommandRegistry;

// Connects the commands to their handlers, which enables them.
void ConnectOverlayViewCommands(CommandRegistry& registry);
