// What a list generator hands the Object List, and how the Object List finds
// the generator of a list mode.
//
// The Object List window owns the list box, its caption and its buttons; the
// generators only scan and format. A generator fills an ObjectListFill: the
// list lines in order, the observing-list form of the listed objects (what
// "tmpobs" receives), and its counts. Generators of modes that belong to
// other windows (the database utility's modes 11 to 14) register themselves
// here at start-up, so the Object List does not depend on those windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

struct ObjectListFill {
    int32_t listMode = 0;
    QWidget* progressParent = nullptr;      // owner of a progress window, may be null
    std::vector<std::string> lines;         // list box lines, at most 499 characters each
    std::vector<std::string> observingLines;  // "tmpobs" lines, in observing-list form
    int32_t objectCount = 0;                // g_objectListCount after filling
    int32_t dsoListCount = 0;               // g_dsoListCount after filling (modes 11 to 14)
    bool cancelled = false;                 // the user stopped the scan
    // Mode 10: the observing-list file line each list line came from (a file
    // line longer than 199 characters shows as several list lines). Empty
    // for the other modes.
    std::vector<int32_t> fileLineOfListLine;
    // False for a list that leaves "tmpobs" as it is (the observing-list
    // file's own lines).
    bool writesObservingForm = true;
    // How many list lines the list takes; -1 as many as come. A Qt list
    // never refuses a line, so only tests set a limit, to reach the
    // generators' "incomplete list" paths.
    int32_t lineLimit = -1;
    bool refused = false;                   // a line was refused
};

// Adds a line to the list unless the limit is reached; false (and refused
// set) when the line was refused. Lines are cut to 499 characters.
[[nodiscard]] bool AppendListLine(ObjectListFill& fill, const std::string& line);

// Adds one deep-sky object: its designations line, its data line and a
// blank line to the list, the first two and an empty line to the
// observing-list form, and counts it. False when the list refused a line;
// the object is then neither in the observing form nor counted.
[[nodiscard]] bool AppendDsoObjectLines(ObjectListFill& fill, const std::string& designations,
                                        const std::string& data);

// The generators' message for a refused line: "Buffer size limit has been
// reached.  %d entries loaded (incomplete list)." with count.
std::string ListRefusedMessage(int32_t count);

using ObjectListGenerator = void (*)(ObjectListFill& fill);

// Installs the generator of a list mode (replacing any earlier one).
void SetObjectListGenerator(int32_t listMode, ObjectListGenerator generator);

// The generator of a list mode, or null when none is installed.
[[nodiscard]] ObjectListGenerator FindObjectListGenerator(int32_t listMode);

// Opens the one Object List in the given mode, replacing a list already open.
// Installed by the Object List window; until then opening does nothing.
using ObjectListOpener = void (*)(int32_t listMode);
void SetObjectListOpener(ObjectListOpener opener);
void OpenObjectList(int32_t listMode);
