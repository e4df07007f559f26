// constell.bin reader and writer.
#include "chart/constell_file.h"

#include <cmath>

#include "chart/program_file_watch.h"
#include "chart/text_helpers.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"

namespace {

constexpr int32_t kAbbrevLength = 3;   // letters of an abbreviation
constexpr size_t kAbbrevFieldSize = 4; // bytes of the abbreviation field

// constell.bin as read last (see ConstellationBoundaryTable).
ProgramFileWatch g_boundaryWatch(kConstellationFileName);
std::vector<ConstellationBoundaryRecord> g_boundaryTable;

}  // namespace

int ConstellationIndex(const char* abbrev3)
{
    if (abbrev3 == nullptr)
        return -1;
    for (int i = 0; i < kConstellationCount; ++i) {
        if (BytesEqual(kConstellationAbbrevs[i], abbrev3, kAbbrevLength) != 0)
            return i;
    }
    return -1;
}

ConstellationBoundaryRecord MakeConstellationBoundaryRecord(float raLowHours, float raHighHours,
                                                            float decLowDeg, const char* abbrev)
{
    ConstellationBoundaryRecord r;
    r.raLowHours = raLowHours;
    r.raHighHours = raHighHours;
    r.decLowDeg = decLowDeg;
    for (int32_t i = 0; abbrev != nullptr && i < kAbbrevLength && abbrev[i] != '\0'; ++i)
        r.abbrev[i] = abbrev[i];
    return r;
}

ConstellationFileStatus WriteConstellationBoundaryFile(
    const std::string& path, const std::vector<ConstellationBoundaryRecord>& records)
{
    ByteWriter out;
    float previousDec = INFINITY;
    for (const ConstellationBoundaryRecord& r : records) {
        if (!std::isfinite(r.raLowHours) || !std::isfinite(r.raHighHours) ||
            !std::isfinite(r.decLowDeg) || r.decLowDeg > previousDec)
            return kConstellBadRecord;
        previousDec = r.decLowDeg;
        out.F32(r.raLowHours);
        out.F32(r.raHighHours);
        out.F32(r.decLowDeg);
        // Three letters then a NUL, whatever follows them in memory.
        char field[kAbbrevFieldSize] = {};
        for (int32_t i = 0; i < kAbbrevLength && r.abbrev[i] != '\0'; ++i)
            field[i] = r.abbrev[i];
        out.Bytes(field, kAbbrevFieldSize);
    }
    const bool written = WriteFileAtomically(path, out.bytes()) == kWriteOk;
    g_boundaryWatch.Forget();
    return written ? kConstellOk : kConstellWriteError;
}

ConstellationBoundaryReader::~ConstellationBoundaryReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

ConstellationFileStatus ConstellationBoundaryReader::Open(const std::string& path)
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    file_ = OpenFileForReading(path);
    return file_ != nullptr ? kConstellOk : kConstellCannotOpen;
}

ConstellationFileStatus ConstellationBoundaryReader::Next(ConstellationBoundaryRecord* record)
{
    if (file_ == nullptr)
        return kConstellReadError;
    // A clean end lies exactly between two records.
    const int c = std::fgetc(file_);
    if (c == EOF)
        return std::ferror(file_) != 0 ? kConstellReadError : kConstellEndOfFile;
    if (std::ungetc(c, file_) == EOF)
        return kConstellReadError;
    ConstellationBoundaryRecord r;
    if (!ReadF32(file_, &r.raLowHours) || !ReadF32(file_, &r.raHighHours) ||
        !ReadF32(file_, &r.decLowDeg) || !ReadBytes(file_, r.abbrev, kAbbrevFieldSize))
        return kConstellReadError;
    r.abbrev[kAbbrevFieldSize - 1] = '\0';
    *record = r;
    return kConstellOk;
}

std::string FindConstellationBoundaryFile()
{
    return FindFileNoCase(".", kConstellationFileName);
}

const std::vector<ConstellationBoundaryRecord>& ConstellationBoundaryTable()
{
    if (!g_boundaryWatch.Changed())
        return g_boundaryTable;
    g_boundaryTable.clear();
    ConstellationBoundaryReader reader;
    if (reader.Open(g_boundaryWatch.path()) != kConstellOk)
        return g_boundaryTable;
    ConstellationBoundaryRecord record;
    while (reader.Next(&record) == kConstellOk)
        g_boundaryTable.push_back(record);
    return g_boundaryTable;
}
