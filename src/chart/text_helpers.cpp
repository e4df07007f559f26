// Text and byte helpers for fixed-width byte fields: compare, copy, trim,
// squeeze, pad and blank tests. Lengths and indices are int32 byte counts.
#include "chart/text_helpers.h"

namespace {

constexpr unsigned char kFirstPrinting = 33;   // '!'
constexpr unsigned char kLastPrinting = 126;   // '~'
constexpr char kSpace = ' ';
constexpr char kNewline = '\n';

bool IsPrinting(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= kFirstPrinting && u <= kLastPrinting;
}

// Length of s up to its NUL, looking at s[0..limit-1] only; limit when there
// is no NUL there. limit <= 0 gives 0 without reading.
int32_t BoundedLength(const char* s, int32_t limit)
{
    int32_t len = 0;
    while (len < limit && s[len] != '\0')
        ++len;
    return len;
}

}  // namespace

int BytesEqual(const char* a, const char* b, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return 0;
    }
    return 1;
}

int UBytesEqual(const unsigned char* a, const unsigned char* b, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return 0;
    }
    return 1;
}

int BytesEqualAt(const char* a, int32_t ai, const char* b, int32_t bi, int32_t n)
{
    return BytesEqual(a + ai, b + bi, n);
}

// The loops below must stay byte-by-byte and forward: an overlapping copy whose
// destination lies inside its source is a pattern fill that callers rely on,
// which memmove would not give.
void CopyBytes(char* dst, const char* src, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = src[i];
}

void CopyUBytes(unsigned char* dst, const unsigned char* src, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = src[i];
}

void CopyBytesAt(char* dst, int32_t di, const char* src, int32_t si, int32_t n)
{
    CopyBytes(dst + di, src + si, n);
}

void TrimBlanks(char* s)
{
    // 1. From the end backwards, blank out the non-printing tail.
    int32_t len = 0;
    while (s[len] != '\0')
        ++len;
    while (len > 0 && !IsPrinting(s[len - 1])) {
        s[len - 1] = '\0';
        --len;
    }
    // 2. Count the non-printing head (stops at the NUL, which does not print
    //    but ends the string).
    int32_t head = 0;
    while (head < len && !IsPrinting(s[head]))
        ++head;
    // 3. Move the rest to the start and terminate it.
    if (head > 0) {
        for (int32_t i = head; i < len; ++i)
            s[i - head] = s[i];
        s[len - head] = '\0';
    }
}

int SqueezeBlanks(char* buf, int32_t n)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (buf[i] != kSpace)
            buf[kept++] = buf[i];
    }
    for (int32_t i = kept; i < n; ++i)
        buf[i] = kSpace;
    return kept;
}

void TrimRight(char* buf, int32_t n)
{
    for (int32_t i = n - 1; i >= 0; --i) {
        if (IsPrinting(buf[i])) {
            buf[i + 1] = '\0';
            return;
        }
    }
    buf[0] = '\0';
}

void PadWithBlanks(char* s, int32_t n, int32_t m)
{
    // s[0..n] is the part that can be padded; a NUL beyond it changes nothing.
    const int32_t len = BoundedLength(s, n >= 0 ? n + 1 : 0);
    for (int32_t i = len; i <= n; ++i)
        s[i] = kSpace;
    if (m > 0)
        s[m] = '\0';
}

void ZeroFillTail(char* s, int32_t n)
{
    const int32_t len = BoundedLength(s, n >= 0 ? n + 1 : 0);
    for (int32_t i = len; i <= n; ++i)
        s[i] = '\0';
}

int IsBlankField(const char* buf, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const char c = buf[i];
        if (c != kSpace && c != '\0' && c != kNewline)
            return 0;
    }
    return 1;
}
