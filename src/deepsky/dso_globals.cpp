// The deep-sky globals without a table of their own, and their reset.
#include "deepsky/dso_globals.h"

#include "deepsky/designation_codec.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_list_filter.h"
#include "deepsky/dso_mod_log.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_import.h"

DsoHooksRecord g_dsoHooks;
bool g_plotListedDsosOnly = false;
int32_t g_hideAllDsos = 0;

void ResetDeepSkyGlobals()
{
    FreeDsoTables();
    g_catalogueFilterActive = 0;
    g_plotListedDsosOnly = false;
    g_dsoDetail = DsoDetailRecord{};
    for (PlottedDsoEntry& e : g_plottedDsos)
        e = PlottedDsoEntry{};
    g_plottedDsoCount = 0;
    g_dsoHooks = DsoHooksRecord{};
    g_hideAllDsos = 0;
    g_dsoListSizeUnit = 0;
    g_dbUtilFiltersChanged = 0;
    g_dsoModLogFailForTest = false;
    FillDefaultEncodeTable();
    FillDefaultDecodeTable();
    ResetUserDataGlobals();
    g_plottedUserDataCount = 0;
    ResetNebulaLayerDefaults();
}
