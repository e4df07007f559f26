/*
 * Holds the storage that the print and clipboard code shares and returns it to start-up values in
 * nested steps. ResetHardcopyGlobals runs ClearFullPageTitles and ResetHardcopySlotsAndTitles as
 * parts of the full reset; run alone, the latter leaves the full-page titles, resolution and star
 * border as they are.
 */
#include "hardcopy/hardcopy_globals.h"

#include <cstring>

#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/star_symbol_dlg.h"

float g_jobStarBorderMm = 0.0f;
float g_outputDpi = 0.0f;
int32_t g_outputMaxDpi = 0;
char g_fullPageTitles[kTitleLines][kTitleBytes] = {};
char g_doubleChartTitles[kTitleLines][kTitleBytes] = {};
char g_quadChartTitles[kTitleLines][kTitleBytes] = {};
int32_t g_printSlotA = 0;
int32_t g_printSlotB = 0;
int32_t g_printSlotUsed[kQuadSlots] = {};
float g_doubleSlotFieldSize[kDoubleSlots] = {};
float g_doubleSlotRa[kDoubleSlots] = {};
int32_t g_doubleSlotDec[kDoubleSlots] = {};
float g_quadSlotFieldSize[kQuadSlots] = {};
float g_quadSlotRa[kQuadSlots] = {};
int32_t g_quadSlotDec[kQuadSlots] = {};
int32_t g_mainChartRight = 0;
int32_t g_mainChartBottom = 0;
int32_t g_objectKindInField[kObjectKindCount] = {};
void (*g_printPageDoneProbe)(int32_t copy) = nullptr;

void ClearFullPageTitles() { std::memset(g_fullPageTitles, 0, sizeof g_fullPageTitles); }

void ResetHardcopySlotsAndTitles()
{
    g_printSlotA = 0;
    g_printSlotB = 0;
    // sizeof covers the whole table because these names are arrays; for a pointer it would clear
    // only the first few bytes.
    std::memset(g_doubleSlotFieldSize, 0, sizeof g_doubleSlotFieldSize);
    std::memset(g_doubleSlotRa, 0, sizeof g_doubleSlotRa);
    std::memset(g_doubleSlotDec, 0, sizeof g_doubleSlotDec);
    std::memset(g_doubleChartTitles, 0, sizeof g_doubleChartTitles);
    std::memset(g_printSlotUsed, 0, sizeof g_printSlotUsed);
    std::memset(g_quadSlotFieldSize, 0, sizeof g_quadSlotFieldSize);
    std::memset(g_quadSlotRa, 0, sizeof g_quadSlotRa);
    std::memset(g_quadSlotDec, 0, sizeof g_quadSlotDec);
    std::memset(g_quadChartTitles, 0, sizeof g_quadChartTitles);
}

void ResetHardcopyGlobals()
{
    g_jobStarBorderMm = 0.0f;
    g_outputDpi = 0.0f;
    g_outputMaxDpi = 0;
    ClearFullPageTitles();
    ResetHardcopySlotsAndTitles();
    g_mainChartRight = 0;
    g_mainChartBottom = 0;
    std::memset(g_objectKindInField, 0, sizeof g_objectKindInField);
    g_printPageDoneProbe = nullptr;
    // Closed before the working values and hooks below are reset, so the preview goes down with
    // them still intact.
    CloseStarSymbolPreview();
    std::memset(g_starSymbolEdit, 0, sizeof g_starSymbolEdit);
    // The dialog's working border restarts at 0.2 mm, while the border in force,
    // g_jobStarBorderMm, restarts at 0.
    g_starBorderEdit = 0.2f;
    g_hardcopyDialogHooks = HardcopyDialogHooksRecord{};
    g_hardcopyHooks = HardcopyHooksRecord{};
}
