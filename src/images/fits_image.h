// FITS sky-survey images and the plate astrometry of the Digitized Sky Survey.
//
// ReadFitsImage reads a FITS file (chosen by the user, or "dss_fits.dat" left
// by dssfetch) into the sky image (g_skyImagePixels, SkyImageFrame) and fills
// PlateSolution, SkyImageCoords and the section of SkyImageGeometry. The plate
// solution ties plate pixels to the sky: the plate-origin values PPO1..PPO6,
// the AMDX/AMDY polynomial and the plate centre. The RealSky plate reader and
// the thumbnail loader fill the same record from their own headers.
//
// Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Angle factors of the plate model.
inline constexpr double kPlateArcsecToRad = 4.848136811095278e-06;
inline constexpr double kPlateSecTimeToRad = 7.272205216642918e-05;
inline constexpr double kPlateTwoPi = 6.28318530717958;

// The marker of a numeric header value the header did not give.
inline constexpr double kFitsNotGiven = -999999.1;
inline constexpr double kAmdNotGiven = -999999.0;

struct PlateSolutionRecord {
    int32_t plateWidthPx = 14000;   // set by the RealSky plate-header reader
    int32_t plateHeightPx = 13999;
    double plateScale = 0.0;        // arc seconds per millimetre (PLTSCALE)
    double xPixelSize = 0.0;        // microns (XPIXELSZ)
    double yPixelSize = 0.0;        // microns (YPIXELSZ)
    double ppo[6] = {};
    double amdx[20] = {};
    double amdy[20] = {};
    double plateCentreRa = 0.0;     // radians
    double plateCentreDec = 0.0;    // radians
    char hasPolynomial = 'T';       // 'T' polynomial, 'F' linear PPO form
};

extern PlateSolutionRecord PlateSolution;

// Reference pixel (plate pixels) and size of g_skyImagePixels.
struct SkyImageFrameRecord {
    int32_t refX = 0;
    int32_t refY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

extern SkyImageFrameRecord SkyImageFrame;

// The sky image, SkyImageFrame.width values per row, row 0 first. 32-bit so
// that every FITS sample format fits without wrapping; empty when no image is
// loaded.
extern std::vector<int32_t> g_skyImagePixels;

// Result of ReadFitsImage.
enum FitsKind : int {
    kFitsFailed = 0,
    kFitsSimpleWcs = 1,    // CRVAL/CDELT only; never drawn
    kFitsPlateSolved = 2,  // AMDX present
};

enum FitsStatus : int {
    kFitsOk = 0,
    kFitsHeaderShort,   // "Error reading header data for file %s"
    kFitsUnrecognised,  // "This FITS format cannot be recognized."
    kFitsDataShort,     // "Error reading file %s"
    kFitsOutOfRange,    // "The value of %s in file %s is out of range." (FitsImage::badKey)
};

// Bounds of what the reader takes, checked on the header before any data is
// read: a header of at most kFitsMaxHeaderBytes, an image of at most
// kFitsMaxSide pixels a side and kFitsMaxPixels in all (far above any survey
// extract, far below what would exhaust memory).
inline constexpr size_t kFitsMaxHeaderBytes = 100 * 2880;
inline constexpr int32_t kFitsMaxSide = 16384;
inline constexpr int64_t kFitsMaxPixels = 32LL * 1024 * 1024;

// Everything one FITS file holds that the program uses.
struct FitsImage {
    FitsKind kind = kFitsFailed;
    PlateSolutionRecord plate;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refX = 0;            // CRPIX1 (integer part) until the plate solution replaces it
    int32_t refY = 0;
    int32_t cnpix1 = 0;
    int32_t cnpix2 = 0;
    double crval1 = kFitsNotGiven;   // degrees
    double crval2 = kFitsNotGiven;
    double cdelt1 = kFitsNotGiven;   // degrees per pixel
    double cdelt2 = kFitsNotGiven;
    int32_t bitpix = 0;
    double bscale = 1.0;
    double bzero = 0.0;
    size_t dataStart = 0;            // byte offset of the data (whole 2880-byte blocks)
    const char* badKey = "";         // the keyword of a kFitsOutOfRange value
    std::vector<int32_t> pixels;
};

// Parses the header in bytes[0, size) and checks every value the program
// converts against its range (a centre beyond the pole, a plate scale or
// pixel size that is not a size, a plate corner, reference pixel or image
// beyond the bounds are refused). Fills everything but the pixels, and dataStart. Never reads
// outside the bytes given.
[[nodiscard]] FitsStatus ParseFitsHeader(const uint8_t* bytes, size_t size, double previousPlateScale,
                                         FitsImage* image);

// Bytes of sample data the header announces.
[[nodiscard]] size_t FitsDataBytes(const FitsImage& image);

// Parses a whole FITS file held in memory (ParseFitsHeader, then the
// samples). previousPlateScale is kept when the header gives no PLTSCALE. The plate centre and polynomial choice are set
// for a plate-solved file. Never reads outside bytes.
[[nodiscard]] FitsStatus ParseFitsImage(const std::vector<uint8_t>& bytes, double previousPlateScale,
                                        FitsImage* image);

// Reads the file at path and, on success, makes it the current sky image
// (PlateSolution, SkyImageFrame, g_skyImagePixels, SkyImageCoords, the section
// of SkyImageGeometry). The header is read and checked first, and the data it
// announces checked against the file's size, before any data is read; only
// those bytes are read, never the rest of the file. Shows the failure's
// message and returns kFitsFailed on failure, leaving the previous image as
// it was.
[[nodiscard]] FitsKind ReadFitsImage(const std::string& path);

// Plate pixel to sky: RA seconds of time (0 to under 86400), Dec arc seconds.
void PlatePixelToSky(double x, double y, float* ra, int32_t* dec);
// Sky (radians) to the nearest plate pixel; 1 success, 0 not converged (x and
// y are written in both cases).
[[nodiscard]] int SkyToPlatePixel(double ra, double dec, int32_t* x, int32_t* y);
// Plate centre in radians from its sexagesimal header values.
void ComputePlateCentre(int32_t raH, int32_t raM, double raS, char sign, int32_t decD, int32_t decM,
                        double decS, double* ra, double* dec);
// Gnomonic projection about (ra0, dec0); angles radians, xi/eta arc seconds.
void SkyToStandard(double ra0, double dec0, double ra, double dec, double* xi, double* eta);
void StandardToSky(double ra0, double dec0, double xi, double eta, double* ra, double* dec);
// The plate polynomial at (x, y) millimetres and its partial derivatives.
void PlatePolynomialWithDerivatives(double x, double y, double* xi, double* xiX, double* xiY, double* eta,
                                    double* etaX, double* etaY);
