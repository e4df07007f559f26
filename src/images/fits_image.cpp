// FITS reader and the DSS plate model.
#include "images/fits_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "images/sky_image_state.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

// Reads a FITS image into a global pixel array, works out where it lies on the sky, and converts
// between sky positions and plate pixels. ReadFitsImage gathers header, samples and solution in a
// local FitsImage and copies them to the globals after every check has passed, so a failed read
// leaves the earlier image as it was. A header with AMDX1 gives a plate solution, any other
// accepted header a simple centre and scale. PlatePixelToSky and SkyToPlatePixel work from the
// global PlateSolution, which must therefore hold a plate solution before they are called.
PlateSolutionRecord PlateSolution{};
SkyImageFrameRecord SkyImageFrame{};
std::vector<int32_t> g_skyImagePixels;

namespace {

// A header is a row of 80-byte cards, 36 to a block of 2880 bytes; the keyword takes bytes 0 to 7
// and the value 20 bytes from byte 10.
constexpr size_t kCardBytes = 80;
constexpr size_t kBlockBytes = 2880;
constexpr size_t kValueOffset = 10;
constexpr size_t kValueBytes = 20;
// At 8 bytes a sample this bounds the read buffer to 128 KB, whatever the image size.
constexpr size_t kReadChunkSamples = 16384;
constexpr int kNewtonRounds = 50;
// In millimetres on the plate: for pixels of 25 microns this is 0.00002 of a pixel.
constexpr double kNewtonTolerance = 5e-7;
// Ranges of the header values the program converts. A plate corner and a
// reference pixel lie on the plate (DSS plates are at most 23040 pixels a
// side); plate scales and pixel sizes of every survey lie well inside these.
constexpr int32_t kMaxPlateCorner = 1000000;
constexpr double kMaxPlateScale = 10000.0;   // arc seconds per millimetre
constexpr double kMaxPixelSize = 10000.0;    // microns
constexpr double kMaxCdelt = 180.0;          // degrees per pixel

// Compared without converting to an integer: a value such as 1E30 has no
// integer to convert to.
bool NotGiven(double v) { return std::isfinite(v) && std::trunc(v) == -999999.0; }

// Both ends are included, and a NaN or an infinity is out of range.
bool InRange(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

// Integer conversion of a card value: optional blanks and sign, then the
// leading digits only (so 256.5 gives 256).
int32_t CardInt(const char* value)
{
    // Text without digits gives 0, and a value too large for int32 is held at its limit.
    const long v = std::strtol(value, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Text without a number and values that are not finite give the "not given" value, so the checks
// after the card loop treat them like a missing card.
double CardDouble(const char* value)
{
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    if (end == value || !std::isfinite(v))
        return kFitsNotGiven;
    return v;
}

// Keyword with a 1-based index suffix, "AMDX" + 1..20; returns the index or 0.
int IndexedKey(const char* key, const char* stem, int maxIndex)
{
    const size_t n = std::strlen(stem);
    if (std::strncmp(key, stem, n) != 0)
        return 0;
    // "AMDX13  " gives 13. At most five digits fit behind the shortest stem, so the index cannot
    // overflow, and any other character before the end of the keyword refuses it.
    int index = 0;
    size_t i = n;
    for (; i < 8 && key[i] >= '0' && key[i] <= '9'; ++i)
        index = index * 10 + (key[i] - '0');
    for (; i < 8; ++i)
        if (key[i] != ' ')
            return 0;
    return index >= 1 && index <= maxIndex ? index : 0;
}

bool KeyIs(const char* key, const char* word)
{
    // Padding to eight characters makes the comparison exact, so NAXIS does not match the card
    // NAXIS1.
    char padded[9];
    std::snprintf(padded, sizeof padded, "%-8s", word);
    return std::memcmp(key, padded, 8) == 0;
}

// A message naming a file: the path (the file system's bytes) shows as the
// message box's Windows-1252 text.
std::string WithPath(const char* format, const std::string& filePath)
{
    const std::string path = PathToCp1252Text(filePath);
    // The path replaces the %s, so format length plus path length plus the closing NUL is enough
    // room.
    const size_t size = std::strlen(format) + path.size() + 1;
    std::string text(size, '\0');
    const int n = std::snprintf(text.data(), size, format, path.c_str());
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// FITS stores the most significant byte first. The bytes are put together by shifts, which gives
// the same result on every processor; 0xFF 0xFE as a 16-bit sample is -2.
double Sample(const uint8_t* p, int32_t bitpix)
{
    switch (bitpix) {
    case 8:
        return p[0];
    case 16:
        return static_cast<int16_t>((p[0] << 8) | p[1]);
    case 32:
        return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                                    (static_cast<uint32_t>(p[2]) << 8) | p[3]);
    case -32: {
        const uint32_t u = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                           (static_cast<uint32_t>(p[2]) << 8) | p[3];
        float f;
        // The bit pattern is copied and not cast through a pointer, which the aliasing rules of
        // C++ would not allow.
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    // Reached for -64, the one remaining format the header parser accepts.
    default: {
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u = (u << 8) | p[i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    }
}

// The limits are tested before rounding because a value outside int32 has no defined conversion.
// Samples that are NaN or infinite become 0.
int32_t ToPixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(std::lround(v));
}

// Brings an RA in seconds of time into one day: -60 gives 86340 and 86460 gives 60. A value that
// is not finite gives 0.
float NormaliseRa(float ra)
{
    if (!std::isfinite(ra))
        return 0.0f;
    ra = std::fmod(ra, 86400.0f);
    while (ra >= 86400.0f)
        ra -= 86400.0f;
    while (ra < 0.0f)
        ra += 86400.0f;
    return ra;
}

// Rounds half away from zero; a damaged plate solution can give values that
// are no declination at all, which are held within int32.
int32_t RoundHalfAway(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The conversion below drops the fraction, so half is added away from zero first: 2.5 gives 3
    // and -2.5 gives -3.
    v = v >= 0.0 ? v + 0.5 : v - 0.5;
    return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

}  // namespace

// Reads cards up to END into a local image and checks it as a whole afterwards, because cards may
// come in any order. The caller's image is replaced on success; a value out of range sets its
// badKey and nothing else.
FitsStatus ParseFitsHeader(const uint8_t* bytes, size_t size, double previousPlateScale, FitsImage* image)
{
    FitsImage out;
    PlateSolutionRecord& ps = out.plate;
    for (double& v : ps.amdx)
        v = kAmdNotGiven;
    // The scale of the image before stays in force unless a PLTSCALE card replaces it.
    ps.plateScale = previousPlateScale;
    ps.xPixelSize = kFitsNotGiven;
    ps.yPixelSize = kFitsNotGiven;
    int32_t naxis = -1;
    bool haveBitpix = false;
    bool haveWidth = false;
    bool haveHeight = false;
    bool amdx1Given = false;
    bool plateScaleGiven = false;
    int32_t raH = 0, raM = 0, decD = 0, decM = 0;
    double raS = 0.0, decS = 0.0;
    char sign = '+';

    size = std::min(size, kFitsMaxHeaderBytes);
    size_t cards = 0;
    for (;;) {
        const size_t at = cards * kCardBytes;
        // The loop ends at an END card or here, when less than a whole card is left.
        if (size < at + kCardBytes)
            return kFitsHeaderShort;
        const char* card = reinterpret_cast<const char*>(bytes + at);
        ++cards;
        char key[9];
        std::memcpy(key, card, 8);
        key[8] = '\0';
        // The copy ends with a NUL, so the number conversions cannot run on into the comment part
        // of the card.
        char value[kValueBytes + 1];
        std::memcpy(value, card + kValueOffset, kValueBytes);
        value[kValueBytes] = '\0';
        if (KeyIs(key, "END"))
            break;
        if (KeyIs(key, "NAXIS")) {
            naxis = CardInt(value);
        } else if (KeyIs(key, "NAXIS1")) {
            out.width = CardInt(value);
            haveWidth = true;
        } else if (KeyIs(key, "NAXIS2")) {
            out.height = CardInt(value);
            haveHeight = true;
        } else if (KeyIs(key, "BITPIX")) {
            out.bitpix = CardInt(value);
            haveBitpix = true;
        } else if (KeyIs(key, "CRVAL1") || KeyIs(key, "RA")) {
            // Two keywords share this field; if a header has both, the later card wins.
            out.crval1 = CardDouble(value);
        } else if (KeyIs(key, "CRVAL2") || KeyIs(key, "DEC")) {
            out.crval2 = CardDouble(value);
        } else if (KeyIs(key, "CRPIX1")) {
            out.refX = CardInt(value);
        } else if (KeyIs(key, "CRPIX2")) {
            out.refY = CardInt(value);
        } else if (KeyIs(key, "CDELT1")) {
            // Kept apart from the plate pixel size: DSS headers carry both.
            out.cdelt1 = CardDouble(value);
        } else if (KeyIs(key, "CDELT2")) {
            out.cdelt2 = CardDouble(value);
        } else if (KeyIs(key, "XPIXELSZ") || KeyIs(key, "XPIXSZ")) {
            ps.xPixelSize = CardDouble(value);
        } else if (KeyIs(key, "YPIXELSZ") || KeyIs(key, "YPIXSZ")) {
            ps.yPixelSize = CardDouble(value);
        } else if (KeyIs(key, "PLTSCALE")) {
            ps.plateScale = CardDouble(value);
            plateScaleGiven = true;
        } else if (KeyIs(key, "BSCALE")) {
            out.bscale = CardDouble(value);
        } else if (KeyIs(key, "BZERO")) {
            out.bzero = CardDouble(value);
        } else if (KeyIs(key, "PLTRAH")) {
            raH = CardInt(value);
        } else if (KeyIs(key, "PLTRAM")) {
            raM = CardInt(value);
        } else if (KeyIs(key, "PLTRAS")) {
            raS = CardDouble(value);
        } else if (KeyIs(key, "PLTDECSN")) {
            // The sign is kept apart from the degrees because a Dec of -0 degrees 30' has whole
            // degrees of 0, which cannot be negative.
            sign = std::strchr(value, '-') != nullptr ? '-' : '+';
        } else if (KeyIs(key, "PLTDECD")) {
            decD = CardInt(value);
        } else if (KeyIs(key, "PLTDECM")) {
            decM = CardInt(value);
        } else if (KeyIs(key, "PLTDECS")) {
            decS = CardDouble(value);
        } else if (KeyIs(key, "CNPIX1")) {
            out.cnpix1 = CardInt(value);
        } else if (KeyIs(key, "CNPIX2")) {
            out.cnpix2 = CardInt(value);
        } else if (int i = IndexedKey(key, "PPO", 6)) {
            // IndexedKey returns 0 for a keyword that does not fit, so the chain moves on; PPO3
            // lands in ppo[2].
            ps.ppo[i - 1] = CardDouble(value);
        } else if (int j = IndexedKey(key, "AMDX", 20)) {
            ps.amdx[j - 1] = CardDouble(value);
            if (j == 1)
                amdx1Given = true;
        } else if (int k = IndexedKey(key, "AMDY", 20)) {
            ps.amdy[k - 1] = CardDouble(value);
        }
    }

    // The sides are multiplied in 64 bits and bounded here, before any memory for the pixels is
    // taken.
    const bool formatOk = naxis == 2 && haveWidth && haveHeight && haveBitpix &&
                          (out.bitpix == 8 || out.bitpix == 16 || out.bitpix == 32 || out.bitpix == -32 ||
                           out.bitpix == -64) &&
                          out.width >= 1 && out.height >= 1 && out.width <= kFitsMaxSide &&
                          out.height <= kFitsMaxSide &&
                          static_cast<int64_t>(out.width) * out.height <= kFitsMaxPixels && !NotGiven(out.bscale) &&
                          !NotGiven(out.bzero);
    if (!formatOk)
        return kFitsUnrecognised;
    // Each value the program converts is checked before it is converted; the
    // first one out of its range is named in the message.
    const auto refuse = [&](const char* key) {
        // Written to the caller's image, since the local one is dropped on failure.
        image->badKey = key;
        return kFitsOutOfRange;
    };
    // The presence of AMDX1 alone decides which kind of solution is checked. A missing scale makes
    // the format unrecognised, whereas a PLTSCALE card with a bad value is named to the user.
    if (amdx1Given) {
        // A plate scale carried over from the image before must be usable.
        if (NotGiven(ps.xPixelSize) || NotGiven(ps.yPixelSize) || (!(ps.plateScale > 0.0) && !plateScaleGiven))
            return kFitsUnrecognised;
        // The lower bound keeps zero out: SkyToPlatePixel divides by the plate scale and by both
        // pixel sizes.
        if (!InRange(ps.plateScale, 1e-9, kMaxPlateScale))
            return refuse("PLTSCALE");
        if (!InRange(ps.xPixelSize, 1e-9, kMaxPixelSize))
            return refuse("XPIXELSZ");
        if (!InRange(ps.yPixelSize, 1e-9, kMaxPixelSize))
            return refuse("YPIXELSZ");
        // Half the image width is added to the corner below, and this bound keeps that sum well
        // inside int32.
        if (out.cnpix1 < -kMaxPlateCorner || out.cnpix1 > kMaxPlateCorner)
            return refuse("CNPIX1");
        if (out.cnpix2 < -kMaxPlateCorner || out.cnpix2 > kMaxPlateCorner)
            return refuse("CNPIX2");
        if (raH < 0 || raH > 23)
            return refuse("PLTRAH");
        if (raM < 0 || raM > 59)
            return refuse("PLTRAM");
        if (!InRange(raS, 0.0, 60.0))
            return refuse("PLTRAS");
        if (decD < 0 || decD > 90)
            return refuse("PLTDECD");
        if (decM < 0 || decM > 59)
            return refuse("PLTDECM");
        if (!InRange(decS, 0.0, 60.0))
            return refuse("PLTDECS");
        // The parts can pass one by one and still lie beyond the pole: 90 degrees 30' is 325800
        // arc seconds, above 324000.
        if (decD * 3600.0 + decM * 60.0 + decS > 90.0 * 3600.0)
            return refuse("PLTDECD");
        out.kind = kFitsPlateSolved;
    } else {
        if (NotGiven(out.crval1) || NotGiven(out.crval2) || NotGiven(out.cdelt1) || NotGiven(out.cdelt2))
            return kFitsUnrecognised;
        // Negative degrees are accepted because ReadFitsImage wraps the RA: -30 degrees is -7200
        // seconds and becomes 79200.
        if (!InRange(out.crval1, -360.0, 360.0))
            return refuse("CRVAL1");
        if (!InRange(out.crval2, -90.0, 90.0))
            return refuse("CRVAL2");
        if (out.refX < -kMaxPlateCorner || out.refX > kMaxPlateCorner)
            return refuse("CRPIX1");
        if (out.refY < -kMaxPlateCorner || out.refY > kMaxPlateCorner)
            return refuse("CRPIX2");
        // The sign gives the direction of the axis and is kept; the size is what gets checked, and
        // it must not be zero.
        if (!InRange(std::fabs(out.cdelt1), 1e-12, kMaxCdelt))
            return refuse("CDELT1");
        if (!InRange(std::fabs(out.cdelt2), 1e-12, kMaxCdelt))
            return refuse("CDELT2");
        out.kind = kFitsSimpleWcs;
    }
    // Data starts at the next block boundary: 36 cards are 2880 bytes and stay there, 40 cards are
    // 3200 bytes and go on to 5760.
    out.dataStart = (cards * kCardBytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;

    if (out.kind == kFitsPlateSolved) {
        double sum = 0.0;
        for (double v : ps.amdx)
            sum += v;
        // SkyToPlatePixel reads this letter: 'T' makes it solve the polynomial by iteration, 'F'
        // makes it use the linear PPO terms.
        ps.hasPolynomial = sum != 0.0 ? 'T' : 'F';
        ComputePlateCentre(raH, raM, raS, sign, decD, decM, decS, &ps.plateCentreRa, &ps.plateCentreDec);
        // The reference becomes the middle of the image in plate pixels, replacing what CRPIX1 and
        // CRPIX2 gave: width 301 and corner 5000 give 5150.
        out.refX = out.width / 2 + out.cnpix1;
        out.refY = out.height / 2 + out.cnpix2;
    }
    *image = std::move(out);
    return kFitsOk;
}

// The sides are widened before they are multiplied, and abs is needed because the floating-point
// formats have a negative BITPIX: 500 x 500 at 16 bits is 500000 bytes.
size_t FitsDataBytes(const FitsImage& image)
{
    return static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
           static_cast<size_t>(std::abs(image.bitpix) / 8);
}

namespace {

void ConvertSamples(const uint8_t* p, size_t count, const FitsImage& image, int32_t* out)
{
    const size_t sampleBytes = static_cast<size_t>(std::abs(image.bitpix) / 8);
    // Stored samples are scaled before they are rounded: with BZERO 32768 and BSCALE 1 the sample
    // -32768 becomes 0.
    for (size_t i = 0; i < count; ++i, p += sampleBytes)
        out[i] = ToPixel(image.bzero + image.bscale * Sample(p, image.bitpix));
}

}  // namespace

// Does the same work for a file already in memory and leaves the globals alone. On failure the
// caller's image receives nothing but the name of the bad keyword.
FitsStatus ParseFitsImage(const std::vector<uint8_t>& bytes, double previousPlateScale, FitsImage* image)
{
    FitsImage out;
    const FitsStatus status = ParseFitsHeader(bytes.data(), bytes.size(), previousPlateScale, &out);
    if (status != kFitsOk) {
        image->badKey = out.badKey;
        return status;
    }
    const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // The start is compared first because the sizes are unsigned, and the subtraction would wrap
    // if the data began past the end.
    if (out.dataStart > bytes.size() || bytes.size() - out.dataStart < FitsDataBytes(out))
        return kFitsDataShort;
    out.pixels.resize(count);
    ConvertSamples(bytes.data() + out.dataStart, count, out, out.pixels.data());
    *image = std::move(out);
    return kFitsOk;
}

namespace {

// The header blocks of an open file, up to and including the block with
// END; false when the file ends first or the header passes its bound.
bool ReadHeaderBlocks(std::FILE* f, std::vector<uint8_t>* header)
{
    while (header->size() < kFitsMaxHeaderBytes) {
        const size_t at = header->size();
        header->resize(at + kBlockBytes);
        // A block that is cut short fails even if it holds the END card.
        if (std::fread(header->data() + at, 1, kBlockBytes, f) != kBlockBytes)
            return false;
        // Steps from card to card, so the letters END inside the text of another card do not stop
        // the search.
        for (size_t c = at; c < at + kBlockBytes; c += kCardBytes)
            if (std::memcmp(header->data() + c, "END     ", 8) == 0)
                return true;
    }
    return false;
}

// Reads the samples the header announces, chunk by chunk, into image.
bool ReadSamples(std::FILE* f, FitsImage* image)
{
    const size_t sampleBytes = static_cast<size_t>(std::abs(image->bitpix) / 8);
    const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    if (std::fseek(f, static_cast<long>(image->dataStart), SEEK_SET) != 0)
        return false;
    image->pixels.resize(count);
    std::vector<uint8_t> chunk(kReadChunkSamples * sampleBytes);
    for (size_t done = 0; done < count;) {
        // The last chunk takes what is left: 40000 samples are read as 16384, 16384 and 7232.
        const size_t n = std::min(kReadChunkSamples, count - done);
        if (std::fread(chunk.data(), sampleBytes, n, f) != n)
            return false;
        ConvertSamples(chunk.data(), n, *image, image->pixels.data() + done);
        done += n;
    }
    return true;
}

}  // namespace

FitsKind ReadFitsImage(const std::string& path)
{
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        (void)ShowMessage(WithPath("Error opening file %s.", path), kButtonsOk, kIconError);
        return kFitsFailed;
    }
    // The size the header's data is checked against.
    struct stat info{};
    // If the size cannot be read it counts as 0, and the file is then refused as too short.
    const uint64_t fileSize = fstat(fileno(f), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    std::vector<uint8_t> header;
    FitsImage image;
    FitsStatus status = kFitsHeaderShort;
    if (ReadHeaderBlocks(f, &header))
        status = ParseFitsHeader(header.data(), header.size(), PlateSolution.plateScale, &image);
    // The order matters: the file size is compared with what the header announces before
    // ReadSamples reserves memory for it.
    if (status == kFitsOk &&
        (fileSize < image.dataStart || fileSize - image.dataStart < FitsDataBytes(image) || !ReadSamples(f, &image)))
        status = kFitsDataShort;
    std::fclose(f);
    switch (status) {
    case kFitsOk:
        break;
    case kFitsHeaderShort:
        (void)ShowMessage(WithPath("Error reading header data for file %s", path), kButtonsOk, kIconError);
        return kFitsFailed;
    case kFitsUnrecognised:
        (void)ShowMessage("This FITS format cannot be recognized.", kButtonsOk, kIconError);
        return kFitsFailed;
    case kFitsDataShort:
        (void)ShowMessage(WithPath("Error reading file %s", path), kButtonsOk, kIconError);
        return kFitsFailed;
    case kFitsOutOfRange: {
        // The keyword is put in first and the %s is left for WithPath. Keywords come from the
        // literals in the parser, so they bring no format characters of their own.
        const std::string text = std::string("The value of ") + image.badKey + " in file %s is out of range.";
        (void)ShowMessage(WithPath(text.c_str(), path), kButtonsOk, kIconError);
        return kFitsFailed;
    }
    }

    // From here nothing can fail, and the globals change together. PlateSolution comes first
    // because the conversions below read it.
    PlateSolution = image.plate;
    SkyImageFrame.width = image.width;
    SkyImageFrame.height = image.height;
    SkyImageFrame.refX = image.refX;
    SkyImageFrame.refY = image.refY;
    g_skyImagePixels = std::move(image.pixels);

    if (image.kind == kFitsSimpleWcs) {
        // Both values were checked for range by the header parser.
        SkyImageCoords.centreRa = NormaliseRa(static_cast<float>(image.crval1 * 240.0));
        // Degrees become arc seconds, with the fraction dropped towards zero.
        SkyImageCoords.centreDec = static_cast<int32_t>(image.crval2 * 3600.0);
        // For this kind the two pixel sizes are sizes on the sky and not microns: seconds of time
        // per pixel in RA, widened by the cosine of the Dec, and arc seconds per pixel in Dec. At
        // Dec 60 degrees a CDELT1 of 0.001 gives 0.24 / 0.5 = 0.48 seconds.
        PlateSolution.xPixelSize =
            image.cdelt1 * 240.0 / std::cos(SkyImageCoords.centreDec * kPlateArcsecToRad);
        PlateSolution.yPixelSize = image.cdelt2 * 3600.0;
        // The section is that of the current chart, not of the image, and the corner coordinates
        // are left untouched.
        SkyImageGeometry.sectionHeight = ViewParams.fieldSize;
        SkyImageGeometry.sectionWidth = ChartState.fieldWidth;
        SkyImageGeometry.sectionCentreRa = g_chartCentreRa;
        SkyImageGeometry.sectionCentreDec = g_chartCentreDec;
        return kFitsSimpleWcs;
    }

    const double rx = SkyImageFrame.refX;
    const double ry = SkyImageFrame.refY;
    // Whole-number halves, as in the parser's reference pixel, so that subtracting them leads back
    // to the image's corner on the plate.
    const double hw = SkyImageFrame.width / 2;
    const double hh = SkyImageFrame.height / 2;
    PlatePixelToSky(rx, ry, &SkyImageCoords.centreRa, &SkyImageCoords.centreDec);
    PlatePixelToSky(rx - hw, ry - hh, &SkyImageCoords.minCornerRa, &SkyImageCoords.minCornerDec);
    PlatePixelToSky(rx + hw, ry + hh, &SkyImageCoords.maxCornerRa, &SkyImageCoords.maxCornerDec);
    // Arc seconds per millimetre times microns per pixel times pixels, divided by 1000, gives arc
    // seconds: 67.2 x 25 x 500 / 1000 = 840, or 14 arc minutes.
    SkyImageGeometry.sectionHeight =
        static_cast<float>(PlateSolution.plateScale * PlateSolution.yPixelSize * SkyImageFrame.height / 1000.0);
    SkyImageGeometry.sectionWidth =
        static_cast<float>(PlateSolution.plateScale * PlateSolution.xPixelSize * SkyImageFrame.width / 1000.0);
    SkyImageGeometry.sectionCentreRa = SkyImageCoords.centreRa;
    SkyImageGeometry.sectionCentreDec = SkyImageCoords.centreDec;
    return kFitsPlateSolved;
}

void ComputePlateCentre(int32_t raH, int32_t raM, double raS, char sign, int32_t decD, int32_t decM, double decS,
                        double* ra, double* dec)
{
    *ra = (raH * 3600.0 + raM * 60.0 + raS) * kPlateSecTimeToRad;
    *dec = (decD * 3600.0 + decM * 60.0 + decS) * kPlateArcsecToRad;
    // The sign applies to the finished sum, so -0 degrees 30' gives a negative angle.
    if (sign == '-')
        *dec = -*dec;
}

// Projects a position onto the plane that touches the sky at the plate centre. Angles go in as
// radians and the offsets come out in arc seconds; the centre itself gives 0 and 0.
void SkyToStandard(double ra0, double dec0, double ra, double dec, double* xi, double* eta)
{
    const double c = std::cos(ra - ra0);
    // The cosine of the distance from the centre. It falls to zero at 90 degrees, so the
    // projection has a meaning for positions nearer than that.
    const double d = std::cos(dec0) * std::cos(dec) * c + std::sin(dec0) * std::sin(dec);
    *xi = std::cos(dec) * std::sin(ra - ra0) / d / kPlateArcsecToRad;
    *eta = (std::cos(dec0) * std::sin(dec) - std::sin(dec0) * std::cos(dec) * c) / d / kPlateArcsecToRad;
}

// The reverse of SkyToStandard: offsets in arc seconds go in and radians come out. The RA is
// raised by a full turn when negative but may exceed one, which PlatePixelToSky corrects.
void StandardToSky(double ra0, double dec0, double xi, double eta, double* ra, double* dec)
{
    const double x = xi * kPlateArcsecToRad;
    const double e = eta * kPlateArcsecToRad;
    // For a centre on the equator and eta 0 the inner quotient below divides by zero;
    // floating-point arithmetic makes that infinity, and the Dec comes out as 0, as it should.
    const double t = std::tan(dec0);
    const double da = std::atan2(x / std::cos(dec0), 1.0 - e * t);
    double a = ra0 + da;
    if (a < 0.0)
        a += kPlateTwoPi;
    *ra = a;
    *dec = std::atan(std::cos(a - ra0) / ((1.0 - e * t) / (e + t)));
}

// Takes plate millimetres and gives offsets in arc seconds together with their slopes in x and y.
// In eta the roles of x and y are exchanged. The slopes must match the terms one for one, since
// SkyToPlatePixel steers by them: the term x * r2 has the x slope 3 * x2 + y2. The first 13
// coefficients of each set are used.
void PlatePolynomialWithDerivatives(double x, double y, double* xi, double* xiX, double* xiY, double* eta,
                                    double* etaX, double* etaY)
{
    const double* a = PlateSolution.amdx;
    const double* b = PlateSolution.amdy;
    const double x2 = x * x, y2 = y * y, r2 = x2 + y2;
    *xi = a[0] * x + a[1] * y + a[2] + a[3] * x2 + a[4] * x * y + a[5] * y2 + a[6] * r2 + a[7] * x2 * x +
          a[8] * x2 * y + a[9] * x * y2 + a[10] * y2 * y + a[11] * x * r2 + a[12] * x * r2 * r2;
    *xiX = a[0] + 2 * a[3] * x + a[4] * y + 2 * a[6] * x + 3 * a[7] * x2 + 2 * a[8] * x * y + a[9] * y2 +
           a[11] * (3 * x2 + y2) + a[12] * (5 * x2 * x2 + 6 * x2 * y2 + y2 * y2);
    *xiY = a[1] + a[4] * x + 2 * a[5] * y + 2 * a[6] * y + a[8] * x2 + 2 * a[9] * x * y + 3 * a[10] * y2 +
           a[11] * 2 * x * y + a[12] * 4 * x * y * r2;
    *eta = b[0] * y + b[1] * x + b[2] + b[3] * y2 + b[4] * x * y + b[5] * x2 + b[6] * r2 + b[7] * y2 * y +
           b[8] * x * y2 + b[9] * x2 * y + b[10] * x2 * x + b[11] * y * r2 + b[12] * y * r2 * r2;
    *etaX = b[1] + b[4] * y + 2 * b[5] * x + 2 * b[6] * x + b[8] * y2 + 2 * b[9] * x * y + 3 * b[10] * x2 +
            b[11] * 2 * x * y + b[12] * 4 * x * y * r2;
    *etaY = b[0] + 2 * b[3] * y + b[4] * x + 2 * b[6] * y + 3 * b[7] * y2 + 2 * b[8] * x * y + b[9] * x2 +
            b[11] * (x2 + 3 * y2) + b[12] * (x2 * x2 + 6 * x2 * y2 + 5 * y2 * y2);
}

void PlatePixelToSky(double px, double py, float* ra, int32_t* dec)
{
    const PlateSolutionRecord& ps = PlateSolution;
    // Pixels times microns, less the plate offset, divided by 1000 gives millimetres. x runs
    // against the pixel count: with ppo[2] 177500 and pixels of 25 microns, pixel 7000 lies at 2.5
    // mm.
    const double x = (ps.ppo[2] - px * ps.xPixelSize) / 1000.0;
    const double y = (py * ps.yPixelSize - ps.ppo[5]) / 1000.0;
    double xi, xiX, xiY, eta, etaX, etaY;
    PlatePolynomialWithDerivatives(x, y, &xi, &xiX, &xiY, &eta, &etaX, &etaY);
    double a, d;
    StandardToSky(ps.plateCentreRa, ps.plateCentreDec, xi, eta, &a, &d);
    // A plate centred just below 24h gives angles past a full turn.
    *ra = NormaliseRa(static_cast<float>(a / kPlateSecTimeToRad));
    *dec = RoundHalfAway(d / kPlateArcsecToRad);
}

namespace {

int32_t TruncPixel(double v)
{
    // The test is written so that a NaN fails it too and ends at INT32_MIN.
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return v > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

// Takes radians, whereas PlatePixelToSky gives seconds of time and arc seconds. The return value
// is 1 for a solution and 0 when the iteration did not settle; the pixel is written in both cases,
// so callers have to look at it.
int SkyToPlatePixel(double ra, double dec, int32_t* px, int32_t* py)
{
    const PlateSolutionRecord& ps = PlateSolution;
    double xiT, etaT;
    SkyToStandard(ps.plateCentreRa, ps.plateCentreDec, ra, dec, &xiT, &etaT);
    if (ps.hasPolynomial != 'T') {
        // The linear PPO terms work on offsets in radians and give microns, so the arc seconds are
        // converted back.
        const double xi = xiT * kPlateArcsecToRad;
        const double eta = etaT * kPlateArcsecToRad;
        *px = TruncPixel((ps.ppo[0] * xi + ps.ppo[1] * eta + ps.ppo[2]) / ps.xPixelSize + 0.5);
        *py = TruncPixel((ps.ppo[3] * xi + ps.ppo[4] * eta + ps.ppo[5]) / ps.yPixelSize + 0.5);
        return 1;
    }
    // The first guess ignores distortion: 672 arc seconds at 67.2 per millimetre is 10 mm.
    double x = xiT / ps.plateScale;
    double y = etaT / ps.plateScale;
    int converged = 0;
    for (int round = 0; round < kNewtonRounds; ++round) {
        double xi, fx, fy, eta, gx, gy;
        PlatePolynomialWithDerivatives(x, y, &xi, &fx, &fy, &eta, &gx, &gy);
        const double f = xi - xiT;
        const double g = eta - etaT;
        const double det = fx * gy - fy * gx;
        // Without a usable determinant there is no next step; the loop ends unconverged with the
        // last x and y.
        if (det == 0.0 || !std::isfinite(det))
            break;
        // One Newton step for two unknowns: the pair of linear equations is solved for the dx and
        // dy that would bring both errors to zero.
        const double dx = (-f * gy + g * fy) / det;
        const double dy = (-g * fx + f * gx) / det;
        x += dx;
        y += dy;
        // Both steps must be small, and they have already been added, so the result includes the
        // last correction.
        if (std::fabs(dx) < kNewtonTolerance && std::fabs(dy) < kNewtonTolerance) {
            converged = 1;
            break;
        }
    }
    *px = TruncPixel((ps.ppo[2] - 1000.0 * x) / ps.xPixelSize + 0.5);
    *py = TruncPixel((1000.0 * y + ps.ppo[5]) / ps.yPixelSize + 0.5);
    return converged;
}
