// Tests of the fixed-width text and byte helpers. Buffers are compared whole,
// NULs and untouched guard bytes included, so a write past the stated indices
// shows up as a wrong byte ('#' marks a byte that must stay as it was).
#include "chart/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testsupport/globals_reset.h"

namespace {

// The bytes of a string literal, embedded NULs included, without the final NUL.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// A writable copy of some bytes, to run a helper on.
std::vector<char> Buffer(const std::string& bytes)
{
    return std::vector<char>(bytes.begin(), bytes.end());
}

std::string AsBytes(const std::vector<char>& buf)
{
    return std::string(buf.begin(), buf.end());
}

class TextHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

struct EqualCase {
    std::string a;
    std::string b;
    int32_t n;
    int expected;
    const char* note;
};

TEST_F(TextHelpersTest, BytesEqualComparesExactlyNBytes)
{
    const EqualCase cases[] = {
        {"ABC", "ABD", 2, 1, "worked example: differ only past n"},
        {"ABC", "ABD", 3, 0, "worked example"},
        {"ABC", "XYZ", 0, 1, "empty range is equal"},
        {"ABC", "XYZ", -4, 1, "negative length is an empty range"},
        {Bytes("A\0X"), Bytes("A\0Y"), 2, 1, "a NUL does not stop the comparison..."},
        {Bytes("A\0X"), Bytes("A\0Y"), 3, 0, "...the byte after it still counts"},
        {"\xE9t\xE9", "\xE9t\xE9", 3, 1, "bytes of 128 and above"},
        {"\xE9", "\x69", 1, 0, "0xE9 and 0x69 differ only in the top bit"},
    };
    for (const EqualCase& c : cases) {
        EXPECT_EQ(BytesEqual(c.a.data(), c.b.data(), c.n), c.expected) << c.note;
        const auto* ua = reinterpret_cast<const unsigned char*>(c.a.data());
        const auto* ub = reinterpret_cast<const unsigned char*>(c.b.data());
        EXPECT_EQ(UBytesEqual(ua, ub, c.n), c.expected) << "unsigned: " << c.note;
    }
}

TEST_F(TextHelpersTest, BytesEqualAtComparesFromBothOffsets)
{
    const char a[] = "xxABC";
    const char b[] = "yABD";
    EXPECT_EQ(BytesEqualAt(a, 2, b, 1, 2), 1);   // "AB" and "AB"
    EXPECT_EQ(BytesEqualAt(a, 2, b, 1, 3), 0);   // "ABC" and "ABD"
    EXPECT_EQ(BytesEqualAt(a, 0, b, 0, 1), 0);   // 'x' and 'y'
    EXPECT_EQ(BytesEqualAt(a, 4, b, 0, 0), 1);   // empty range
}

struct CopyCase {
    std::string before;
    int32_t di;
    int32_t si;
    int32_t n;
    std::string after;
    const char* note;
};

TEST_F(TextHelpersTest, CopiesRunForwardWithinOneBuffer)
{
    // Source and destination inside one buffer, so every overlap can be tried.
    const CopyCase cases[] = {
        {"ABCDEF##", 4, 0, 2, "ABCDAB##", "disjoint ranges"},
        {"ABCDEF##", 0, 2, 4, "CDEFEF##", "destination before source: a true move"},
        {"ABCDEF##", 2, 0, 4, "ABABAB##", "destination inside source: first bytes repeat"},
        {"ABCDEF##", 1, 0, 5, "AAAAAA##", "one-byte offset fills with the first byte"},
        {"ABCDEF##", 3, 3, 3, "ABCDEF##", "copy onto itself"},
        {"ABCDEF##", 0, 3, 0, "ABCDEF##", "n = 0 writes nothing"},
        {"ABCDEF##", 0, 3, -2, "ABCDEF##", "negative n writes nothing"},
    };
    for (const CopyCase& c : cases) {
        std::vector<char> buf = Buffer(c.before);
        CopyBytesAt(buf.data(), c.di, buf.data(), c.si, c.n);
        EXPECT_EQ(AsBytes(buf), c.after) << "CopyBytesAt: " << c.note;

        buf = Buffer(c.before);
        CopyBytes(buf.data() + c.di, buf.data() + c.si, c.n);
        EXPECT_EQ(AsBytes(buf), c.after) << "CopyBytes: " << c.note;

        std::vector<unsigned char> ubuf(c.before.begin(), c.before.end());
        CopyUBytes(ubuf.data() + c.di, ubuf.data() + c.si, c.n);
        EXPECT_EQ(std::string(ubuf.begin(), ubuf.end()), c.after) << "CopyUBytes: " << c.note;
    }
}

TEST_F(TextHelpersTest, CopiesMoveEveryByteValue)
{
    // NULs and high bytes are copied like any other; the copy does not stop at a NUL.
    const std::string src = Bytes("\0\xE9\xFF" "A\0");
    std::vector<char> dst = Buffer("######");
    CopyBytes(dst.data(), src.data(), 5);
    EXPECT_EQ(AsBytes(dst), Bytes("\0\xE9\xFF" "A\0#"));

    std::vector<unsigned char> udst(6, '#');
    CopyUBytes(udst.data(), reinterpret_cast<const unsigned char*>(src.data()), 5);
    EXPECT_EQ(std::string(udst.begin(), udst.end()), Bytes("\0\xE9\xFF" "A\0#"));
}

struct TrimCase {
    std::string text;
    std::string expected;
    const char* note;
};

TEST_F(TextHelpersTest, TrimBlanksRemovesNonPrintingAtBothEnds)
{
    const TrimCase cases[] = {
        {"  M 31\t\n", "M 31", "worked example"},
        {"   ", "", "worked example: only blanks"},
        {"", "", "empty string"},
        {"M 31", "M 31", "nothing to trim; inner space kept"},
        {"\t\r\nNGC  224\r\n", "NGC  224", "control characters at both ends"},
        {"\xE9M31\xE9", "M31", "0xE9 does not print"},
        {"A\xE9" "B", "A\xE9" "B", "a non-printing byte inside stays"},
        {"\x7F" "A~", "A~", "DEL does not print, '~' does"},
    };
    for (const TrimCase& c : cases) {
        // Trailing guard bytes behind the NUL must stay as they were.
        std::vector<char> buf = Buffer(c.text + std::string(1, '\0') + "##");
        TrimBlanks(buf.data());
        EXPECT_STREQ(buf.data(), c.expected.c_str()) << c.note;
        EXPECT_EQ(AsBytes(buf).substr(c.text.size() + 1), "##") << c.note;
    }
}

struct SqueezeCase {
    std::string before;
    int32_t n;
    std::string after;
    int kept;
    const char* note;
};

TEST_F(TextHelpersTest, SqueezeBlanksDropsSpacesAndRefillsTheTail)
{
    const SqueezeCase cases[] = {
        {"N G C 1#", 7, "NGC1   #", 4, "worked example; no NUL written at n"},
        {"A B C#", 3, "AB  C#", 2, "only buf[0..n-1] is squeezed"},
        {"A\tB \n#", 5, "A\tB\n #", 4, "only code 32 is removed"},
        {"    #", 4, "    #", 0, "all spaces"},
        {"ABCD#", 4, "ABCD#", 4, "no spaces"},
        {" A#", 0, " A#", 0, "empty range"},
        {" A#", -1, " A#", 0, "negative length"},
    };
    for (const SqueezeCase& c : cases) {
        std::vector<char> buf = Buffer(c.before);
        EXPECT_EQ(SqueezeBlanks(buf.data(), c.n), c.kept) << c.note;
        EXPECT_EQ(AsBytes(buf), c.after) << c.note;
    }
}

struct TrimRightCase {
    std::string before;
    int32_t n;
    std::string after;
    const char* note;
};

TEST_F(TextHelpersTest, TrimRightEndsTheFieldAfterItsLastPrintingCharacter)
{
    const TrimRightCase cases[] = {
        {"M 31    #", 8, Bytes("M 31\0   #"), "worked example"},
        {"        #", 8, Bytes("\0       #"), "worked example: eight spaces"},
        {"ABC\xE9\t  #", 7, Bytes("ABC\0\t  #"), "0xE9 and tab do not print"},
        {"ABCDEFGH#", 8, Bytes("ABCDEFGH\0"), "a full field gets its NUL at index n"},
        {"AB  CD#", 3, Bytes("AB\0 CD#"), "bytes at n and beyond are not looked at"},
        {"ABC#", 0, Bytes("\0BC#"), "empty range: buf[0] = NUL"},
    };
    for (const TrimRightCase& c : cases) {
        std::vector<char> buf = Buffer(c.before);
        TrimRight(buf.data(), c.n);
        EXPECT_EQ(AsBytes(buf), c.after) << c.note;
    }
}

struct PadCase {
    std::string before;
    int32_t n;
    int32_t m;
    std::string after;
    const char* note;
};

TEST_F(TextHelpersTest, PadWithBlanksFillsToIndexNThenEndsAtM)
{
    const PadCase cases[] = {
        {Bytes("AB\0#####"), 5, 6, Bytes("AB    \0#"), "worked example"},
        {Bytes("AB\0#####"), 5, 0, Bytes("AB    ##"), "m = 0: a fixed field of n + 1 bytes, no NUL"},
        {Bytes("AB\0#####"), 5, -3, Bytes("AB    ##"), "m < 0 as m = 0"},
        {Bytes("ABCD\0###"), 5, 2, Bytes("AB\0D  ##"), "the NUL at m may cut the text"},
        {Bytes("ABCDEF\0#"), 3, 0, Bytes("ABCDEF\0#"), "text longer than n: unchanged"},
        {Bytes("ABCDEF##"), 3, 0, Bytes("ABCDEF##"), "no NUL in s[0..n]: unchanged"},
        {Bytes("\0#######"), 0, 1, Bytes(" \0######"), "empty text, n = 0"},
        {Bytes("AB\0#####"), 2, 0, Bytes("AB #####"), "n at the NUL: it becomes a space"},
    };
    for (const PadCase& c : cases) {
        std::vector<char> buf = Buffer(c.before);
        PadWithBlanks(buf.data(), c.n, c.m);
        EXPECT_EQ(AsBytes(buf), c.after) << c.note;
    }
}

struct ZeroFillCase {
    std::string before;
    int32_t n;
    std::string after;
    const char* note;
};

TEST_F(TextHelpersTest, ZeroFillTailWritesNulsThroughIndexN)
{
    const ZeroFillCase cases[] = {
        {Bytes("AB\0xyz##"), 5, Bytes("AB\0\0\0\0##"), "worked example"},
        {Bytes("ABCDEF\0#"), 3, Bytes("ABCDEF\0#"), "text longer than n: unchanged"},
        {Bytes("ABCD####"), 3, Bytes("ABCD####"), "no NUL in s[0..n]: unchanged"},
        {Bytes("AB\0xyz##"), -1, Bytes("AB\0xyz##"), "negative n: nothing"},
    };
    for (const ZeroFillCase& c : cases) {
        std::vector<char> buf = Buffer(c.before);
        ZeroFillTail(buf.data(), c.n);
        EXPECT_EQ(AsBytes(buf), c.after) << c.note;
    }
}

struct BlankCase {
    std::string field;
    int32_t n;
    int expected;
    const char* note;
};

TEST_F(TextHelpersTest, IsBlankFieldAcceptsSpaceNulAndNewlineOnly)
{
    const BlankCase cases[] = {
        {Bytes("  \n\0 "), 5, 1, "worked example"},
        {" x", 2, 0, "worked example"},
        {" x", 1, 1, "only buf[0..n-1] counts"},
        {"\t", 1, 0, "a tab is not blank"},
        {"\r\n", 2, 0, "a carriage return is not blank"},
        {"\xA0", 1, 0, "the no-break space byte is not blank"},
        {"x", 0, 1, "empty range"},
        {"x", -1, 1, "negative length"},
    };
    for (const BlankCase& c : cases)
        EXPECT_EQ(IsBlankField(c.field.data(), c.n), c.expected) << c.note;
}

}  // namespace
