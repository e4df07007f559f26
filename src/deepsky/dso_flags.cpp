// Drawn and label flags, single target.
#include "deepsky/dso_flags.h"

#include "deepsky/dso_settings.h"
#include "deepsky/dso_tables.h"

namespace {

constexpr int32_t kGroupsOnlyMode = 2;   // ViewParams.dsoFilterMode "Show Group(s) Only"
constexpr uint32_t kNoSingleTarget = 1;

bool TypeShown(int32_t type)
{
    if (type < 0 || type > kDsoGroupMarker)
        return false;
    if (type == kDsoGroupMarker)
        return ViewParams.dsoShowGroupMarker != 0;
    return DsoTypeFilter(type) != 0;
}

bool GroupsPass(const DsoRecord& r)
{
    return ((r.flags >> kFlagsGroupShift) & DsoGroupMask()) != 0;
}

bool MagnitudePasses(const DsoRecord& r)
{
    const int32_t type = DsoTypeOf(r.typeByte);
    if (r.magnitude != 0)
        return r.magnitude >= ViewParams.dsoFilterLow && r.magnitude <= ViewParams.dsoFilterHigh;
    if (type == kDsoGroupMarker)
        return true;
    if (type < 0 || type >= kDsoGroupMarker)
        return false;
    return DsoShowUnknownMag(type) != 0;
}

template <typename Record, typename Base>
void UpdateRange(Record* table, int32_t count, int32_t index, Base base,
                 void (*apply)(int32_t, DsoRecord*), int32_t tableNo)
{
    if (table == nullptr)
        return;
    const int32_t first = index < 0 ? 0 : index;
    const int32_t last = index < 0 ? count - 1 : index;
    if (index >= count)
        return;
    for (int32_t i = first; i <= last; ++i)
        apply(tableNo, base(table[i]));
}

void ApplyDrawn(int32_t table, DsoRecord* r)
{
    if (DsoPassesDrawnRules(table, *r))
        r->typeByte = static_cast<uint8_t>(r->typeByte | kTypeDrawn);
    else
        r->typeByte = static_cast<uint8_t>(r->typeByte & ~kTypeDrawn);
}

void ApplyLabel(int32_t, DsoRecord* r)
{
    if (DsoPassesLabelRules(*r))
        r->identity |= kIdLabelShown;
    else
        r->identity &= ~kIdLabelShown;
}

void UpdateTables(int32_t table, int32_t index, void (*apply)(int32_t, DsoRecord*))
{
    auto plain = [](DsoRecord& r) { return &r; };
    auto aux = [](AuxDsoRecord& r) { return &r.base; };
    if (table == kTablePrimary || table == kTableAll)
        UpdateRange(g_dsoTable.get(), g_dsoCount, index, plain, apply, kTablePrimary);
    if (table == kTableAuxiliary || table == kTableAll)
        UpdateRange(g_auxDsoTable.get(), g_auxDsoCount, index, aux, apply, kTableAuxiliary);
    if (table == kTableMac || table == kTableAll)
        UpdateRange(g_macTable.get(), g_macCount, index, plain, apply, kTableMac);
}

}  // namespace

bool DsoPassesDrawnRules(int32_t table, const DsoRecord& r)
{
    const int32_t type = DsoTypeOf(r.typeByte);
    if (!TypeShown(type))
        return false;
    const bool groupsOnly = ViewParams.dsoFilterMode == kGroupsOnlyMode;
    if (table == kTablePrimary) {
        if ((r.identity & kIdCatalogueOn) == 0)
            return false;
        if (groupsOnly && !GroupsPass(r))
            return false;
        return MagnitudePasses(r);
    }
    if (table == kTableAuxiliary) {
        if (ViewParams.auxDsoMode == 1 && groupsOnly && !GroupsPass(r))
            return false;
        return type == kDsoBrightNebula || MagnitudePasses(r);
    }
    if (groupsOnly && !GroupsPass(r))
        return false;
    return type == kDsoBrightNebula || MagnitudePasses(r);
}

bool DsoPassesLabelRules(const DsoRecord& r)
{
    const int32_t type = DsoTypeOf(r.typeByte);
    bool labelled = DsoLabelUnknownMag() != 0 || r.magnitude != 0;
    if (labelled && ViewParams.dsoLabelMagRangeOnly != 0)
        labelled = DsoLabelBrightMag() <= r.magnitude && r.magnitude <= DsoLabelFaintMag();
    if (DsoLabelUnknownSize() == 0)
        labelled = labelled && r.majorAxis != 0;
    return labelled && type >= 0 && type <= kDsoGroupMarker && DsoLabelType(type) == 1;
}

void UpdateDsoDrawnFlags(int32_t table, int32_t index)
{
    UpdateTables(table, index, ApplyDrawn);
}

void UpdateDsoLabelFlags(int32_t table, int32_t index)
{
    UpdateTables(table, index, ApplyLabel);
}

int32_t MarkSingleTargetDso()
{
    const uint32_t id = GlobalParams.singleTargetDso;
    if (id == kNoSingleTarget)
        return 0;
    for (int32_t i = 0; g_dsoTable && i < g_dsoCount; ++i)
        g_dsoTable[i].identity &= ~kIdOnList;
    for (int32_t i = 0; g_macTable && i < g_macCount; ++i)
        g_macTable[i].identity &= ~kIdOnList;
    for (int32_t i = 0; g_auxDsoTable && i < g_auxDsoCount; ++i)
        g_auxDsoTable[i].base.identity &= ~kIdOnList;
    const uint32_t n = DsoRecordNumberOf(id);
    if ((id & kIdMac) != 0) {
        if (g_macTable && n < static_cast<uint32_t>(g_macCount))
            g_macTable[n].identity |= kIdOnList;
    } else if ((id & kIdAuxiliary) != 0) {
        if (g_auxDsoTable && n < static_cast<uint32_t>(g_auxDsoCount))
            g_auxDsoTable[n].base.identity |= kIdOnList;
    } else if (g_dsoTable && n < static_cast<uint32_t>(g_dsoCount)) {
        g_dsoTable[n].identity |= kIdOnList;
    }
    return 1;
}
