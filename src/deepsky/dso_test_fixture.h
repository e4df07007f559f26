// Small deep-sky files for the tests, written with the program's own writers.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "deepsky/designation_codec.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_records.h"

namespace dso_fixture {

// A primary object: position in degrees, type, magnitude in tenths, its
// designations (primary first), display class, size and flag byte (bit 0
// reflection nebula, bit 1 kept, bits 2-7 the groups).
struct Object {
    double raHours = 0.0;
    double decDeg = 0.0;
    int32_t type = kDsoGalaxy;
    uint8_t magnitude = 0;
    std::vector<std::string> designations;
    int32_t displayClass = 8;
    uint16_t majorAxis = 10;
    uint8_t flags = 0;
};

inline int32_t RaUnits(double hours) { return static_cast<int32_t>(hours * 360000.0 + 0.5); }
inline int32_t DecUnits(double deg)
{
    return static_cast<int32_t>(deg * 36000.0 + (deg < 0 ? -0.5 : 0.5));
}

// Writes dsodata.bin, dsodesigs.bin and dsoindex.bin in the current folder
// for the objects, in file order. Returns the record number of each object
// (in the order given).
inline std::vector<int32_t> WritePrimaryFiles(const std::vector<Object>& objects)
{
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ZoneOrderLess({RaUnits(objects[a].raHours), DecUnits(objects[a].decDeg)},
                             {RaUnits(objects[b].raHours), DecUnits(objects[b].decDeg)});
    });
    std::vector<DsoFileRecord> records;
    std::vector<PackedDesignation> alternates;
    std::vector<DsoIndexEntry> index;
    std::vector<int32_t> numbers(objects.size());
    for (size_t n = 0; n < order.size(); ++n) {
        const Object& o = objects[order[n]];
        numbers[order[n]] = static_cast<int32_t>(n);
        DsoFileRecord r;
        r.base.ra = RaUnits(o.raHours);
        r.base.dec = DecUnits(o.decDeg);
        r.base.typeByte = MakeTypeByte(o.type, 0);
        r.base.magnitude = o.magnitude;
        r.base.majorAxis = o.majorAxis;
        r.base.flags = o.flags;
        r.base.identity = WithDisplayClass(0, o.displayClass);
        r.base.designation = EncodeDesignationText(o.designations.at(0));
        r.designationWord = MakeDesignationWord(kNoConstellation,
                                                static_cast<int32_t>(o.designations.size()),
                                                kBandV,
                                                static_cast<uint32_t>(alternates.size()));
        for (size_t d = 0; d < o.designations.size(); ++d) {
            const PackedDesignation p = EncodeDesignationText(o.designations[d]);
            if (d > 0)
                alternates.push_back(p);
            index.push_back(DsoIndexEntry{static_cast<int32_t>(n), p});
        }
        records.push_back(r);
    }
    if (WriteDsoDataFile(kDsoDataFileName, records) != kDsoFileOk ||
        WriteDsoDesignationsFile(kDsoDesignationsFileName, alternates) != kDsoFileOk ||
        WriteDsoIndexFile(kDsoIndexFileName, index) != kDsoFileOk)
        return {};
    return numbers;
}

}  // namespace dso_fixture
