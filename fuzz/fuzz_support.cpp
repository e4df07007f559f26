// Input packing and the program folder of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/damaged_file.h"
#include "solarsys/planet_series_file.h"

namespace {

// The copies a damaged file of an earlier input was kept as (NAME.bad,
// NAME.bad2, ...): numbered from the first free name, so they end at the
// first one missing. Left there, each input would add one more.
void RemoveKeptCopies(const std::string& name)
{
    // With an error_code, remove reports failure by returning false instead of throwing, so a copy
    // that can't be deleted ends the loop just as a missing one does.
    std::error_code ec;
    for (int n = 1; n <= kMaxKeptCopies; ++n)
        if (!std::filesystem::remove(name + ".bad" + (n == 1 ? std::string() : std::to_string(n)), ec))
            break;
}

}  // namespace

// With fileCount 2, the bytes 07 02 00 00 00 AA BB CC give selector 7, files[0] = AA BB and
// files[1] = CC.
FuzzInput UnpackFuzzInput(const uint8_t* data, size_t size, int fileCount)
{
    FuzzInput in;
    // Sized before the early return, so callers may index every file even when the input is empty.
    in.files.resize(static_cast<size_t>(fileCount));
    if (size == 0)
        return in;
    in.selector = data[0];
    size_t at = 1;
    for (int f = 0; f < fileCount && at <= size; ++f) {
        size_t length = size - at;
        if (f + 1 < fileCount) {
            // Too short to hold a length: the stray bytes are dropped, and this file and those
            // after it stay empty.
            if (size - at < 4) {
                at = size;
                break;
            }
            length = GetU32(data + at);
            at += 4;
            // Compared with what is left, not as at + length > size, so a huge length can't wrap
            // the sum; at never passes size.
            if (length > size - at)
                length = size - at;
        }
        in.files[static_cast<size_t>(f)].assign(data + at, data + at + length);
        at += length;
    }
    return in;
}

std::vector<uint8_t> PackFuzzInput(uint8_t selector, const std::vector<std::vector<uint8_t>>& files)
{
    ByteWriter out;
    out.U8(selector);
    for (size_t f = 0; f < files.size(); ++f) {
        // The last file gets no length, so unpacking needs the same file count to split the bytes
        // alike.
        if (f + 1 < files.size())
            out.U32(static_cast<uint32_t>(files[f].size()));
        out.Bytes(files[f].data(), files[f].size());
    }
    return out.bytes();
}

void PutFuzzFile(const std::string& name, const std::vector<uint8_t>& bytes, bool removeWhenEmpty)
{
    RemoveKeptCopies(name);
    // Without the flag, empty bytes still go to the writer, so a reader can be given an empty file
    // as well as a missing one.
    if (bytes.empty() && removeWhenEmpty) {
        std::remove(name.c_str());
        return;
    }
    (void)WriteFileAtomically(name, bytes);
}

void RemoveFuzzFiles(const std::vector<std::string>& names)
{
    for (const std::string& n : names) {
        std::remove(n.c_str());
        // Done even if the file itself is gone, since its copies can outlast it.
        RemoveKeptCopies(n);
    }
}

bool LayOutFuzzChart(float centreRa, int32_t centreDec, float fieldArcsec)
{
    // The reset comes first, so a target sets its own globals after this call.
    render_test::ResetWithStyles(400, 300);
    return render_test::LayOut(centreRa, centreDec, fieldArcsec);
}

void PutSmallPlanetSeries()
{
    std::error_code ec;
    // One file alone is not enough: both are then written again as a pair.
    if (std::filesystem::exists(kPlanetIndexFileName, ec) && std::filesystem::exists(kPlanetTermFileName, ec))
        return;
    std::vector<PlanetSeriesBody> bodies(kPlanetSeriesRecords);
    for (size_t r = 0; r < bodies.size(); ++r) {
        // A term with zero phase and frequency is a constant, so records differ: record 2 gets
        // 1.95 here and 3.0 in series 12. Series not set stay empty.
        bodies[r].series[0] = {Vsop87Term{1.75 + 0.1 * static_cast<double>(r), 0.0, 0.0},
                               Vsop87Term{0.03, 4.67, 6283.07}};
        bodies[r].series[6] = {Vsop87Term{0.0000028, 3.2, 84334.66}};
        bodies[r].series[12] = {Vsop87Term{1.0 + static_cast<double>(r), 0.0, 0.0},
                                Vsop87Term{0.0167, 3.1, 6283.07}};
    }
    (void)WritePlanetSeriesFiles(kPlanetIndexFileName, kPlanetTermFileName, bodies);
}
