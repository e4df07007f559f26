// Little-endian field readers and writers.
//
// Every binary file of the program is a sequence of little-endian fields with
// no gaps. Records are never read or written as a whole struct: each field
// goes through these helpers, so the layout in memory does not matter.
//
// Two forms:
// - Put/Get on a byte buffer (the caller guarantees the room);
// - Read/Write on a stdio stream, each returning true only when the whole
//   field was transferred (the stream's error and end-of-file indicators are
//   the caller's to inspect after a false).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// --- buffer encoding ---
inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutU64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutI16(uint8_t* p, int16_t v) { PutU16(p, static_cast<uint16_t>(v)); }
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline void PutF32(uint8_t* p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(p, bits);
}
inline void PutF64(uint8_t* p, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutU64(p, bits);
}

inline uint8_t GetU8(const uint8_t* p) { return p[0]; }
inline uint16_t GetU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetU32(const uint8_t* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
inline uint64_t GetU64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(GetU16(p)); }
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }
inline float GetF32(const uint8_t* p)
{
    const uint32_t bits = GetU32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
inline double GetF64(const uint8_t* p)
{
    const uint64_t bits = GetU64(p);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// Appends fields to a growing byte buffer.
class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) { Put(2, [&](uint8_t* p) { PutU16(p, v); }); }
    void I16(int16_t v) { Put(2, [&](uint8_t* p) { PutI16(p, v); }); }
    void U32(uint32_t v) { Put(4, [&](uint8_t* p) { PutU32(p, v); }); }
    void I32(int32_t v) { Put(4, [&](uint8_t* p) { PutI32(p, v); }); }
    void F32(float v) { Put(4, [&](uint8_t* p) { PutF32(p, v); }); }
    void F64(double v) { Put(8, [&](uint8_t* p) { PutF64(p, v); }); }
    void Bytes(const void* data, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    // Writes exactly n bytes of text: the string, then NULs.
    void FixedText(const char* text, size_t n)
    {
        const size_t len = text ? strnlen(text, n) : 0;
        Bytes(text, len);
        bytes_.insert(bytes_.end(), n - len, 0);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    template <typename F>
    void Put(size_t n, F put)
    {
        const size_t at = bytes_.size();
        bytes_.resize(at + n);
        put(bytes_.data() + at);
    }
    std::vector<uint8_t> bytes_;
};

// Reads fields from a byte range with bounds checks. A read past the end
// fails, leaves the output untouched and makes ok() false from then on.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

    bool U8(uint8_t* v) { return Get(1, [&](const uint8_t* p) { *v = GetU8(p); }); }
    bool U16(uint16_t* v) { return Get(2, [&](const uint8_t* p) { *v = GetU16(p); }); }
    bool I16(int16_t* v) { return Get(2, [&](const uint8_t* p) { *v = GetI16(p); }); }
    bool U32(uint32_t* v) { return Get(4, [&](const uint8_t* p) { *v = GetU32(p); }); }
    bool I32(int32_t* v) { return Get(4, [&](const uint8_t* p) { *v = GetI32(p); }); }
    bool F32(float* v) { return Get(4, [&](const uint8_t* p) { *v = GetF32(p); }); }
    bool F64(double* v) { return Get(8, [&](const uint8_t* p) { *v = GetF64(p); }); }
    bool Bytes(void* out, size_t n)
    {
        return Get(n, [&](const uint8_t* p) { std::memcpy(out, p, n); });
    }
    // Reads an n-byte text field into out (room for n + 1) and terminates it.
    bool FixedText(char* out, size_t n)
    {
        return Get(n, [&](const uint8_t* p) {
            std::memcpy(out, p, n);
            out[n] = '\0';
        });
    }
    bool Skip(size_t n)
    {
        return Get(n, [](const uint8_t*) {});
    }
    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }

private:
    template <typename F>
    bool Get(size_t n, F get)
    {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return false;
        }
        get(data_ + pos_);
        pos_ += n;
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// --- stream fields: true when the whole field was transferred ---
bool ReadI16(std::FILE* f, int16_t* v);
bool ReadI32(std::FILE* f, int32_t* v);
bool ReadU32(std::FILE* f, uint32_t* v);
bool ReadF32(std::FILE* f, float* v);
bool ReadF64(std::FILE* f, double* v);
bool ReadBytes(std::FILE* f, void* out, size_t n);
bool WriteI16(std::FILE* f, int16_t v);
bool WriteI32(std::FILE* f, int32_t v);
bool WriteU32(std::FILE* f, uint32_t v);
bool WriteF32(std::FILE* f, float v);
bool WriteF64(std::FILE* f, double v);
bool WriteBytes(std::FILE* f, const void* data, size_t n);

// Reads n bytes at offset of the file at path into out. False when the path
// is empty, the offset negative, or the file cannot be opened, sought or read
// that far.
[[nodiscard]] bool ReadFileBytesAt(const std::string& path, long offset, void* out, size_t n);

// The size of an open file, leaving its position at the end; -1 when it
// cannot be sought.
[[nodiscard]] long OpenFileSize(std::FILE* f);

// Reads a whole file into bytes. False when it cannot be opened or read, or
// is not a regular file (platform/file_open.h).
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);

// Reads at most maxBytes of the file at path into bytes, so a file that has
// grown far past what its format can hold costs no more than a sound one.
// *longer (when given) is set when the file holds more than maxBytes.
// False as ReadWholeFile.
[[nodiscard]] bool ReadFileAtMost(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes,
                                  bool* longer);
