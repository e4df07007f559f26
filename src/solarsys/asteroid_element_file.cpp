// Asteroid element files: identification, parsing, records, the packed epoch.
#include "solarsys/asteroid_element_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

// Zero means that no file has been identified, and readers test this before they trust the other
// three. IdentifySelectedAsteroidFile sets all four together and ResetAsteroidFileState clears
// them.
int32_t g_asteroidFileLayout = 0;
// Distance in bytes between record starts, line end included. After a failed identification it can
// still be non-zero while the layout is 0, so it doesn't show by itself that a file is loaded.
uint32_t g_asteroidRecordLength = 0;
int32_t g_asteroidRecordCount = 0;
// One or two line end bytes, padded with NULs.
char g_asteroidLineEnd[4] = {};

namespace {

constexpr size_t kFirstLineMax = 498;
constexpr size_t kRawProbeBytes = 500;
constexpr size_t kLineEndWindow = 10;
constexpr double kGaussK = 0.01720209895;   // Gaussian gravitational constant, radians per day
constexpr double kRadToDeg = 57.295779513082320876;

// Field columns of layout 2; layout 3 adds one from column 6 on.
struct Layout2Columns {
    // Columns count from 0, and blockEnd is exclusive: 114 to 180 makes an element block 66
    // columns wide.
    size_t number = 0, numberWidth = 6;
    size_t name = 6, h = 41, g = 46, bv = 52, diameter = 57, codes = 69, year = 105, month = 109, day = 111,
           block = 114, blockEnd = 180;
};

// The widest field: the element block of layout 1.
constexpr size_t kFieldMax = 78;

// A field of a record, clipped at the record's end, read where it stands: a
// positions run parses a dozen fields of each of millions of records. The
// readers stop at the field's end as at a NUL (the next field may begin with
// a digit in the very next column).
struct FieldText {
    const char* begin;
    const char* end;
    size_t size;
};

FieldText Field(std::string_view line, size_t first, size_t width)
{
    // A field that starts beyond the line gets size 0, and begin is clamped to the line's end so
    // that the pointer stays valid. On a line of 100 bytes, a field at 51 of width 78 is cut to
    // 49.
    const size_t size = first >= line.size() ? 0 : std::min({width, line.size() - first, kFieldMax});
    const char* begin = line.data() + std::min(first, line.size());
    return FieldText{begin, begin + size, size};
}

bool Blank(const FieldText& s)
{
    for (const char* p = s.begin; p < s.end; ++p) {
        const char c = *p;
        if (c != ' ' && c != '\0' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// The byte at p of a field ending at end, NUL at and past its end.
char At(const char* p, const char* end)
{
    return p < end ? *p : '\0';
}

// A plain decimal number ("-12.345") from p up to end: its digits as one
// integer divided by a power of ten, which both are exact in a double up to
// 15 digits, so the one division gives the correctly rounded value strtod
// gives. Anything else (exponents, long numbers) goes to strtod over a copy
// of the rest of the field. stop receives the first byte not read.
bool ParseDecimal(const char* p, const char* end, double* v, const char** stop)
{
    // Fifteen digits may all be decimals, so the table has to reach 1e15.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* q = p;
    const bool negative = At(q, end) == '-';
    if (At(q, end) == '-' || At(q, end) == '+')
        ++q;
    // The integer digits, then, after one point, the decimals: digits past
    // 15 overflow the mantissa, but such a number goes to strtod below.
    const auto isDigit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') < 10u; };
    uint64_t mantissa = 0;
    const char* first = q;
    while (q < end && isDigit(*q))
        mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
    ptrdiff_t decimals = 0;
    ptrdiff_t digits = q - first;
    if (q < end && *q == '.') {
        const char* point = ++q;
        while (q < end && isDigit(*q))
            mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
        decimals = q - point;
        digits += decimals;
    }
    const char next = At(q, end);
    // "-12.345" gives mantissa 12345 with 3 decimals, so 12345 / 1000, then the sign. A lone "."
    // or an empty text has no digits and goes on to strtod, which refuses it. The digit limit also
    // keeps decimals inside the table.
    if (digits > 0 && digits <= 15 && next != 'e' && next != 'E') {
        const double x = static_cast<double>(mantissa) / kPow10[decimals];
        *v = negative ? -x : x;
        *stop = q;
        return true;
    }
    char copy[kFieldMax + 1];
    // The copy supplies the NUL that strtod needs; run on the record itself, it could read on into
    // the next field.
    const size_t n = std::min(static_cast<size_t>(end - p), kFieldMax);
    std::memcpy(copy, p, n);
    copy[n] = '\0';
    char* e = nullptr;
    const double x = std::strtod(copy, &e);
    // strtod also accepts words such as "inf" and "nan" and returns infinity on overflow; the
    // finite test turns these into failures.
    if (e == copy || !std::isfinite(x))
        return false;
    *v = x;
    *stop = p + (e - copy);
    return true;
}

bool ReadReal(const FieldText& s, double* v)
{
    // The leading blanks are skipped once: a field is blank when nothing but
    // blanks, NULs and line ends follow them.
    const char* p = s.begin;
    while (At(p, s.end) == ' ')
        ++p;
    const char c = At(p, s.end);
    if ((c == '\0' || c == '\n' || c == '\r') && Blank(FieldText{p, s.end, static_cast<size_t>(s.end - p)}))
        return false;
    const char* stop = nullptr;
    // Where the number stopped is ignored, so text after it doesn't matter here: "12.3x" reads as
    // 12.3. ReadBlock is stricter.
    return ParseDecimal(p, s.end, v, &stop);
}

int32_t ReadInt(const FieldText& s)
{
    double v = 0.0;
    // The bound lies below the int32_t maximum of 2147483647, so the cast below is defined. Blank,
    // unreadable and too large fields all come back as 0, and fractions are cut toward zero.
    if (!ReadReal(s, &v) || std::fabs(v) > 2.0e9)
        return 0;
    return static_cast<int32_t>(v);
}

float RealOrMissing(const FieldText& s)
{
    // A blank or unreadable field yields the missing marker, not 0, because 0 is a possible real
    // value.
    double v = 0.0;
    return ReadReal(s, &v) ? static_cast<float>(v) : kMissingElementValue;
}

// Reads count reals from the element block, separated by blanks; false
// when fewer are there.
bool ReadBlock(const FieldText& block, int count, double* out)
{
    const char* p = block.begin;
    for (int k = 0; k < count; ++k) {
        while (At(p, block.end) == ' ')
            ++p;
        const char* stop = nullptr;
        double x = 0.0;
        // At the end of the block this fails, which is how too few values are noticed. Values
        // already stored in out stay there, so out is usable only after true.
        if (!ParseDecimal(p, block.end, &x, &stop))
            return false;
        // A number must end at a separator. "1.2.3" stops at the second point and is refused
        // instead of being split into two values.
        const char after = At(stop, block.end);
        if (after != ' ' && after != '\0' && after != '\r' && after != '\n')
            return false;
        out[k] = x;
        p = stop;
    }
    return true;
}

// The five angles and e that open the element block of every layout
// (M, omega, node, i, e), and a.
void SetBlockElements(const double block[5], double a, AsteroidElements* e)
{
    e->M = block[0];
    e->omega = block[1];
    e->node = block[2];
    e->i = block[3];
    e->e = block[4];
    e->a = a;
}

// letterBase is how many letters count as digits from 10 up: with 3, A to C are 10 to 12 and D
// falls back to 1. Anything unreadable, '0' included, also gives 1, so a month or day is never 0.
int DigitOf(char c, int letterBase)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= static_cast<char>('A' + letterBase - 1))
        return 10 + (c - 'A');
    return 1;
}

bool Put(std::string* line, size_t first, size_t width, const char* text)
{
    // Text that is too long is refused, not clipped. Shorter text is left-aligned and the rest of
    // the field keeps its blanks; the line's length never changes, so later columns stay in place.
    const size_t n = std::strlen(text);
    if (n > width || first + width > line->size())
        return false;
    line->replace(first, n, text);
    return true;
}

// A number right-aligned in its field with at most decimals places.
bool PutNumber(std::string* line, size_t first, size_t width, double v, int decimals)
{
    // Decimals are given up one at a time until the number fits: 123.46 in width 5 with 2 decimals
    // needs 6 characters, so it is written as "123.5". If even the whole number is too wide,
    // nothing is written.
    for (int d = decimals; d >= 0; --d) {
        char buf[64];
        // snprintf returns the full length even when buf is too small, so a cut-off number fails
        // the width test and is never used.
        const int n = std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(width), d, v);
        if (n > 0 && static_cast<size_t>(n) <= width)
            return Put(line, first, width, buf);
    }
    return false;
}

}  // namespace

// Reads exactly five bytes, with no terminator needed. "K239D" gives 2000 + 23, month 9 and day
// 13, since D is 10 + 3.
void UnpackEpoch(const char packed[5], int16_t* year, int16_t* month, float* day)
{
    int y = packed[0] == 'I' ? 1800 : packed[0] == 'J' ? 1900 : 2000;
    // Without two digits the year stays at the start of its century.
    if (std::isdigit(static_cast<unsigned char>(packed[1])) && std::isdigit(static_cast<unsigned char>(packed[2])))
        y += (packed[1] - '0') * 10 + (packed[2] - '0');
    *year = static_cast<int16_t>(y);
    *month = static_cast<int16_t>(DigitOf(packed[3], 3));
    *day = static_cast<float>(DigitOf(packed[4], 26));
}

bool PackEpoch(int year, int month, int day, char packed[6])
{
    // The three century letters cover just these years. Month and day must fit one character each:
    // October is 'A' and day 31 is 'V'.
    if (year < 1800 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    packed[0] = year < 1900 ? 'I' : year < 2000 ? 'J' : 'K';
    packed[1] = static_cast<char>('0' + (year % 100) / 10);
    packed[2] = static_cast<char>('0' + year % 10);
    packed[3] = static_cast<char>(month < 10 ? '0' + month : 'A' + month - 10);
    packed[4] = static_cast<char>(day < 10 ? '0' + day : 'A' + day - 10);
    packed[5] = '\0';
    return true;
}

// Returns 1 when the element block could be read, else 0. Blank header fields don't cause a
// failure; they become 0 or the missing marker. e is cleared first and filled on the way, so after
// 0 it may hold part of a record.
int ParseAsteroidElementLine(std::string_view line, int32_t layout, AsteroidElements* e)
{
    *e = AsteroidElements{};
    e->equinox = 2000.0f;
    // Layout 1 has no columns for these two, so they must be marked as missing beforehand.
    e->bv = kMissingElementValue;
    e->diameter = kMissingElementValue;
    if (layout == 1) {
        // The element block runs through column 128, where the last digit of a may stand.
        if (line.size() < 51)
            return 0;
        e->number = ReadInt(Field(line, 0, 6));
        const FieldText name = Field(line, 7, 18);
        // The name is copied with its padding blanks. Its terminator comes from the clearing of e
        // above.
        std::memcpy(e->name, name.begin, name.size);
        e->H = RealOrMissing(Field(line, 34, 5));
        e->G = RealOrMissing(Field(line, 40, 5));
        const FieldText packed = Field(line, 46, 5);
        if (packed.size < 5)
            return 0;
        UnpackEpoch(packed.begin, &e->epochYear, &e->epochMonth, &e->epochDay);
        // The block's sixth value, the daily motion, follows from a and is not kept.
        double v[7];
        if (!ReadBlock(Field(line, 51, 78), 7, v))
            return 0;
        SetBlockElements(v, v[6], e);
        return 1;
    }
    if (layout != 2 && layout != 3)
        return 0;
    Layout2Columns c;
    // Only the number field stays put. The year, for example, is at column 105 in layout 2 and 106
    // in layout 3.
    const size_t shift = layout == 3 ? 1 : 0;
    const auto at = [shift](size_t column) { return column + shift; };
    // One byte of the block is enough to go on; ReadBlock decides whether all six values are
    // there.
    if (line.size() < at(c.block) + 1)
        return 0;
    e->number = ReadInt(Field(line, 0, c.numberWidth));
    const FieldText name = Field(line, at(c.name), 18);
    std::memcpy(e->name, name.begin, name.size);
    e->H = RealOrMissing(Field(line, at(c.h), 5));
    e->G = RealOrMissing(Field(line, at(c.g), 6));
    e->bv = RealOrMissing(Field(line, at(c.bv), 5));
    e->diameter = RealOrMissing(Field(line, at(c.diameter), 6));
    for (int k = 0; k < 6; ++k)
        e->codes[k] = static_cast<int16_t>(ReadInt(Field(line, at(c.codes) + 4 * static_cast<size_t>(k), 4)));
    // Year, month and day touch, as in "20230913". This works because each read stops at its own
    // field's end.
    e->epochYear = static_cast<int16_t>(ReadInt(Field(line, at(c.year), 4)));
    e->epochMonth = static_cast<int16_t>(ReadInt(Field(line, at(c.month), 2)));
    e->epochDay = static_cast<float>(ReadInt(Field(line, at(c.day), 2)));
    double v[6];
    if (!ReadBlock(Field(line, at(c.block), c.blockEnd - c.block), 6, v))
        return 0;
    SetBlockElements(v, v[5], e);
    return 1;
}

// Degrees per day from Kepler's third law, with the body's mass neglected: a = 1 gives about
// 0.9856 and a = 4 an eighth of that, since 4 * sqrt(4) is 8. An a of zero or less gives 0 instead
// of a division by zero or a NaN.
double AsteroidDailyMotion(double a)
{
    return a > 0.0 ? kGaussK / (a * std::sqrt(a)) * kRadToDeg : 0.0;
}

// Writes the columns that ParseAsteroidElementLine reads, without a line end. The record is built
// in a local string and handed over last, so out is unchanged when this returns false.
bool FormatAsteroidElementLine(const AsteroidElements& e, int32_t layout, std::string* out, AsteroidLineDigits digits)
{
    char text[32];
    if (layout == 1) {
        std::string line(129, ' ');
        // A number of 0 or less leaves the field blank, which ReadInt turns back into 0.
        if (e.number > 0 && !PutNumber(&line, 0, 6, e.number, 0))
            return false;
        if (!Put(&line, 7, 18, e.name))
            return false;
        // Values of -9 or less count as missing and stay blank, so that RealOrMissing restores the
        // marker on reading.
        if (e.H > -9.0f && !PutNumber(&line, 34, 5, e.H, 2))
            return false;
        if (e.G > -9.0f && !PutNumber(&line, 40, 5, e.G, 2))
            return false;
        char packed[6];
        if (!PackEpoch(e.epochYear, e.epochMonth, static_cast<int>(e.epochDay), packed) || !Put(&line, 46, 5, packed))
            return false;
        const double motion = AsteroidDailyMotion(e.a);
        // The positions leave at least one blank between neighbours, which ReadBlock needs as
        // separator. Width 9 just holds "359.99999"; a longer value loses decimals in PutNumber
        // before it could touch the next one.
        const bool ok = PutNumber(&line, 52, 9, e.M, 5) && PutNumber(&line, 63, 9, e.omega, 5) &&
                        PutNumber(&line, 74, 9, e.node, 5) && PutNumber(&line, 85, 9, e.i, 5) &&
                        PutNumber(&line, 96, 9, e.e, 7) && PutNumber(&line, 107, 10, motion, 8) &&
                        PutNumber(&line, 118, 11, e.a, 7);
        if (!ok)
            return false;
        // The line end is searched from column 189: the record carries blanks up to there.
        line.resize(189, ' ');
        *out = line;
        return true;
    }
    // Layout 2 can be read but not written.
    if (layout != 3)
        return false;
    // With its line feed this makes 268, the first-line length by which
    // IdentifyAsteroidElementFile recognises layout 3.
    std::string line(267, ' ');
    if (e.number > 0 && !PutNumber(&line, 0, 6, e.number, 0))
        return false;
    const size_t s = 1;
    if (!Put(&line, 6 + s, 18, e.name))
        return false;
    if (e.H > -9.0f && !PutNumber(&line, 41 + s, 5, e.H, 2))
        return false;
    if (e.G > -9.0f && !PutNumber(&line, 46 + s, 6, e.G, 2))
        return false;
    if (e.bv > -9.0f && !PutNumber(&line, 52 + s, 5, e.bv, 2))
        return false;
    if (e.diameter > -9.0f && !PutNumber(&line, 57 + s, 6, e.diameter, 1))
        return false;
    for (size_t k = 0; k < 6; ++k)
        if (!PutNumber(&line, 69 + s + 4 * k, 4, e.codes[k], 0))
            return false;
    std::snprintf(text, sizeof text, "%04d", e.epochYear);
    if (e.epochYear < 0 || e.epochYear > 9999 || !Put(&line, 105 + s, 4, text))
        return false;
    // Month and day go out as one text of four digits: 13 September is "0913", with the day
    // landing at the column where the parser expects it. A fraction of a day is dropped.
    std::snprintf(text, sizeof text, "%02d%02d", e.epochMonth, static_cast<int>(e.epochDay));
    if (e.epochMonth < 0 || e.epochMonth > 99 || e.epochDay < 0 || e.epochDay >= 100 || !Put(&line, 109 + s, 4, text))
        return false;
    // Six decimals just fill width 10 with "359.999999". The inclination has width 9, so from 100
    // degrees on PutNumber drops it to five decimals: "123.45679".
    const int angle = digits == kAsteroidDigitsFull ? 6 : 5;
    const int eccentricity = digits == kAsteroidDigitsFull ? 8 : 7;
    const bool ok = PutNumber(&line, 114 + s, 10, e.M, angle) && PutNumber(&line, 125 + s, 10, e.omega, angle) &&
                    PutNumber(&line, 136 + s, 10, e.node, angle) && PutNumber(&line, 147 + s, 9, e.i, angle) &&
                    PutNumber(&line, 157 + s, 10, e.e, eccentricity) && PutNumber(&line, 168 + s, 12, e.a, 7);
    if (!ok)
        return false;
    *out = line;
    return true;
}

// The extension and the first line's length choose the layout, then the real line end confirms it.
// Only kAsteroidFileOk makes the results valid: on a bad format layout may already be set,
// recordLength holds the first line's length, and lineEnd is untouched.
AsteroidFileStatus IdentifyAsteroidElementFile(const char* path, int32_t* layout, int32_t* count,
                                               uint32_t* recordLength, char lineEnd[4])
{
    *layout = 0;
    *count = 0;
    *recordLength = 268;
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return kAsteroidFileCannotOpen;
    std::vector<char> raw(kRawProbeBytes);
    const size_t got = std::fread(raw.data(), 1, raw.size(), f);
    const long size = OpenFileSize(f);
    std::fclose(f);
    if (got == 0)
        return kAsteroidFileCannotOpen;
    // The first line's length as read in text mode: the line feed counts, a
    // carriage return before it does not.
    size_t lf = 0;
    while (lf < got && lf < kFirstLineMax && raw[lf] != '\n')
        ++lf;
    // 267 characters plus CR LF put the line feed at index 268: 268 + 1 - 1 = 268. With a bare
    // line feed it is 267 + 1, also 268, so both kinds of file pass the same length test.
    uint32_t firstLength = static_cast<uint32_t>(lf) + (lf < got && raw[lf] == '\n' ? 1 : 0);
    if (lf > 0 && lf < got && raw[lf] == '\n' && raw[lf - 1] == '\r')
        --firstLength;
    *recordLength = firstLength;
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& ch : ext)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    size_t from = 0;
    if (ext == ".MPC") {
        *layout = 1;
        from = 189;
    } else if (ext == ".LWL" && firstLength == 268) {
        *layout = 3;
        from = 265;
    } else if (ext == ".LWL" && firstLength == 267) {
        *layout = 2;
        from = 264;
    } else {
        return kAsteroidFileBadFormat;
    }
    const auto printable = [](char ch) { return ch >= 32 && ch <= 126; };
    size_t endStart = 0;
    bool found = false;
    // The first byte outside 32 to 126 within the window is taken as the start of the line end.
    // Bytes above 126 count as such too, whether char is signed or not.
    for (size_t p = from; p < from + kLineEndWindow && p < got; ++p)
        if (!printable(raw[p])) {
            endStart = p;
            found = true;
            break;
        }
    if (!found)
        return kAsteroidFileBadFormat;
    // next becomes the index of the second record's first byte and thereby the record length in
    // bytes. With 267 characters and CR LF it is 269, not the 268 of text mode, and a file of 2690
    // bytes counts 10 records.
    size_t next = endStart;
    while (next < got && !printable(raw[next]))
        ++next;
    // The second record must begin within the probe, and the line end may have two bytes at most,
    // so an empty line after the first record is refused.
    if (next >= got || next - endStart > 2 || next >= from + kLineEndWindow + 2)
        return kAsteroidFileBadFormat;
    std::memset(lineEnd, 0, 4);
    std::memcpy(lineEnd, raw.data() + endStart, next - endStart);
    *recordLength = static_cast<uint32_t>(next);
    *count = size > 0 ? static_cast<int32_t>(static_cast<uint64_t>(size) / next) : 0;
    return kAsteroidFileOk;
}

AsteroidFileStatus IdentifySelectedAsteroidFile(const char* path)
{
    int32_t layout = 0;
    int32_t count = 0;
    uint32_t length = 0;
    char end[4] = {};
    // When the lookup finds nothing, the path is tried as given, and a failure to open is then
    // reported through the status.
    const std::string found = FindFileNoCase(".", path);
    const AsteroidFileStatus status =
        IdentifyAsteroidElementFile(found.empty() ? path : found.c_str(), &layout, &count, &length, end);
    // A failed identification also discards the previous file's layout and count, so that no
    // record is read with stale values.
    g_asteroidFileLayout = status == kAsteroidFileOk ? layout : 0;
    g_asteroidRecordCount = status == kAsteroidFileOk ? count : 0;
    g_asteroidRecordLength = length;
    std::memcpy(g_asteroidLineEnd, end, sizeof end);
    return status;
}

std::string SelectedAsteroidElementPath()
{
    // ReadAsteroidElementRecord opens this path but takes layout and record length from the last
    // identification, so that must have been run on the same file.
    const std::string found = FindFileNoCase(".", g_asteroidElementPath);
    return found.empty() ? std::string(g_asteroidElementPath) : found;
}

bool AsteroidElementFileLoaded()
{
    return g_asteroidFileLayout >= 1 && g_asteroidFileLayout <= 3 && g_asteroidRecordLength != 0;
}

int32_t AsteroidSelectionCount()
{
    int32_t count = g_asteroidRecordCount;
    // The subset count only ever lowers the result, and only in mode 0. Of 1000 records, a count
    // of 200 gives 200, while 5000 or a negative count gives 1000.
    if (ViewParams.asteroidFileSubsetMode == 0 && ViewParams.asteroidFileSubsetCount >= 0 &&
        ViewParams.asteroidFileSubsetCount < count)
        count = ViewParams.asteroidFileSubsetCount;
    return count;
}

std::string AsteroidFileMessage(AsteroidFileStatus status, const char* filePath)
{
    const std::string shown = PathToCp1252Text(filePath);
    const char* path = shown.c_str();
    // snprintf cuts a message that doesn't fit, so a very long path costs the end of the text but
    // can't overrun the buffer.
    char text[600];
    switch (status) {
    case kAsteroidFileCannotOpen:
        std::snprintf(text, sizeof text, "Error opening file %s.", path);
        return text;
    case kAsteroidFileCannotRead:
        std::snprintf(text, sizeof text, "Error reading file %s", path);
        return text;
    case kAsteroidFileBadFormat:
        std::snprintf(text, sizeof text, "Asteroid file %s\ndoes not appear to have a valid format.", path);
        return text;
    default:
        return {};
    }
}

// n counts from 0 and isn't compared with the record count; past the end of the file the read
// comes up short and 0 is returned. name is written only on success, but elements may be changed
// even when the result is 0.
int ReadAsteroidElementRecord(int32_t n, char name[19], AsteroidElements* elements)
{
    if (g_asteroidFileLayout < 1 || n < 0 || g_asteroidRecordLength == 0)
        return 0;
    std::FILE* f = OpenFileForReading(SelectedAsteroidElementPath());
    if (f == nullptr)
        return 0;
    std::string line(g_asteroidRecordLength, '\0');
    // Records have a fixed length, so record 3 of a file with 269 bytes each starts at byte 807. A
    // record that is cut short counts as a failure.
    const bool ok = std::fseek(f, static_cast<long>(n) * static_cast<long>(g_asteroidRecordLength), SEEK_SET) == 0 &&
                    std::fread(line.data(), 1, line.size(), f) == line.size();
    std::fclose(f);
    if (!ok || ParseAsteroidElementLine(line, g_asteroidFileLayout, elements) == 0)
        return 0;
    std::memcpy(name, elements->name, 19);
    name[18] = '\0';
    // Trailing blanks are removed from the caller's copy only; elements->name keeps its padding.
    // An all-blank name becomes an empty string.
    for (int k = 17; k >= 0 && (name[k] == ' ' || name[k] == '\0'); --k)
        name[k] = '\0';
    return 1;
}

// After this AsteroidElementFileLoaded is false and ReadAsteroidElementRecord returns 0 until a
// file is identified again.
void ResetAsteroidFileState()
{
    g_asteroidFileLayout = 0;
    g_asteroidRecordLength = 0;
    g_asteroidRecordCount = 0;
    std::memset(g_asteroidLineEnd, 0, sizeof g_asteroidLineEnd);
}
