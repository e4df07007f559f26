// The filtered subset of an asteroid element file.
#include "solarsys/asteroid_subset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/solar_messages.h"

namespace {

// Copies the records of an element file that pass a filter into a new file of the same layout. The
// input is identified first, because its layout, record length and line end drive the parsing and
// the copying. Each scanned line is parsed only to be tested, and its original bytes are what get
// written. The output takes its final name at the commit, reached only when the scan was neither
// cancelled nor stopped by a write error.
constexpr int kCritical = 3;   // codes[] index of code 4
constexpr int kProgram = 5;    // code 6
constexpr int kSurvey = 2;     // code 3

// The format must hold exactly one %s, which takes the path; text beyond 599 bytes is cut off.
void Show(const char* format, const std::string& path)
{
    char text[600];
    std::snprintf(text, sizeof text, format, PathToCp1252Text(path).c_str());
    NoteSolarMessage(text);
    ShowPendingSolarMessage();
}

// Bit (value - first) of bits; a value outside the bits' range matches nothing.
bool ValueBit(int16_t value, int first, uint8_t bits)
{
    // With first 5, value 7 gives bit 2, so mask 0x04 matches; value 4 gives -1 and is refused
    // before the shift.
    const int bit = value - first;
    return bit >= 0 && bit < 8 && (bits & (1u << bit)) != 0;
}

// Both ends count as inside, and a NaN value fails.
bool InRange(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

bool AsteroidSubsetRecordPasses(const AsteroidElements& e, const AsteroidSubsetFilter& f)
{
    if (f.useCodes) {
        // These codes are bit sets themselves: 16 matches mask 0x10. A negative code would have
        // its high bits set and match by accident, so it is refused.
        const auto shares = [](int16_t code, uint8_t bits) { return code > 0 && (code & bits) != 0; };
        return shares(e.codes[0], f.planetCrosserBits) || shares(e.codes[kSurvey], f.surveyBits) ||
               ValueBit(e.codes[kCritical], 1, f.criticalBits) || ValueBit(e.codes[kProgram], 5, f.programBits);
    }
    // A range not in use passes everything; those in use must all hold.
    return (!f.useA || InRange(e.a, f.aMin, f.aMax)) && (!f.useE || InRange(e.e, f.eMin, f.eMax)) &&
           (!f.useI || InRange(e.i, f.iMin, f.iMax));
}

int32_t WriteAsteroidElementSubset(const std::string& input, const std::string& output, const AsteroidSubsetFilter& f)
{
    int32_t layout = 0;
    int32_t count = 0;
    uint32_t length = 0;
    char lineEnd[4] = {};
    const AsteroidFileStatus status = IdentifyAsteroidElementFile(input.c_str(), &layout, &count, &length, lineEnd);
    if (status != kAsteroidFileOk) {
        NoteSolarMessage(AsteroidFileMessage(status, input.c_str()).c_str());
        ShowPendingSolarMessage();
        return -1;
    }
    std::error_code ec;
    // With ec given, an output that does not exist yet yields false instead of throwing, so the
    // run goes on.
    if (std::filesystem::equivalent(input, output, ec)) {
        Show("The subset cannot be written over its input file %s.", output);
        return -1;
    }
    std::FILE* in = OpenFileForReading(input);
    if (in == nullptr) {
        Show("Error opening file %s.", input);
        return -1;
    }
    AtomicFileWriter writer(output);
    std::FILE* out = writer.Open();
    if (out == nullptr) {
        std::fclose(in);
        Show("Error opening file %s", output);
        return -1;
    }
    if (g_asteroidRunHooks.progressOpen)
        g_asteroidRunHooks.progressOpen("Filtering Asteroid File");
    const size_t endLength = strnlen(lineEnd, sizeof lineEnd);
    int32_t written = 0;
    bool cancelled = false;
    bool failed = false;
    // Every record of the file, whatever the selection.
    (void)ScanAsteroidElementRecords(
        in, length, std::numeric_limits<int32_t>::max(), count,
        [&](std::string_view line, int32_t) {
            AsteroidElements e;
            // A line that does not parse is skipped and the scan continues.
            if (ParseAsteroidElementLine(line, layout, &e) == 0 || !AsteroidSubsetRecordPasses(e, f))
                return true;
            if (std::fwrite(line.data(), 1, length - endLength, out) != length - endLength ||
                std::fwrite(lineEnd, 1, endLength, out) != endLength) {
                failed = true;
                return false;
            }
            ++written;
            return true;
        },
        &cancelled);
    std::fclose(in);
    // Commit comes last, since buffered data can still fail to reach the disk after every fwrite
    // succeeded.
    if (!cancelled && !failed && writer.Commit() != kWriteOk)
        failed = true;
    if (g_asteroidRunHooks.progressClose)
        g_asteroidRunHooks.progressClose();
    if (failed) {
        Show("Error writing file %s", output);
        return -1;
    }
    // Zero is a success: nothing matched and the output is empty.
    return cancelled ? -1 : written;
}
