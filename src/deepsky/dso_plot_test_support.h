// In-memory deep-sky tables and a laid-out chart for the plotter and label
// tests (test code only).
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/zone_index.h"

namespace dso_plot_test {

constexpr uint8_t kDrawnClass8Type = kTypeDrawn;
constexpr uint32_t kClass8 = 8u << kIdClassShift;

// A drawn, class-8 record at (RA hours, Dec degrees) with a major axis in
// tenths of an arc minute.
inline DsoRecord Object(double raHours, double decDeg, int32_t type, uint16_t majorTenthArcmin,
                        uint16_t minorTenthArcmin = 0, uint8_t positionAngle = kDsoNoPositionAngle)
{
    DsoRecord r;
    r.ra = static_cast<int32_t>(raHours * 360000.0 + 0.5);
    r.dec = static_cast<int32_t>(decDeg * 36000.0 + (decDeg < 0 ? -0.5 : 0.5));
    r.typeByte = MakeTypeByte(type, kDrawnClass8Type);
    r.majorAxis = majorTenthArcmin;
    r.minorAxis = minorTenthArcmin;
    r.positionAngle = positionAngle;
    r.identity = kClass8 | kIdCatalogueOn | kIdLabelShown;
    return r;
}

// Puts the records into a table in zone order with its zone index, as a
// loaded file would be. Returns the table index of each record given.
inline std::vector<int32_t> LoadTable(std::vector<DsoRecord> records, bool mac = false)
{
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ZoneOrderLess({records[a].ra, records[a].dec}, {records[b].ra, records[b].dec});
    });
    auto table = std::make_unique<DsoRecord[]>(records.size() > 0 ? records.size() : 1);
    std::vector<ZoneSortKey> keys;
    std::vector<int32_t> where(records.size());
    for (size_t n = 0; n < order.size(); ++n) {
        table[n] = records[order[n]];
        table[n].identity = WithRecordNumber(table[n].identity, static_cast<uint32_t>(n));
        keys.push_back({table[n].ra, table[n].dec});
        where[order[n]] = static_cast<int32_t>(n);
    }
    const int32_t size = mac ? kMacFileRecordSize : kDsoFileRecordSize;
    if (mac) {
        g_macTable = std::move(table);
        g_macCount = static_cast<int32_t>(records.size());
        g_macTableLoaded = 1;
        g_macZoneIndex = BuildCatalogueZoneIndex(keys, size);
    } else {
        g_dsoTable = std::move(table);
        g_dsoCount = static_cast<int32_t>(records.size());
        g_dsoTableLoaded = 1;
        g_dsoZoneIndex = BuildCatalogueZoneIndex(keys, size);
    }
    return where;
}

}  // namespace dso_plot_test
