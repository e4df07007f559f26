#include "platform/byte_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <limits>

TEST(ByteIo, FieldsRoundTripLittleEndian)
{
    ByteWriter w;
    w.I16(-2);
    w.I32(500800);
    w.F32(1.5f);
    w.F64(-2451545.25);
    w.FixedText("UMi", 4);
    const std::vector<uint8_t> expected = {
        0xFE, 0xFF,              // -2
        0x40, 0xA4, 0x07, 0x00,  // 500800 = 0x0007A440
        0x00, 0x00, 0xC0, 0x3F,  // 1.5f
    };
    ASSERT_GE(w.bytes().size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), w.bytes().begin()));
    EXPECT_EQ(w.bytes().size(), 2u + 4 + 4 + 8 + 4);

    ByteReader r(w.bytes());
    int16_t a;
    int32_t b;
    float c;
    double d;
    char text[5];
    ASSERT_TRUE(r.I16(&a) && r.I32(&b) && r.F32(&c) && r.F64(&d) && r.FixedText(text, 4));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 500800);
    EXPECT_EQ(c, 1.5f);
    EXPECT_EQ(d, -2451545.25);
    EXPECT_STREQ(text, "UMi");
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteIo, ReadPastEndFailsAndStaysFailed)
{
    const std::vector<uint8_t> three = {1, 2, 3};
    ByteReader r(three);
    int32_t v = 77;
    EXPECT_FALSE(r.I32(&v));
    EXPECT_EQ(v, 77) << "a failed read must leave the output untouched";
    uint8_t b;
    EXPECT_FALSE(r.U8(&b)) << "once failed, the reader stays failed";
    EXPECT_FALSE(r.ok());
}

TEST(ByteIo, FixedTextTerminatesAndPads)
{
    ByteWriter w;
    w.FixedText("ABCDEFGH", 4);  // longer than the field: cut to the field
    w.FixedText("", 3);
    EXPECT_EQ(w.bytes(), (std::vector<uint8_t>{'A', 'B', 'C', 'D', 0, 0, 0}));
    ByteReader r(w.bytes());
    char field[5];
    ASSERT_TRUE(r.FixedText(field, 4));
    EXPECT_STREQ(field, "ABCD");
}

TEST(ByteIo, StreamFieldsRoundTripAndReportShortReads)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteI32(f, -324000) && WriteF64(f, std::numeric_limits<double>::infinity()) &&
                WriteI16(f, 7));
    std::rewind(f);
    int32_t i;
    double d;
    int16_t s;
    ASSERT_TRUE(ReadI32(f, &i) && ReadF64(f, &d) && ReadI16(f, &s));
    EXPECT_EQ(i, -324000);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(s, 7);
    EXPECT_FALSE(ReadI32(f, &i));
    EXPECT_TRUE(std::feof(f));
    std::fclose(f);
}

TEST(ByteIo, ReadFileBytesAtReadsOnlyWhatIsThere)
{
    const std::string path = "byte_io_read_at.bin";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const uint8_t bytes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        ASSERT_TRUE(WriteBytes(f, bytes, sizeof bytes));
        std::fclose(f);
    }
    struct Case {
        const char* name;
        std::string path;
        long offset;
        size_t n;
        bool ok;
    };
    const Case cases[] = {
        {"inside", path, 2, 4, true},
        {"up to the end", path, 4, 4, true},
        {"past the end", path, 6, 4, false},
        {"negative offset", path, -1, 2, false},
        {"empty path", "", 0, 2, false},
        {"missing file", "byte_io_no_such_file.bin", 0, 2, false},
    };
    for (const Case& k : cases) {
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(ReadFileBytesAt(k.path, k.offset, out, k.n), k.ok) << k.name;
        if (k.ok) {
            EXPECT_EQ(out[0], static_cast<uint8_t>(k.offset)) << k.name;
        }
    }
    std::remove(path.c_str());
}
