// The user data layer: the imported objects of one enabled user data file
// drawn with their data type's symbol, sized by their axes or magnitude and
// labelled with their designation, and the plotted list picking reads.
//
// The render pass calls DrawUserDataObjects once per enabled definition, in
// index order, after the comets and asteroids and before the field-of-view
// circles; printing and the clipboard copy call it the same way with device
// 1 or 2 (selecting their own clip regions). Runs on the user-interface
// thread. Reads g_userDataDefinitions and g_userDataRecords, ChartState's
// visible window, the device's symbol, colour and font tables and the star
// disc tables; writes g_plottedUserData and g_plottedUserDataCount, colour
// element 195 of the device's set and g_symbolPen.
#pragma once

#include <cstdint>

class DeviceContext;

inline constexpr int32_t kPlottedUserDataCapacity = 2000;
// Semi-axes from this many device units on draw no symbol (the label and the
// list entry stay).
inline constexpr float kUserDataSymbolLimit = 8000.0f;

struct PlottedUserDataEntry {
    int16_t x = 0;             // device units
    int16_t y = 0;
    int32_t fileIndex = 0;     // definition index
    int32_t recordIndex = 0;   // index in g_userDataRecords[fileIndex].records
    int32_t fileOffset = 0;    // byte offset of the object's line in the data file
};

extern PlottedUserDataEntry g_plottedUserData[kPlottedUserDataCapacity];
extern int32_t g_plottedUserDataCount;

// Draws the objects of definition fileIndex on dc for device (0 screen, 1
// printer, 2 clipboard): the symbols largest first, then the labels, so that
// neither a large filled symbol nor a label is covered by a later symbol. The lowest enabled index empties the plotted list
// first, so one pass lists the objects of every enabled file; objects beyond
// the 2000th are drawn but not listed. Nothing is drawn for a file without
// imported objects.
void DrawUserDataObjects(DeviceContext* dc, int device, int fileIndex);

// Connects the layer to the render pass (g_chartLayerHooks).
void ConnectUserDataLayerHooks();
