/*
 * Holds the state that links a click on the chart to the data box it opens: pickers store their
 * selection here and the box code takes it up from here. Selections that are list indices start at
 * -1, since 0 is a valid entry. The reset function repeats the start values by hand, so a changed
 * initialiser must be changed there as well. It also clears the go-to target and the two deep-sky
 * list lines, whose storage is not defined here.
 */
#include "objinfo/objinfo_globals.h"

#include <cstring>

// The order must follow DataBoxKind: kBoxGcvs is 3 and so picks "gcvsbox.txt". A name left out
// would still compile and leave a null pointer at the end.
const char* const kDataBoxFiles[kBoxKindCount] = {
    "dsobox.txt", "starbox.txt", "wdsbox.txt", "gcvsbox.txt",
    "nsvbox.txt", "a2box.txt",   "ssbox.txt",  "uddbox.txt",
};

CDataWin* g_dataBoxWindows[kBoxKindCount] = {};
int32_t g_pickedDsoIndex = -1;
uint32_t g_pickedDsoIdentity = 0;
int32_t g_pickedNebulaOutline = -1;
int32_t g_pickedStarIndex = -1;
int32_t g_catalogStarPicked = 0;
int32_t g_starBoxRa = 0;
int32_t g_starBoxDec = 0;
int32_t g_pickedA2StarIndex = -1;
int32_t g_ssPickKind = -1;
int32_t g_ssPickIndex = -1;
int16_t g_keepLockedObjectCentred = 0;
int32_t g_ssBoxKind = 0;
int32_t g_ssBoxIndex = 0;
char g_singleStarListExtraLine[kStarListExtraLineBytes] = " ";
char g_singleStarListLine[kListLineColumns + 1] = {};
char g_doubleStarListExtraLine[kStarListExtraLineBytes] = {};
char g_doubleStarListLine[kListLineColumns + 1] = {};
char g_variableListLine[kListLineColumns + 1] = {};
char g_nsvListLine[kListLineColumns + 1] = {};

void ResetObjInfoGlobals()
{
    // The windows themselves belong to the window system; only the slots reset.
    for (CDataWin*& w : g_dataBoxWindows)
        w = nullptr;
    g_pickedDsoIndex = -1;
    g_pickedDsoIdentity = 0;
    g_pickedNebulaOutline = -1;
    g_pickedStarIndex = -1;
    g_catalogStarPicked = 0;
    g_starBoxRa = 0;
    g_starBoxDec = 0;
    g_pickedA2StarIndex = -1;
    g_ssPickKind = -1;
    g_ssPickIndex = -1;
    g_keepLockedObjectCentred = 0;
    g_ssBoxKind = 0;
    g_ssBoxIndex = 0;
    g_gotoTargetRa = 0.0f;
    g_gotoTargetDec = 0;
    // This line starts as one blank, not as an empty string. Only the blank and its terminator are
    // written; the bytes after them keep their old content.
    std::strcpy(g_singleStarListExtraLine, " ");
    std::memset(g_singleStarListLine, 0, sizeof g_singleStarListLine);
    std::memset(g_dsoListDesignationsLine, 0, sizeof g_dsoListDesignationsLine);
    std::memset(g_dsoListLine, 0, sizeof g_dsoListLine);
    std::memset(g_doubleStarListExtraLine, 0, sizeof g_doubleStarListExtraLine);
    std::memset(g_doubleStarListLine, 0, sizeof g_doubleStarListLine);
    std::memset(g_variableListLine, 0, sizeof g_variableListLine);
    std::memset(g_nsvListLine, 0, sizeof g_nsvListLine);
}
