// The asteroid positions file: record codec, the block reader and the run.
#include "solarsys/asteroid_positions_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <string_view>
#include <thread>

#include <sched.h>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/astro_time.h"
#include "settings/stored_settings.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/minor_body.h"
#include "solarsys/solar_messages.h"
#include "solarsys/vsop87.h"

AsteroidPositionRecord g_asteroidPos;
AsteroidRunHooksRecord g_asteroidRunHooks;
int32_t g_asteroidRunThreads = 0;

namespace {

constexpr int32_t kElementBlock = 1000;   // element records read at a time
constexpr int32_t kProgressSteps = 50;
constexpr int kReferenceBytes = 8;

// Element records are parsed into a batch and their places computed together:
// the orbit code then runs over a block of independent records, which keeps
// the processor busy while each record's long chain of dependent steps
// waits for its results.
constexpr int32_t kPlaceBatch = 64;

// One batch of the run: the records in order, and the elements of those that
// parsed. A record that is refused, or cannot be computed, or has no Sun
// vector keeps its placeholder (its name and number if read, ra -1,
// magnitude unknown).
struct PositionBatch {
    int32_t layout = 0;
    const MinorBodyDate* date = nullptr;   // null without a Sun vector
    int32_t count = 0;
    int32_t parsed = 0;
    AsteroidPositionRecord records[kPlaceBatch];
    AsteroidElements elements[kPlaceBatch];
    int32_t recordOf[kPlaceBatch] = {};     // the record of each parsed element set
    MinorBodyPlace places[kPlaceBatch];
};

void AddRecord(PositionBatch* b, std::string_view line)
{
    AsteroidPositionRecord& r = b->records[b->count];
    r = AsteroidPositionRecord{};
    AsteroidElements& e = b->elements[b->parsed];
    const int parsed = ParseAsteroidElementLine(line, b->layout, &e);
    std::memcpy(r.name, e.name, 18);
    for (int k = 17; k >= 0 && (r.name[k] == ' ' || r.name[k] == '\0'); --k)
        r.name[k] = '\0';
    r.number = e.number;
    std::memcpy(r.codes, e.codes, sizeof r.codes);
    r.bv = e.bv;
    r.diameter = e.diameter;
    if (parsed != 0 && b->date != nullptr)
        b->recordOf[b->parsed++] = b->count;
    ++b->count;
}

bool BatchFull(const PositionBatch& b)
{
    return b.count == kPlaceBatch;
}

// Computes the batch's places and encodes its records into out (count
// records), then empties the batch; last receives the last record.
void FinishBatch(PositionBatch* b, uint8_t* out, AsteroidPositionRecord* last)
{
    if (b->parsed > 0)
        ComputeAsteroidPlaces(*b->date, b->parsed, b->elements, b->places);
    for (int32_t k = 0; k < b->parsed; ++k) {
        const MinorBodyPlace& place = b->places[k];
        if (place.ok == 0)
            continue;
        AsteroidPositionRecord& r = b->records[b->recordOf[k]];
        r.earthDistance = place.earthDistance;
        r.illuminatedPercent = place.illuminatedPercent;
        r.elongation = place.elongation;
        r.magnitude = place.magnitude;
        r.ra = place.ra;
        r.dec = place.dec;
        r.sunDistance = static_cast<float>(place.r);
    }
    for (int32_t k = 0; k < b->count; ++k)
        EncodeAsteroidPosition(b->records[k], out + static_cast<size_t>(k) * kAsteroidPositionBytes);
    if (b->count > 0 && last != nullptr)
        *last = b->records[b->count - 1];
    b->count = 0;
    b->parsed = 0;
}

// Records per part below which a chunk is not split between threads: a
// thread is worth starting only for a few milliseconds of work.
constexpr int32_t kMinRecordsPerThread = 2048;
constexpr int32_t kMaxRunThreads = 16;
// Element records gathered from the file before they are computed.
constexpr int32_t kChunkRecords = 16384;

// Computes count records of length bytes each from lines into out (count
// encoded records), in order; last receives the last record.
void ComputeRecordRange(const char* lines, uint32_t length, int32_t count, int32_t layout,
                        const MinorBodyDate* date, uint8_t* out, AsteroidPositionRecord* last)
{
    auto batch = std::make_unique<PositionBatch>();
    batch->layout = layout;
    batch->date = date;
    int32_t first = 0;   // the batch's first record
    for (int32_t n = 0; n < count; ++n) {
        AddRecord(batch.get(), std::string_view(lines + static_cast<size_t>(n) * length, length));
        if (BatchFull(*batch)) {
            FinishBatch(batch.get(), out + static_cast<size_t>(first) * kAsteroidPositionBytes, last);
            first = n + 1;
        }
    }
    FinishBatch(batch.get(), out + static_cast<size_t>(first) * kAsteroidPositionBytes, last);
}

// The threads a run may use: g_asteroidRunThreads, else one per processor
// the program is allowed to run on.
int32_t RunThreadCount()
{
    if (g_asteroidRunThreads > 0)
        return std::min(g_asteroidRunThreads, kMaxRunThreads);
    cpu_set_t set;
    CPU_ZERO(&set);
    const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(allowed, 1, static_cast<int>(kMaxRunThreads));
}

// ComputeRecordRange over contiguous parts of the records, one per thread,
// the first on the calling thread. Each record is computed alone from its own
// line, so the bytes do not depend on how the records are divided.
void ComputeRecords(const char* lines, uint32_t length, int32_t count, int32_t layout, const MinorBodyDate* date,
                    uint8_t* out, AsteroidPositionRecord* last)
{
    const int32_t parts = std::clamp(count / kMinRecordsPerThread, 1, RunThreadCount());
    if (parts == 1) {
        ComputeRecordRange(lines, length, count, layout, date, out, last);
        return;
    }
    std::vector<std::thread> workers;
    std::vector<AsteroidPositionRecord> lasts(static_cast<size_t>(parts));
    const auto range = [&](int32_t part) {
        const int32_t from = static_cast<int32_t>(static_cast<int64_t>(count) * part / parts);
        const int32_t to = static_cast<int32_t>(static_cast<int64_t>(count) * (part + 1) / parts);
        ComputeRecordRange(lines + static_cast<size_t>(from) * length, length, to - from, layout, date,
                           out + static_cast<size_t>(from) * kAsteroidPositionBytes, &lasts[static_cast<size_t>(part)]);
    };
    for (int32_t part = 1; part < parts; ++part) {
        // A thread the system refuses to start leaves its part to this one.
        try {
            workers.emplace_back(range, part);
        } catch (const std::system_error&) {
            range(part);
        }
    }
    range(0);
    for (std::thread& t : workers)
        t.join();
    if (last != nullptr)
        *last = lasts.back();
}

// The date of a run at jd; false when the Sun's vector cannot be computed
// (no planetary series): the records then keep their placeholders.
bool PrepareRunDate(double jd, MinorBodyDate* date)
{
    double X = 0, Y = 0, Z = 0;
    const bool sun = ComputeSunVectorJ2000(jd, &X, &Y, &Z) != 0;
    PrepareMinorBodyDate(jd, X, Y, Z, date);
    return sun;
}

}  // namespace

void EncodeAsteroidPosition(const AsteroidPositionRecord& r, uint8_t out[kAsteroidPositionBytes])
{
    std::memset(out, 0, kAsteroidPositionBytes);
    std::memcpy(out, r.name, 18);
    PutI32(out + 19, r.number);
    PutF32(out + 23, r.ra);
    PutI32(out + 27, r.dec);
    PutF32(out + 31, r.magnitude);
    out[35] = r.illuminatedPercent;
    PutF32(out + 36, r.earthDistance);
    PutF32(out + 40, r.sunDistance);
    PutI16(out + 44, r.elongation);
    for (int k = 0; k < 6; ++k)
        PutI16(out + 46 + 2 * k, r.codes[k]);
    PutF32(out + 58, r.bv);
    PutF32(out + 62, r.diameter);
}

AsteroidPositionRecord DecodeAsteroidPosition(const uint8_t in[kAsteroidPositionBytes])
{
    AsteroidPositionRecord r;
    std::memcpy(r.name, in, 18);
    r.name[18] = '\0';
    r.number = GetI32(in + 19);
    r.ra = GetF32(in + 23);
    r.dec = GetI32(in + 27);
    r.magnitude = GetF32(in + 31);
    r.illuminatedPercent = in[35];
    r.earthDistance = GetF32(in + 36);
    r.sunDistance = GetF32(in + 40);
    r.elongation = GetI16(in + 44);
    for (int k = 0; k < 6; ++k)
        r.codes[k] = GetI16(in + 46 + 2 * k);
    r.bv = GetF32(in + 58);
    r.diameter = GetF32(in + 62);
    return r;
}

std::string AsteroidPositionsPath(const char* elementPath)
{
    const std::string found = FindFileNoCase(".", elementPath);
    return (found.empty() ? std::string(elementPath) : found) + "pos";
}

PositionsOpenStatus OpenAsteroidPositions(const std::string& path, AsteroidPositionsReader* reader,
                                          PositionsOpenMode mode)
{
    *reader = AsteroidPositionsReader{};
    // Only a regular file is opened, for update too: a pipe in its place
    // would wait for a writer for ever.
    std::FILE* f = mode != kPositionsUpdate ? OpenFileForReading(path) : OpenFileForUpdate(path);
    if (f == nullptr)
        return kPositionsMissing;
    const long size = OpenFileSize(f);
    if (size < 0) {
        std::fclose(f);
        return kPositionsMissing;
    }
    uint8_t tail[kReferenceBytes];
    if (size < kReferenceBytes || std::fseek(f, size - kReferenceBytes, SEEK_SET) != 0 ||
        std::fread(tail, 1, kReferenceBytes, f) != kReferenceBytes) {
        std::fclose(f);
        return kPositionsNoReference;
    }
    reader->file = f;
    reader->referenceJd = GetF64(tail);
    reader->count = static_cast<int32_t>((size - kReferenceBytes) / kAsteroidPositionBytes);
    return kPositionsOpen;
}

int32_t ReadAsteroidPositionBlock(AsteroidPositionsReader* reader, int32_t first, int32_t max,
                                  std::vector<AsteroidPositionRecord>* out)
{
    out->clear();
    if (reader->file == nullptr || first < 0 || first >= reader->count || max <= 0)
        return 0;
    const int32_t n = std::min(max, reader->count - first);
    std::vector<uint8_t> bytes(static_cast<size_t>(n) * kAsteroidPositionBytes);
    if (std::fseek(reader->file, static_cast<long>(first) * kAsteroidPositionBytes, SEEK_SET) != 0)
        return 0;
    const size_t got = std::fread(bytes.data(), kAsteroidPositionBytes, static_cast<size_t>(n), reader->file);
    out->reserve(got);
    for (size_t k = 0; k < got; ++k)
        out->push_back(DecodeAsteroidPosition(bytes.data() + k * kAsteroidPositionBytes));
    return static_cast<int32_t>(got);
}

void CloseAsteroidPositions(AsteroidPositionsReader* reader)
{
    if (reader->file != nullptr)
        std::fclose(reader->file);
    *reader = AsteroidPositionsReader{};
}

void ComputeAsteroidPositionBytes(const char* elements, size_t size, uint32_t recordLength, int32_t layout,
                                  int32_t count, double jd, std::vector<uint8_t>* bytes)
{
    MinorBodyDate date;
    const bool sun = PrepareRunDate(jd, &date);
    bytes->assign(static_cast<size_t>(count) * kAsteroidPositionBytes + kReferenceBytes, 0);
    const size_t whole = recordLength > 0 ? size / recordLength : 0;
    const int32_t n = static_cast<int32_t>(std::min(whole, static_cast<size_t>(std::max(count, 0))));
    if (n > 0)
        ComputeRecords(elements, recordLength, n, layout, sun ? &date : nullptr, bytes->data(), nullptr);
    PutF64(bytes->data() + static_cast<size_t>(count) * kAsteroidPositionBytes, jd);
}

int32_t ScanAsteroidElementRecords(std::FILE* in, uint32_t length, int32_t limit, int32_t total,
                                   const std::function<bool(std::string_view line, int32_t index)>& visit,
                                   bool* cancelled)
{
    *cancelled = false;
    if (length == 0)
        return 0;
    const int32_t step = std::max(1, total / kProgressSteps);
    std::vector<char> block(static_cast<size_t>(kElementBlock) * length);
    int32_t n = 0;
    while (n < limit) {
        const size_t got = std::fread(block.data(), length, kElementBlock, in);
        for (size_t k = 0; k < got && n < limit; ++k, ++n) {
            if (n % step == 0) {
                char text[32];
                std::snprintf(text, sizeof text, " %2ld%% completed", static_cast<long>(n) * 2 / step);
                if (g_asteroidRunHooks.progressSet)
                    g_asteroidRunHooks.progressSet(
                        text, total > 0 ? static_cast<float>(n) / static_cast<float>(total) : 0.0f);
                if (g_asteroidRunHooks.cancelRequested && g_asteroidRunHooks.cancelRequested()) {
                    *cancelled = true;
                    return n;
                }
            }
            if (!visit(std::string_view(block.data() + k * length, length), n))
                return n;
        }
        if (got < static_cast<size_t>(kElementBlock))
            break;
    }
    return n;
}

AsteroidRunStatus ComputeAsteroidPositionsFile(int32_t index, double jd)
{
    if (index != -1)
        return kRunDone;
    if (g_asteroidFileLayout < 1 || g_asteroidFileLayout > 3 || g_asteroidRecordLength == 0) {
        NoteSolarMessage("Asteroid file is not valid.");
        ShowPendingSolarMessage();
        return kRunNoElementFile;
    }
    const int32_t count = AsteroidSelectionCount();
    if (jd < 0.0)
        jd = CurrentJulianDate();
    MinorBodyDate date;
    const bool sun = PrepareRunDate(jd, &date);

    const std::string elementPath = SelectedAsteroidElementPath();
    std::FILE* in = OpenFileForReading(elementPath);
    char text[600];
    if (in == nullptr) {
        std::snprintf(text, sizeof text, "Error opening file %s.", PathToCp1252Text(elementPath).c_str());
        NoteSolarMessage(text);
        ShowPendingSolarMessage();
        return kRunCannotOpen;
    }
    const std::string outPath = elementPath + "pos";
    AtomicFileWriter writer(outPath);
    std::FILE* out = writer.Open();
    if (g_asteroidRunHooks.progressOpen)
        g_asteroidRunHooks.progressOpen("Computing Asteroid Positions");

    AsteroidRunStatus status = out != nullptr ? kRunDone : kRunWriteFailed;
    uint8_t record[kAsteroidPositionBytes];
    int32_t n = 0;
    if (status == kRunDone) {
        // Records are gathered a chunk at a time and computed together.
        const uint32_t length = g_asteroidRecordLength;
        const int32_t chunk = std::clamp(count, 1, kChunkRecords);
        std::vector<char> lines(static_cast<size_t>(chunk) * length);
        std::vector<uint8_t> encoded(static_cast<size_t>(chunk) * kAsteroidPositionBytes);
        int32_t pending = 0;
        // Computes the pending records and, while the run is good, appends them.
        const auto flush = [&] {
            if (pending == 0)
                return status == kRunDone;
            ComputeRecords(lines.data(), length, pending, g_asteroidFileLayout, sun ? &date : nullptr,
                           encoded.data(), &g_asteroidPos);
            const size_t bytes = static_cast<size_t>(pending) * kAsteroidPositionBytes;
            pending = 0;
            if (status == kRunDone && std::fwrite(encoded.data(), 1, bytes, out) != bytes)
                status = kRunWriteFailed;
            return status == kRunDone;
        };
        bool cancelled = false;
        n = ScanAsteroidElementRecords(
            in, length, count, count,
            [&](std::string_view line, int32_t) {
                std::memcpy(lines.data() + static_cast<size_t>(pending) * length, line.data(), length);
                return ++pending < chunk || flush();
            },
            &cancelled);
        if (cancelled)
            status = kRunCancelled;
        else
            (void)flush();   // the last records
    }
    std::fclose(in);
    if (status == kRunDone) {
        // Records the element file no longer holds still get their placeholders.
        const AsteroidPositionRecord empty;
        EncodeAsteroidPosition(empty, record);
        for (; n < count && status == kRunDone; ++n)
            if (std::fwrite(record, 1, sizeof record, out) != sizeof record)
                status = kRunWriteFailed;
        uint8_t reference[kReferenceBytes];
        PutF64(reference, jd);
        if (status == kRunDone && std::fwrite(reference, 1, sizeof reference, out) != sizeof reference)
            status = kRunWriteFailed;
        if (status == kRunDone && writer.Commit() != kWriteOk)
            status = kRunWriteFailed;
    }
    if (g_asteroidRunHooks.progressClose)
        g_asteroidRunHooks.progressClose();
    if (status == kRunWriteFailed) {
        std::snprintf(text, sizeof text, out == nullptr ? "Error creating file %s" : "Error writing file %s",
                      outPath.c_str());
        NoteSolarMessage(text);
    }
    if (!sun && status == kRunDone)
        NoteSolarMessage("Asteroid positions could not be computed: the planetary series is missing.");
    ShowPendingSolarMessage();
    return status;
}
