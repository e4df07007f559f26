/*
 * Loads the deep-sky data and designations files, lets ApplyLabelPriority rearrange both buffers
 * in place, then writes both back, because a promoted primary trades places with an alternate held
 * in the other file.
 */
#include "deepsky_priority.h"

#include "deepsky/dso_files.h"
#include "deepsky/dso_label_priority.h"
#include "deepsky/dso_records.h"
#include "deepsky/zone_index.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"

BuildStatus ApplyDefaultLabelPriority(const std::string& folder, std::string* message)
{
    const std::string dataPath = folder + "/" + kDsoDataFileName;
    const std::string desigPath = folder + "/" + kDsoDesignationsFileName;
    std::vector<uint8_t> data;
    std::vector<uint8_t> designations;
    // The size test must come before the record count is worked out: with fewer bytes than the
    // zone index, the unsigned subtraction there would wrap.
    if (!ReadWholeFile(dataPath, &data) || !ReadWholeFile(desigPath, &designations) ||
        data.size() < static_cast<size_t>(kZoneIndexBytes)) {
        *message += "; cannot read the deep-sky files for the label priority";
        return kBuildWriteFailed;
    }
    // The records follow the zone index; the division drops a partial record at the end.
    const int64_t records = static_cast<int64_t>((data.size() - kZoneIndexBytes) / kDsoFileRecordSize);
    const uint32_t count = static_cast<uint32_t>(designations.size() / kPackedDesignationSize);
    // Both buffers keep their length, so the counts stay valid for the files written below.
    const int32_t changed = ApplyLabelPriority(data.data() + kZoneIndexBytes, records, designations.data(), count,
                                               DefaultLabelPriorityLists(), nullptr);
    // A failure here fails the build, which is then run again from the
    // sources; nothing half-written is shipped.
    if (WriteFileAtomically(desigPath, designations) != kWriteOk ||
        WriteFileAtomically(dataPath, data) != kWriteOk) {
        *message += "; cannot write the label priority";
        return kBuildWriteFailed;
    }
    *message += "; " + std::to_string(changed) + " primaries follow the default label priority";
    return kBuildOk;
}
