// H-transform decoder.
#include "images/hcompress.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Turns a compressed byte stream into pixel values in two stages. DecodeHCompress checks the
// header, then pulls four quadrants of coefficient magnitudes, an end nybble and the sign bits
// through a single BitInput; its position carries over from step to step, so the order of the
// reads is the stream format. DecodeQuadtree expands each bit plane to nybbles, and InsertBits ORs
// them into the zeroed coefficient array. ApplyHScale and InverseHTransform then rework that same
// array in place, scaling first, because the transform rounds at each pass and the two steps can't
// be swapped.
constexpr uint8_t kMagic0 = 0xDD;
constexpr uint8_t kMagic1 = 0x99;
// With at most 31 planes the highest plane bit is 30, so a magnitude stays a non-negative int32
// and can be negated without overflow.
constexpr int kMaxPlanes = 31;

// Reads the buffer from the top bit of each byte down. It doesn't own the data, which must outlive
// it. pos_ is the current byte and bit_ the number of its bits already used, 0 to 7.
class BitInput {
public:
    BitInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    int Bit()
    {
        // Past the end the position stays put, so every further bit is 0 and loops that read a
        // fixed number of bits still finish.
        if (pos_ >= size_)
            return 0;
        const int b = (data_[pos_] >> (7 - bit_)) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++pos_;
        }
        return b;
    }
    // The first bit read ends up highest: 1, 0, 1 gives 5.
    int Bits(int n)
    {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 1) | Bit();
        return v;
    }
    bool Bytes(uint8_t* out, size_t n)
    {
        bit_ = 0;
        // Compares with the bytes left instead of adding n to pos_, so a large n can't wrap
        // around. A failed read consumes no bytes.
        if (size_ - std::min(pos_, size_) < n)
            return false;
        std::copy(data_ + pos_, data_ + pos_ + n, out);
        pos_ += n;
        return true;
    }
    bool Int32(int32_t* v)
    {
        uint8_t b[4];
        if (!Bytes(b, 4)) {
            *v = 0;
            return false;
        }
        *v = static_cast<int32_t>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
        return true;
    }
    // Bit input starts on a byte boundary.
    void Start()
    {
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
    }
    // The fixed Huffman code of the quadtree nybbles.
    int Huffman()
    {
        // Codes are 3 to 6 bits long, and each stage adds one bit to c only if no shorter code
        // matched. For 11101, c goes 7, 14, 29, which yields 11.
        int c = Bits(3);
        if (c < 4)
            return 1 << c;   // 000 1, 001 2, 010 4, 011 8
        c = (c << 1) | Bit();
        switch (c) {
        case 8: return 3;    // 1000
        case 9: return 5;    // 1001
        case 10: return 10;  // 1010
        case 11: return 12;  // 1011
        case 12: return 15;  // 1100
        default: break;
        }
        c = (c << 1) | Bit();
        switch (c) {
        case 26: return 6;   // 11010
        case 27: return 7;   // 11011
        case 28: return 9;   // 11100
        case 29: return 11;  // 11101
        case 30: return 13;  // 11110
        default: break;
        }
        c = (c << 1) | Bit();
        return c == 62 ? 0 : 14;   // 111110 0, 111111 14
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int bit_ = 0;
};

// Spreads the nybbles of s ((nqx+1)/2 x (nqy+1)/2, row after row) into plane
// bit `bit` of the quadrant at q (nqx x nqy, row stride n): bit 8 the
// block's top left, 4 top right, 2 bottom left, 1 bottom right.
void InsertBits(const std::vector<uint8_t>& s, int32_t nqx, int32_t nqy, int32_t* q, int32_t n, int bit)
{
    // Bits are only ORed in, so the quadrant must be zero before its first plane. Nybble 9 at bit
    // 3 adds 8 to the top left and bottom right cells.
    const int32_t plane = static_cast<int32_t>(1u << bit);
    const int32_t sy = (nqy + 1) / 2;
    for (int32_t i = 0; i < nqx; i += 2) {
        for (int32_t j = 0; j < nqy; j += 2) {
            const uint8_t v = s[static_cast<size_t>(i / 2) * sy + j / 2];
            int32_t* r0 = q + static_cast<size_t>(i) * n + j;
            if (v & 8)
                r0[0] |= plane;
            // With an odd side the last block hangs over the edge. Its outer bits are dropped
            // here, as they would land in the neighbouring quadrant or past the array.
            if ((v & 4) && j + 1 < nqy)
                r0[1] |= plane;
            if (i + 1 < nqx) {
                int32_t* r1 = r0 + n;
                if (v & 2)
                    r1[0] |= plane;
                if ((v & 1) && j + 1 < nqy)
                    r1[1] |= plane;
            }
        }
    }
}

// One quadrant: planes p - 1 down to 0. False with *code on a bad format code.
bool DecodeQuadtree(BitInput& in, int32_t* q, int32_t n, int32_t nqx, int32_t nqy, int planes, int32_t* code)
{
    const int32_t log2n = CeilLog2(std::max(nqx, nqy));
    const int32_t sx = (nqx + 1) / 2;
    const int32_t sy = (nqy + 1) / 2;
    std::vector<uint8_t> cur(static_cast<size_t>(sx) * sy);
    // Both buffers have the size of the last and largest level, so any level fits and they can be
    // swapped freely.
    std::vector<uint8_t> next(cur.size());
    for (int bit = planes - 1; bit >= 0; --bit) {
        const int format = in.Bits(4);
        if (format == 0) {
            // Format 0 stores the plane uncoded: one plain nybble for each 2 x 2 block, first
            // block first.
            for (uint8_t& v : cur)
                v = static_cast<uint8_t>(in.Bits(4));
            InsertBits(cur, nqx, nqy, q, n, bit);
            continue;
        }
        if (format != 0xF) {
            *code = format;
            return false;
        }
        // Level 0 is the root; each level doubles the node array (less one
        // where the quadrant ends) and reads a code for every non-zero node,
        // last node first.
        int32_t nx = 1, ny = 1, nfx = nqx, nfy = nqy, c = 1 << log2n;
        cur.assign(cur.size(), 0);
        cur[0] = static_cast<uint8_t>(in.Huffman());
        for (int32_t k = 1; k < log2n; ++k) {
            const int32_t px = nx, py = ny;
            // Side lengths follow the remainder against c. For nqx 5, log2n is 3: c = 4 gives 2
            // nodes and leaves 1, then c = 2 gives 4 - 1 = 3, which is (5 + 1) / 2.
            c >>= 1;
            nx <<= 1;
            ny <<= 1;
            if (nfx <= c)
                nx -= 1;
            else
                nfx -= c;
            if (nfy <= c)
                ny -= 1;
            else
                nfy -= c;
            std::fill(next.begin(), next.begin() + static_cast<size_t>(nx) * ny, 0);
            for (int32_t i = 0; i < px; ++i)
                for (int32_t j = 0; j < py; ++j) {
                    const uint8_t v = cur[static_cast<size_t>(i) * py + j];
                    const int32_t r = 2 * i, col = 2 * j;
                    // A parent's four bits become 0 or 1 flags for its children. Children beyond
                    // an odd edge don't exist and are skipped.
                    next[static_cast<size_t>(r) * ny + col] = (v >> 3) & 1;
                    if (col + 1 < ny)
                        next[static_cast<size_t>(r) * ny + col + 1] = (v >> 2) & 1;
                    if (r + 1 < nx) {
                        next[static_cast<size_t>(r + 1) * ny + col] = (v >> 1) & 1;
                        if (col + 1 < ny)
                            next[static_cast<size_t>(r + 1) * ny + col + 1] = v & 1;
                    }
                }
            // Each set flag is replaced by the child's own nybble. A zero node takes no bits from
            // the stream, and everything below it stays zero.
            for (int32_t i = nx * ny - 1; i >= 0; --i)
                if (next[static_cast<size_t>(i)] != 0)
                    next[static_cast<size_t>(i)] = static_cast<uint8_t>(in.Huffman());
            std::swap(cur, next);
        }
        // The last level covers the quadrant in 2 x 2 blocks.
        if (nx != sx || ny != sy)
            cur.assign(cur.size(), 0);
        InsertBits(cur, nqx, nqy, q, n, bit);
    }
    return true;
}

// Limits a 64-bit result to the int32 range instead of letting it wrap.
int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The first (n + 1) / 2 of n values (stride apart) go to the even places,
// the rest to the odd places.
void Unshuffle(int32_t* a, int32_t n, int32_t stride, std::vector<int32_t>& tmp)
{
    // The copy is needed because writing in place would overwrite values not yet moved. Five
    // values s0 s1 s2 d0 d1 become s0 d0 s1 d1 s2. The caller passes the same tmp each time to
    // reuse its storage.
    tmp.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        tmp[static_cast<size_t>(i)] = a[static_cast<size_t>(i) * stride];
    const int32_t half = (n + 1) / 2;
    for (int32_t i = 0; i < half; ++i)
        a[static_cast<size_t>(2 * i) * stride] = tmp[static_cast<size_t>(i)];
    for (int32_t i = half; i < n; ++i)
        a[static_cast<size_t>(2 * (i - half) + 1) * stride] = tmp[static_cast<size_t>(i)];
}

}  // namespace

// 500 gives 9, as 256 < 500 <= 512; 1 or less gives 0. The 64-bit shift keeps the comparison valid
// up to the limit of 31.
int32_t CeilLog2(int32_t n)
{
    int32_t log2n = 0;
    while (log2n < 31 && (int64_t(1) << log2n) < n)
        ++log2n;
    return log2n;
}

HDecodeStatus DecodeHCompress(const uint8_t* data, size_t size, HDecodedImage* image)
{
    BitInput in(data, size);
    // Results are built here and moved to *image only on success; a failure changes at most
    // image->detail.
    HDecodedImage out;
    uint8_t magic[2];
    if (!in.Bytes(magic, 2))
        return kHDecodeNoHeader;
    if (magic[0] != kMagic0 || magic[1] != kMagic1) {
        image->detail = magic[0];
        return kHDecodeBadMagic;
    }
    (void)in.Int32(&out.nx);
    (void)in.Int32(&out.ny);
    (void)in.Int32(&out.scale);
    // A header integer that couldn't be read was set to 0, so this test also catches a truncated
    // header. It comes before the allocation, which it limits to 1024 x 1024 values.
    if (out.nx == 0 || out.ny == 0 || out.scale == 0 || out.nx < kHDecodeMinSide || out.ny < kHDecodeMinSide ||
        out.nx > kHDecodeMaxSide || out.ny > kHDecodeMaxSide)
        return kHDecodeBadFormat;
    out.a.assign(static_cast<size_t>(out.nx) * out.ny, 0);
    int32_t sumall = 0;
    uint8_t planes[3];
    if (!in.Int32(&sumall) || !in.Bytes(planes, 3))
        return kHDecodeNoPlanes;
    if (planes[0] > kMaxPlanes || planes[1] > kMaxPlanes || planes[2] > kMaxPlanes)
        return kHDecodeBadPlanes;

    const int32_t nx = out.nx, ny = out.ny;
    const int32_t nx2 = (nx + 1) / 2, ny2 = (ny + 1) / 2;
    int32_t* a = out.a.data();
    in.Start();
    int32_t code = 0;
    // Quadrants must be read in this order, and && stops at the first bad one. For a 7 x 9 image
    // they are 4 x 5, 4 x 4, 3 x 5 and 3 x 4, starting at indexes 0, 5, 36 and 41. The two mixed
    // quadrants share planes[1].
    const bool ok = DecodeQuadtree(in, a, ny, nx2, ny2, planes[0], &code) &&
                    DecodeQuadtree(in, a + ny2, ny, nx2, ny / 2, planes[1], &code) &&
                    DecodeQuadtree(in, a + static_cast<size_t>(ny) * nx2, ny, nx / 2, ny2, planes[1], &code) &&
                    DecodeQuadtree(in, a + static_cast<size_t>(ny) * nx2 + ny2, ny, nx / 2, ny / 2, planes[2], &code);
    if (!ok) {
        image->detail = code;
        return kHDecodeBadFormatCode;
    }
    // A zero nybble must follow the last quadrant; the sign bits then start at the next byte
    // boundary.
    if (in.Bits(4) != 0)
        return kHDecodeBadPlanes;
    in.Start();
    // Only non-zero magnitudes have a sign bit, so the test of v must come before the read or all
    // later signs would shift.
    for (int32_t& v : out.a)
        if (v != 0 && in.Bit() != 0)
            v = -v;
    // Stored after the signs: placed earlier, sumall would take part in the sign pass and could
    // use up a bit or be negated.
    out.a[0] = sumall;
    *image = std::move(out);
    return kHDecodeOk;
}

std::string HDecodeMessage(HDecodeStatus status, int32_t detail)
{
    char text[80];
    switch (status) {
    case kHDecodeOk:
        return {};
    case kHDecodeNoHeader:
        return "Error reading header flag";
    case kHDecodeBadMagic:
        std::snprintf(text, sizeof text, "bad file format, tmagic[0]=%c", static_cast<char>(detail));
        return text;
    case kHDecodeBadFormat:
        return "bad file format";
    case kHDecodeNoPlanes:
        return "Error reading bit planes.";
    case kHDecodeBadFormatCode:
        std::snprintf(text, sizeof text, "qtree_decode: bad format code %04x", static_cast<unsigned>(detail));
        return text;
    case kHDecodeBadPlanes:
        return "dodecode: bad bit plane values";
    }
    // Reached only by a status that is none of the enumerators.
    return {};
}

void ApplyHScale(HDecodedImage* image)
{
    if (image->scale <= 1)
        return;
    // The product of two int32 values fits in int64, so it is exact before being clamped.
    for (int32_t& v : image->a)
        v = ClampToInt32(int64_t(v) * image->scale);
}

void InverseHTransform(std::vector<int32_t>* coefficients, int32_t nx, int32_t ny)
{
    if (nx <= 0 || ny <= 0 || coefficients->size() < static_cast<size_t>(nx) * ny)
        return;
    int32_t* a = coefficients->data();
    const int32_t log2n = CeilLog2(std::max(nx, ny));
    std::vector<int32_t> tmp;
    int32_t nxtop = 1, nytop = 1, nxf = nx, nyf = ny, c = 1 << log2n;
    // Each pass rebuilds the top left nxtop x nytop corner from the smaller corner of the pass
    // before. For nx 5 the sides run 1, 2, 3, 5. A 1 x 1 image has no pass and keeps its value.
    for (int32_t k = log2n - 1; k >= 0; --k) {
        c >>= 1;
        nxtop <<= 1;
        nytop <<= 1;
        if (nxf <= c)
            nxtop -= 1;
        else
            nxf -= c;
        if (nyf <= c)
            nytop -= 1;
        else
            nyf -= c;
        // Passes halve their sums, but the last one divides by 4. The offset is half the divisor,
        // so ties round up: with shift 1, 5 gives 3 and -5 gives -2.
        const int shift = k == 0 ? 2 : 1;
        const int64_t offset = k == 0 ? 2 : 1;
        // Rows then columns are interleaved, which puts the four coefficients of each 2 x 2 block
        // side by side. Columns step by ny, the full row length, even while the corner is smaller.
        for (int32_t i = 0; i < nxtop; ++i)
            Unshuffle(a + static_cast<size_t>(i) * ny, nytop, 1, tmp);
        for (int32_t j = 0; j < nytop; ++j)
            Unshuffle(a + j, nxtop, ny, tmp);
        const int32_t oddx = nxtop % 2, oddy = nytop % 2;
        for (int32_t i = 0; i < nxtop - oddx; i += 2) {
            int32_t* r0 = a + static_cast<size_t>(i) * ny;
            int32_t* r1 = r0 + ny;
            for (int32_t j = 0; j < nytop - oddy; j += 2) {
                // All four are read before any is written, because the results go into the same
                // cells. 64-bit sums can't overflow.
                const int64_t h0 = r0[j], hx = r1[j], hy = r0[j + 1], hc = r1[j + 1];
                r1[j + 1] = ClampToInt32((h0 + hx + hy + hc + offset) >> shift);
                r1[j] = ClampToInt32((h0 + hx - hy - hc + offset) >> shift);
                r0[j + 1] = ClampToInt32((h0 - hx + hy - hc + offset) >> shift);
                r0[j] = ClampToInt32((h0 - hx - hy + hc + offset) >> shift);
            }
            // The last column of an odd width has no hy or hc, so they count as 0, while shift and
            // offset stay the same.
            if (oddy) {
                const int32_t j = nytop - 1;
                const int64_t h0 = r0[j], hx = r1[j];
                r1[j] = ClampToInt32((h0 + hx + offset) >> shift);
                r0[j] = ClampToInt32((h0 - hx + offset) >> shift);
            }
        }
        // The last row of an odd height lacks hx and hc in the same way, and its corner cell has
        // h0 alone.
        if (oddx) {
            int32_t* r0 = a + static_cast<size_t>(nxtop - 1) * ny;
            for (int32_t j = 0; j < nytop - oddy; j += 2) {
                const int64_t h0 = r0[j], hy = r0[j + 1];
                r0[j + 1] = ClampToInt32((h0 + hy + offset) >> shift);
                r0[j] = ClampToInt32((h0 - hy + offset) >> shift);
            }
            if (oddy) {
                const int32_t j = nytop - 1;
                r0[j] = ClampToInt32((int64_t(r0[j]) + offset) >> shift);
            }
        }
    }
}

HDecodeStatus DecodeHCompressImage(const uint8_t* data, size_t size, HDecodedImage* image)
{
    const HDecodeStatus status = DecodeHCompress(data, size, image);
    // On failure the scale and transform are skipped, so the caller gets the status and any detail
    // for HDecodeMessage.
    if (status != kHDecodeOk)
        return status;
    ApplyHScale(image);
    InverseHTransform(&image->a, image->nx, image->ny);
    return kHDecodeOk;
}
