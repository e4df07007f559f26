// The two directions of a fixed-layout settings file, behind one interface,
// so that each file's field list is written once and serves its reader and
// its writer alike (they cannot drift apart).
//
// FieldWriter appends every field to a byte buffer. FieldReader takes fields
// from a byte buffer; at the first field that does not fit in what is left it
// stops: that field and every later one keep their values in memory, and
// ok() turns false. Text fields are stored as their raw n bytes (the bytes
// behind a NUL are kept, so a file read and written again is unchanged) and
// are always terminated in memory at index n, which needs a buffer of n + 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_io.h"
#include "settings/stored_paths.h"

class FieldWriter {
public:
    static constexpr bool kReading = false;
    void U8(uint8_t& v) { w_.U8(v); }
    void I16(int16_t& v) { w_.I16(v); }
    void I32(int32_t& v) { w_.I32(v); }
    void U32(uint32_t& v) { w_.U32(v); }
    void F32(float& v) { w_.F32(v); }
    void F64(double& v) { w_.F64(v); }
    void Text(char* s, size_t n) { w_.Bytes(s, n); }
    // A path field: stored as Windows-1252 text (stored_paths.h).
    void Path(char* s, size_t n)
    {
        const std::vector<char> bytes = StoredPathBytes(s, n);
        w_.Bytes(bytes.data(), n);
    }
    void Char(char& c) { w_.U8(static_cast<uint8_t>(c)); }
    // A reserved field of fixed value: written as given, dropped on reading.
    void FixedI32(int32_t v) { w_.I32(v); }
    void FixedU8(uint8_t v) { w_.U8(v); }
    void FixedI32Run(int32_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            w_.I32(v);
    }
    bool ok() const { return true; }
    size_t position() const { return w_.bytes().size(); }
    const std::vector<uint8_t>& bytes() const { return w_.bytes(); }

private:
    ByteWriter w_;
};

class FieldReader {
public:
    static constexpr bool kReading = true;
    FieldReader(const uint8_t* data, size_t size) : r_(data, size) {}
    void U8(uint8_t& v) { r_.U8(&v); }
    void I16(int16_t& v) { r_.I16(&v); }
    void I32(int32_t& v) { r_.I32(&v); }
    void U32(uint32_t& v) { r_.U32(&v); }
    void F32(float& v) { r_.F32(&v); }
    void F64(double& v) { r_.F64(&v); }
    void Text(char* s, size_t n) { r_.FixedText(s, n); }
    // A path field, read as stored; the file's reader converts it with
    // ConvertStoredPathInPlace (stored_paths.h) once every field is read.
    void Path(char* s, size_t n) { r_.FixedText(s, n); }
    void Char(char& c)
    {
        uint8_t b;
        if (r_.U8(&b))
            c = static_cast<char>(b);
    }
    void FixedI32(int32_t) { r_.Skip(4); }
    void FixedU8(uint8_t) { r_.Skip(1); }
    void FixedI32Run(int32_t, int count) { r_.Skip(4 * static_cast<size_t>(count)); }
    bool ok() const { return r_.ok(); }
    size_t position() const { return r_.position(); }

private:
    ByteReader r_;
};
