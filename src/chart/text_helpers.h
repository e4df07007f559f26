// Text and byte helpers for fixed-width byte fields.
//
// Names, designations and other texts sit in fixed-width byte fields of the
// records and files, often without a terminating NUL, so they are compared and
// copied by length. These helpers work in place on caller-owned buffers, never
// allocate, and touch only the indices stated for each (a function defined on a
// NUL-terminated string reads up to its NUL).
//
// Units: buffers are plain bytes (Windows-1252 text); lengths and indices are
// int32 byte counts, and a length of 0 or less is an empty range. A printing
// character is a byte from 33 to 126; the space, control characters (tab and
// newline included) and every byte of 128 and above are not printing.
#pragma once

#include <cstdint>

// 1 when a[i] == b[i] for every i in 0..n-1, else 0; 1 when n <= 0.
// Compares raw bytes: a NUL does not end the comparison.
[[nodiscard]] int BytesEqual(const char* a, const char* b, int32_t n);

// As BytesEqual, on unsigned bytes.
[[nodiscard]] int UBytesEqual(const unsigned char* a, const unsigned char* b, int32_t n);

// 1 when a[ai + i] == b[bi + i] for every i in 0..n-1, else 0; 1 when n <= 0.
[[nodiscard]] int BytesEqualAt(const char* a, int32_t ai, const char* b, int32_t bi, int32_t n);

// dst[i] = src[i] for i = 0, 1, ..., n-1, in ascending order; nothing when n <= 0.
// The copy runs forward on purpose, and overlap is defined: a destination that
// starts before its source moves the data correctly, one that starts inside the
// source repeats the first bytes (a pattern fill).
void CopyBytes(char* dst, const char* src, int32_t n);

// As CopyBytes, on unsigned bytes.
void CopyUBytes(unsigned char* dst, const unsigned char* src, int32_t n);

// dst[di + i] = src[si + i] for i = 0 .. n-1, in ascending order, with the
// overlap behaviour of CopyBytes; nothing when n <= 0.
void CopyBytesAt(char* dst, int32_t di, const char* src, int32_t si, int32_t n);

// Removes every non-printing character at the end and at the start of the
// NUL-terminated string s, in place. A string of only blanks becomes empty.
void TrimBlanks(char* s);

// Removes every space (code 32, and only that) from buf[0..n-1], moving the
// other bytes left in order, and fills the freed tail up to index n-1 with
// spaces. Writes no NUL. Returns the number of bytes kept (0 when n <= 0).
int SqueezeBlanks(char* buf, int32_t n);

// Finds the last printing character among buf[0..n-1] and writes a NUL right
// after it; when there is none, buf[0] = NUL. The NUL may land at index n (a
// field whose last byte prints), so the buffer must hold index max(n, 0).
void TrimRight(char* buf, int32_t n);

// Writes a space at every index from the length of s (up to its NUL) to n
// inclusive; then, when m > 0, a NUL at index m. With m <= 0 the result is a
// space-filled field of n + 1 bytes (indices 0..n) without a NUL. The buffer
// must hold index max(n, m). The NUL is looked for only in s[0..n]: a string
// without one there is at least n + 1 long, so nothing is padded.
void PadWithBlanks(char* s, int32_t n, int32_t m);

// Writes a NUL at every index from the length of s (up to its NUL) to n
// inclusive. The buffer must hold index n; the NUL is looked for only in s[0..n].
void ZeroFillTail(char* s, int32_t n);

// 1 when every byte of buf[0..n-1] is a space, a NUL or a newline (code 10),
// else 0; 1 when n <= 0. A tab is not blank here.
[[nodiscard]] int IsBlankField(const char* buf, int32_t n);
