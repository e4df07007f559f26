// Input packing and the program folder of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>

#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"

FuzzInput UnpackFuzzInput(const uint8_t* data, size_t size, int fileCount)
{
    FuzzInput in;
    in.files.resize(static_cast<size_t>(fileCount));
    if (size == 0)
        return in;
    in.selector = data[0];
    size_t at = 1;
    for (int f = 0; f < fileCount && at <= size; ++f) {
        size_t length = size - at;
        if (f + 1 < fileCount) {
            if (size - at < 4) {
                at = size;
                break;
            }
            length = GetU32(data + at);
            at += 4;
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
        if (f + 1 < files.size())
            out.U32(static_cast<uint32_t>(files[f].size()));
        out.Bytes(files[f].data(), files[f].size());
    }
    return out.bytes();
}

void PutFuzzFile(const std::string& name, const std::vector<uint8_t>& bytes, bool removeWhenEmpty)
{
    if (bytes.empty() && removeWhenEmpty) {
        std::remove(name.c_str());
        return;
    }
    (void)WriteFileAtomically(name, bytes);
}

void RemoveFuzzFiles(const std::vector<std::string>& names)
{
    for (const std::string& n : names)
        std::remove(n.c_str());
}

bool LayOutFuzzChart(float centreRa, int32_t centreDec, float fieldArcsec)
{
    render_test::ResetWithStyles(400, 300);
    return render_test::LayOut(centreRa, centreDec, fieldArcsec);
}
