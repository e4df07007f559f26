#include "platform/byte_io.h"

#include "platform/file_open.h"

#include <algorithm>
#include <cstdint>

namespace {
template <size_t N, typename Decode>
bool ReadField(std::FILE* f, Decode decode)
{
    uint8_t b[N];
    if (std::fread(b, 1, N, f) != N)
        return false;
    decode(b);
    return true;
}
template <size_t N, typename Encode>
bool WriteField(std::FILE* f, Encode encode)
{
    uint8_t b[N];
    encode(b);
    return std::fwrite(b, 1, N, f) == N;
}
}  // namespace

bool ReadI16(std::FILE* f, int16_t* v) { return ReadField<2>(f, [&](const uint8_t* b) { *v = GetI16(b); }); }
bool ReadI32(std::FILE* f, int32_t* v) { return ReadField<4>(f, [&](const uint8_t* b) { *v = GetI32(b); }); }
bool ReadU32(std::FILE* f, uint32_t* v) { return ReadField<4>(f, [&](const uint8_t* b) { *v = GetU32(b); }); }
bool ReadF32(std::FILE* f, float* v) { return ReadField<4>(f, [&](const uint8_t* b) { *v = GetF32(b); }); }
bool ReadF64(std::FILE* f, double* v) { return ReadField<8>(f, [&](const uint8_t* b) { *v = GetF64(b); }); }
bool ReadBytes(std::FILE* f, void* out, size_t n) { return std::fread(out, 1, n, f) == n; }

long OpenFileSize(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(f);
}

bool ReadFileBytesAt(const std::string& path, long offset, void* out, size_t n)
{
    if (path.empty() || offset < 0)
        return false;
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return false;
    const bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
    std::fclose(f);
    return ok;
}

bool WriteI16(std::FILE* f, int16_t v) { return WriteField<2>(f, [&](uint8_t* b) { PutI16(b, v); }); }
bool WriteI32(std::FILE* f, int32_t v) { return WriteField<4>(f, [&](uint8_t* b) { PutI32(b, v); }); }
bool WriteU32(std::FILE* f, uint32_t v) { return WriteField<4>(f, [&](uint8_t* b) { PutU32(b, v); }); }
bool WriteF32(std::FILE* f, float v) { return WriteField<4>(f, [&](uint8_t* b) { PutF32(b, v); }); }
bool WriteF64(std::FILE* f, double v) { return WriteField<8>(f, [&](uint8_t* b) { PutF64(b, v); }); }
bool WriteBytes(std::FILE* f, const void* data, size_t n) { return std::fwrite(data, 1, n, f) == n; }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    return ReadFileAtMost(path, SIZE_MAX, bytes, nullptr);
}

bool ReadFileAtMost(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes, bool* longer)
{
    bytes->clear();
    if (longer != nullptr)
        *longer = false;
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return false;
    uint8_t chunk[65536];
    size_t n;
    while (bytes->size() < maxBytes &&
           (n = std::fread(chunk, 1, std::min(sizeof chunk, maxBytes - bytes->size()), f)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + n);
    bool ok = std::ferror(f) == 0;
    if (ok && bytes->size() >= maxBytes && longer != nullptr) {
        // One byte more tells a file of exactly maxBytes from a longer one.
        uint8_t extra;
        *longer = std::fread(&extra, 1, 1, f) == 1;
        ok = std::ferror(f) == 0;
    }
    std::fclose(f);
    return ok;
}
