// RealSky / DSS plate selection and tile assembly.
#include "images/realsky_plates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "images/fits_image.h"
#include "images/hcompress.h"
#include "images/sky_image_state.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/message_box.h"
#include "platform/profile_settings.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/global_params.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"

// Turns the sky section that SkyImageGeometry asks for into plate pixels. LoadRealSkySection scans
// the plate list, reads the header of each nearby plate into the shared PlateSolution and gathers
// candidates, from which one is taken by remembered name, rank or disc number, or through the
// hook. The chosen header is then read again, because the scan may have left another plate's
// solution in that global. AssemblePlateSection copies the tiles under the section into one buffer
// and replaces g_skyImagePixels and SkyImageFrame at its very end, so a tile that fails leaves the
// previous pixels in place.
std::vector<PlateCandidate> g_plateCandidates;
// Index into g_plateCandidates. It is set before the hook runs, may be changed there, and is
// clamped to the table afterwards.
int32_t g_selectedPlate = 0;
// Disc number of the plate chosen last, 0 until there is one. In disc mode ChoosePlateCandidate
// prefers a candidate on this disc, which spares a change of discs.
int16_t g_lastPlateCd = 0;
void (*g_selectRealSkyPlateHook)() = nullptr;

namespace {

constexpr double kMaxPlateDistance = 15300.0;   // arc seconds from the section centre
constexpr double kPlateScaleArcsecPerMm = 67.2;
constexpr double kPolynomialThreshold = 1e-5;
// A thousandth of an arc second. Near a cosine of 1 acos cannot resolve such angles, so
// PlateAngularDistance returns exactly 0 below this limit in both coordinates.
constexpr double kSameAngle = 0.001 * kPlateArcsecToRad;
// Upper bound of a margin, far above the plate's 14000 pixels, so the real edge distances decide.
constexpr int32_t kNoMargin = 999999;
constexpr size_t kMaxTileBytes = 8u * 1024 * 1024;   // a 500 x 500 tile is far smaller
// One character for a tile row or column. The 28 tiles use '0' to 'r'; row 2, column 1 gives the
// extension "21".
constexpr char kTileDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

bool DssMode() { return g_plateSourceMode == 2; }

void Say(const std::string& text) { (void)ShowMessage(text, kButtonsOk, kIconError); }

// An empty folder stands for the current one. The result is empty when nothing matches, which
// callers must test.
std::string Lookup(const std::string& folder, const std::string& name)
{
    return FindFileNoCase(folder.empty() ? "." : folder, name);
}

std::string RealSkyFolder()
{
    // The trailing slashes go because callers join with "/"; the length test keeps a lone "/" as
    // the root folder.
    std::string folder = LocalPathFromStored(g_realSkyDiskPath);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "." : folder;
}

// Decodes one tile stream; false after its message.
bool DecodeTile(const std::vector<uint8_t>& bytes, HDecodedImage* tile)
{
    const HDecodeStatus status = DecodeHCompressImage(bytes.data(), bytes.size(), tile);
    if (status != kHDecodeOk) {
        // The tile's detail field is read even though decoding failed, since the message text
        // takes it.
        Say(HDecodeMessage(status, tile->detail));
        return false;
    }
    return true;
}

// Reads tile number index, 0 to 783, from a packed plate. The tile ends where the next entry
// begins, which is why the table has one offset more than there are tiles. Row 2, column 1 is
// index 57, so its limits stand at table bytes 228 and 232.
bool ReadPackedPlateTile(const std::string& path, int32_t index, HDecodedImage* tile)
{
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        Say(FormatText("Error opening RealSky file %s", PathToCp1252Text(path).c_str()));
        return false;
    }
    uint8_t table[kPackedOffsetCount * 4];
    const bool haveTable = std::fread(table, 1, sizeof table, f) == sizeof table;
    const long fileSize = OpenFileSize(f);
    if (!haveTable) {
        std::fclose(f);
        Say(FormatText("Error reading header of %s.", PathToCp1252Text(path).c_str()));
        return false;
    }
    const uint32_t begin = GetU32(table + 4 * index);
    const uint32_t end = GetU32(table + 4 * (index + 1));
    std::vector<uint8_t> bytes;
    // The order matters: end >= begin is settled before the unsigned subtraction, which would
    // otherwise wrap to a huge length, and a failed size query (negative) is ruled out before the
    // cast. A tile cannot begin inside the 3140-byte table.
    bool ok = begin >= sizeof table && end >= begin && fileSize >= 0 && end <= static_cast<uint64_t>(fileSize) &&
              end - begin <= kMaxTileBytes;
    if (ok) {
        // An entry with equal offsets gives an empty buffer; zero bytes then count as read and the
        // decoder is handed a length of 0.
        bytes.resize(end - begin);
        ok = std::fseek(f, static_cast<long>(begin), SEEK_SET) == 0 &&
             std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (!ok) {
        Say(FormatText("Error reading file %s", PathToCp1252Text(path).c_str()));
        return false;
    }
    return DecodeTile(bytes, tile);
}

// Reads a disc tile, where the whole file is one stream. Unlike an empty entry of a packed plate,
// an empty file is refused here, before the decoder.
bool ReadTileFile(const std::string& path, HDecodedImage* tile)
{
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        Say(FormatText("Error opening RealSky file %s", PathToCp1252Text(path).c_str()));
        return false;
    }
    // The size is checked before anything is read, so a file far larger than
    // any tile is refused at once instead of being loaded whole.
    const long size = OpenFileSize(f);
    std::vector<uint8_t> bytes;
    bool ok = size > 0 && static_cast<uint64_t>(size) <= kMaxTileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (!ok) {
        Say(FormatText("Error reading file %s", PathToCp1252Text(path).c_str()));
        return false;
    }
    return DecodeTile(bytes, tile);
}

// The entry of a drive letter in the profile's drive section ("D").
std::string DriveEntry(char letter)
{
    // Folds a to z without the locale, so 'e' and 'E' share one profile entry. Other characters
    // pass unchanged.
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    return std::string(1, upper);
}

// The folder the survey disc's drive stands for: the folder set for its
// letter, else the program folder (the rule for drive roots in stored paths).
std::string DiscRoot()
{
    std::string root = DriveFolder(GlobalParams.dssCdDrive);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root.empty() ? "." : root;
}

// The disc tile of a plate: <name>/<name>.<row><column> under the disc root.
std::string DiscTilePath(const std::string& root, const std::string& name, int32_t row, int32_t column)
{
    // Row comes before column. AssemblePlateSection replaces these last two characters to reach
    // the other tiles, so the path must end with them.
    const std::string file = name + "." + kTileDigits[row] + kTileDigits[column];
    const std::string folder = root == "." ? name : root + "/" + name;
    const std::string found = FindFileNoCase(folder, file);
    // When the file is not there the expected path is returned instead of an empty one, so the
    // caller can test it for readability and go on to prompt.
    return found.empty() ? folder + "/" + file : found;
}

// Converts a section in arc seconds to whole plate pixels, rounding to the nearest. It reads
// PlateSolution, so the plate's header must have been loaded first.
void SectionSize(double sectionWidth, double sectionHeight, int32_t* width, int32_t* height)
{
    const PlateSolutionRecord& ps = PlateSolution;
    // Arc seconds become millimetres, then thousandths, then pixels: 300 / 67.2 * 1000 / 25.28445
    // = 176.56, and with 0.5 added the cast yields 177. A result that is not finite becomes 0
    // below, and the clamp keeps the cast within int32 range.
    const double w = sectionWidth / ps.plateScale * 1000.0 / ps.xPixelSize + 0.5;
    const double h = sectionHeight / ps.plateScale * 1000.0 / ps.yPixelSize + 0.5;
    *width = std::isfinite(w) ? static_cast<int32_t>(std::clamp(w, -1e6, 1e6)) : 0;
    *height = std::isfinite(h) ? static_cast<int32_t>(std::clamp(h, -1e6, 1e6)) : 0;
}

// The target must hold 8 bytes. At most 7 characters are copied over the zeroed buffer, so it is
// terminated even when the source has no NUL in its first 7 bytes.
void CopyName(char* to, const char* from)
{
    std::memset(to, 0, 8);
    std::memcpy(to, from, strnlen(from, 7));
}

}  // namespace

std::string DriveFolder(char letter)
{
    if (letter == '\0')
        return {};
    return GetProfileString(kDriveFolderSection, DriveEntry(letter).c_str(), "");
}

bool SetDriveFolder(char letter, const std::string& folder)
{
    // A NUL letter names no drive and returns false without writing to the profile.
    return letter != '\0' && WriteProfileString(kDriveFolderSection, DriveEntry(letter).c_str(), folder);
}

std::vector<PlateListEntry> ParsePlateList(const std::vector<uint8_t>& bytes)
{
    std::vector<PlateListEntry> list;
    // Comparing the record's end with the size drops an incomplete tail: 40 bytes give two records
    // and the last 6 are ignored.
    for (size_t at = 0; at + kPlateListRecordBytes <= bytes.size(); at += kPlateListRecordBytes) {
        PlateListEntry e;
        e.ra = GetF32(bytes.data() + at);
        e.dec = GetF32(bytes.data() + at + 4);
        e.cd = GetI16(bytes.data() + at + 8);
        std::memcpy(e.name, bytes.data() + at + 10, 7);
        // The file's name field may use all 7 bytes without a terminator.
        e.name[7] = '\0';
        // Each complete record is kept, even an odd one, because its position in this list is also
        // its record number in the header file.
        list.push_back(e);
    }
    return list;
}

// Reads exactly kPlateHeaderBytes at most, so r must point to a full record. Fields the record
// does not carry, such as ppo[1] and ppo[3], stay as the default record sets them.
void DecodePlateHeader(const uint8_t* r, PlateSolutionRecord* ps)
{
    *ps = PlateSolutionRecord{};
    ps->plateWidthPx = kPlateWidth;
    ps->plateHeightPx = kPlateHeight;
    ps->plateScale = kPlateScaleArcsecPerMm;
    ps->xPixelSize = GetF64(r + 0);
    ps->yPixelSize = GetF64(r + 8);
    ps->ppo[0] = GetF64(r + 16);
    ps->ppo[2] = GetF64(r + 24);
    ps->ppo[4] = GetF64(r + 32);
    ps->ppo[5] = GetF64(r + 40);
    for (int i = 0; i < 6; ++i) {
        ps->amdx[i] = GetF64(r + 48 + 8 * i);
        ps->amdy[i] = GetF64(r + 136 + 8 * i);
    }
    // The record stores 11 coefficients per axis as 6 and 5. The second group goes to indexes 7 to
    // 11, so index 6 is skipped and keeps its default.
    for (int i = 0; i < 5; ++i) {
        ps->amdx[7 + i] = GetF64(r + 96 + 8 * i);
        ps->amdy[7 + i] = GetF64(r + 184 + 8 * i);
    }
    ps->plateCentreRa = GetF64(r + 224) * kPlateSecTimeToRad;
    ps->plateCentreDec = GetF64(r + 232) * kPlateArcsecToRad;
    double sum = 0.0;
    // The signed sum of the x coefficients decides whether the plate has a polynomial. The sum is
    // tested by magnitude, so a negative one counts as well.
    for (double v : ps->amdx)
        sum += v;
    ps->hasPolynomial = std::fabs(sum) >= kPolynomialThreshold ? 'T' : 'F';
}

bool ReadPlateHeaderInto(int32_t n, PlateSolutionRecord* plate)
{
    const std::string path = Lookup(".", DssMode() ? "dss-hhh.bin" : "rs-hhh.bin");
    uint8_t record[kPlateHeaderBytes];
    // Record n starts at n * 247; a negative n is refused before any read. Decoding goes to a
    // local copy, so *plate changes only after the values have passed the checks.
    bool ok = n >= 0 && ReadFileBytesAt(path, static_cast<long>(n) * kPlateHeaderBytes, record, sizeof record);
    PlateSolutionRecord read;
    if (ok) {
        DecodePlateHeader(record, &read);
        // Values that make the plate model meaningless are a damaged record.
        ok = read.xPixelSize > 0.0 && read.yPixelSize > 0.0 && std::isfinite(read.plateCentreRa) &&
             std::isfinite(read.plateCentreDec);
    }
    if (!ok) {
        Say(DssMode() ? "Error reading DSS header file DSS-HHH.BIN." : "Error reading RealSky header file RS-HHH.BIN.");
        return false;
    }
    *plate = read;
    return true;
}

bool ReadPlateHeader(int32_t n) { return ReadPlateHeaderInto(n, &PlateSolution); }

// Uses the spherical law of cosines on polar distances. A right ascension difference across 0h
// needs no special care, since the cosine is periodic.
double PlateAngularDistance(double ra1, double dec1, double ra2, double dec2)
{
    const double da = (ra1 - ra2) * kPlateSecTimeToRad;
    const double d1 = dec1 * kPlateArcsecToRad;
    const double d2 = dec2 * kPlateArcsecToRad;
    if (std::fabs(da) < kSameAngle && std::fabs(d1 - d2) < kSameAngle)
        return 0.0;
    const double halfPi = M_PI / 2.0;
    const double c = std::sin(halfPi - d1) * std::sin(halfPi - d2) * std::cos(da) +
                     std::cos(halfPi - d1) * std::cos(halfPi - d2);
    // Rounding can push c slightly past 1 or -1, where acos would return NaN; the clamp prevents
    // that.
    return std::fabs(std::acos(std::clamp(c, -1.0, 1.0)) / kPlateArcsecToRad);
}

// Each round gives the next rank to the largest margin left and then zeroes it in the working
// copy. Margins 500, 900, 500, 100 get ranks 1, 0, 2, 3: the strict comparison lets the earlier
// 500 win.
void RankPlateCandidates(std::vector<PlateCandidate>* candidates)
{
    std::vector<int32_t> margins;
    for (const PlateCandidate& c : *candidates)
        margins.push_back(c.margin);
    for (size_t r = 0; r < candidates->size(); ++r) {
        size_t best = 0;
        int32_t bestMargin = 0;
        for (size_t i = 0; i < margins.size(); ++i)
            if (margins[i] > bestMargin) {
                bestMargin = margins[i];
                best = i;
            }
        (*candidates)[best].rank = static_cast<int16_t>(r);
        margins[best] = 0;
    }
}

int32_t ChoosePlateCandidate(const std::vector<PlateCandidate>& c, bool hardDriveMode, const char* remembered,
                             int16_t lastCd)
{
    const int32_t n = static_cast<int32_t>(c.size());
    // The remembered name goes before all other rules, even for a plate that is not on the hard
    // drive. "B0045yz" matches "B0045", while "B004" does not, because its terminator differs from
    // '5'.
    for (int32_t i = 0; i < n; ++i)
        if (std::strncmp(c[i].name, remembered, 5) == 0)
            return i;
    // Returns the accepted candidate with the lowest rank, or -1 when none is accepted. The ranks
    // must have been set beforehand.
    const auto lowest = [&](auto accept) {
        int32_t pick = -1;
        for (int32_t i = 0; i < n; ++i)
            if (accept(c[i]) && (pick < 0 || c[i].rank < c[pick].rank))
                pick = i;
        return pick;
    };
    if (hardDriveMode) {
        // XX and XV plates are a second choice, taken when no other plate is on the drive. With
        // nothing on the drive the result is index 0.
        int32_t pick = lowest([](const PlateCandidate& p) { return p.onHardDrive && !p.xxOrXv; });
        if (pick < 0)
            pick = lowest([](const PlateCandidate& p) { return p.onHardDrive != 0; });
        return pick < 0 ? 0 : pick;
    }
    int32_t pick = lowest([](const PlateCandidate& p) { return !p.xxOrXv; });
    if (pick < 0)
        pick = lowest([](const PlateCandidate&) { return true; });
    // Staying with the disc loaded last outweighs rank and the XX/XV rule, but a pick already on
    // that disc stands.
    if (pick >= 0 && c[pick].cd != lastCd)
        for (int32_t i = 0; i < n; ++i)
            if (c[i].cd == lastCd)
                return i;
    return pick < 0 ? 0 : pick;
}

bool AssemblePlateSection(const std::string& path, bool onHardDrive, int32_t refX, int32_t refY, int32_t width,
                          int32_t height)
{
    // With refX 1000 and width 177, x0 is 912 and the last column 1088, so tile columns 1 and 2
    // are needed. The limits are clamped to the 28 tiles.
    const int32_t x0 = refX - width / 2;
    const int32_t y0 = refY - height / 2;
    const int32_t tx0 = std::max(x0 / kTileSide, 0);
    const int32_t tx1 = std::min((x0 + width - 1) / kTileSide, kPlateTiles - 1);
    const int32_t ty0 = std::max(y0 / kTileSide, 0);
    const int32_t ty1 = std::min((y0 + height - 1) / kTileSide, kPlateTiles - 1);
    if (width <= 0 || height <= 0 || tx1 < tx0 || ty1 < ty0) {
        Say("Image section not found on plate.");
        return false;
    }
    // Pixels that no tile covers keep the value 0.
    std::vector<int32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (int32_t tx = tx0; tx <= tx1; ++tx) {
        for (int32_t ty = ty0; ty <= ty1; ++ty) {
            HDecodedImage tile;
            std::string tilePath = path;
            if (onHardDrive) {
                if (!ReadPackedPlateTile(path, ty * kPlateTiles + tx, &tile))
                    return false;
            } else {
                // The first tile's path is a pattern: its last two characters are exchanged for
                // this tile's row and column. If that spelling is not readable, the folder is
                // searched without regard to case.
                tilePath = path.substr(0, path.size() - 2) + kTileDigits[ty] + kTileDigits[tx];
                if (!StoredFileReadable(tilePath)) {
                    const size_t slash = tilePath.rfind('/');
                    const std::string found = slash == std::string::npos
                                                  ? FindFileNoCase(".", tilePath)
                                                  : FindFileNoCase(tilePath.substr(0, slash), tilePath.substr(slash + 1));
                    if (!found.empty())
                        tilePath = found;
                }
                if (!ReadTileFile(tilePath, &tile))
                    return false;
            }
            // 28 tiles of 500 make 14000 rows but the plate has 13999, so the last tile row is one
            // short.
            const int32_t rows = ty == kPlateTiles - 1 ? kTileSide - 1 : kTileSide;
            // In the decoded image ny is the length of a row and nx the number of rows. The copy
            // below indexes by this layout, so both are checked first.
            if (tile.ny != kTileSide || tile.nx != rows) {
                char text[400];
                std::snprintf(text, sizeof text, "Bad image size for %s:\nshould be 500 %3d, but is %3d %3d",
                              tilePath.c_str(), rows, tile.ny, tile.nx);
                Say(text);
                return false;
            }
            // The tile's part of the section, in section coordinates with exclusive ends. For x0 =
            // 912 and width 177, tile column 1 fills 0 to 87 and column 2 fills 88 to 176, without
            // gap or overlap.
            const int32_t sy0 = std::max(ty * kTileSide - y0, 0);
            const int32_t sy1 = std::min(ty * kTileSide + rows - y0, height);
            const int32_t sx0 = std::max(tx * kTileSide - x0, 0);
            const int32_t sx1 = std::min(tx * kTileSide + kTileSide - x0, width);
            for (int32_t sy = sy0; sy < sy1; ++sy) {
                const int32_t row = y0 + sy - kTileSide * ty;
                for (int32_t sx = sx0; sx < sx1; ++sx) {
                    const int32_t col = x0 + sx - kTileSide * tx;
                    pixels[static_cast<size_t>(sy) * width + sx] =
                        std::clamp(tile.a[static_cast<size_t>(row) * tile.ny + col], -32768, 32767);
                }
            }
        }
    }
    g_skyImagePixels = std::move(pixels);
    SkyImageFrame = {refX, refY, width, height};
    return true;
}

bool LoadRealSkySection()
{
    const char* listName = DssMode() ? "dssplate.lis" : "platens.lis";
    std::vector<uint8_t> listBytes;
    const std::string listPath = Lookup(".", listName);
    if (listPath.empty() || !ReadWholeFile(listPath, &listBytes)) {
        Say(FormatText("Error opening file %s.", listName));
        return false;
    }
    const double centreRa = SkyImageGeometry.sectionCentreRa;
    const double centreDec = SkyImageGeometry.sectionCentreDec;
    const double raRad = centreRa * kPlateSecTimeToRad;
    const double decRad = centreDec * kPlateArcsecToRad;
    std::vector<PlateCandidate> table, overflow;
    const std::vector<PlateListEntry> list = ParsePlateList(listBytes);
    for (size_t n = 0; n < list.size(); ++n) {
        const PlateListEntry& e = list[n];
        // This cheap test comes first so that headers are read for nearby plates only; 15300 arc
        // seconds are 4.25 degrees.
        if (PlateAngularDistance(centreRa, centreDec, e.ra, e.dec) > kMaxPlateDistance)
            continue;
        // A damaged header shows its message and drops this plate, and the scan goes on.
        if (!ReadPlateHeader(static_cast<int32_t>(n)))
            continue;
        int32_t refX = 0, refY = 0;
        if (SkyToPlatePixel(raRad, decRad, &refX, &refY) == 0 || refX < 0 || refX > kPlateWidth || refY < 0 ||
            refY > kPlateHeight)
            continue;
        // Distance of the section centre from the nearest edge. Pixel (1000, 1500) gives 1000, the
        // smallest of 12499, 1500, 1000 and 13000.
        const int32_t margin = std::min({kNoMargin, kPlateHeight - refY, refY, refX, kPlateWidth - refX});
        int32_t width = 0, height = 0;
        SectionSize(SkyImageGeometry.sectionWidth, SkyImageGeometry.sectionHeight, &width, &height);
        PlateCandidate c;
        c.cd = e.cd;
        c.margin = margin;
        c.record = static_cast<int32_t>(n);
        CopyName(c.name, e.name);
        c.xxOrXv = std::strncmp(e.name, "XX", 2) == 0 || std::strncmp(e.name, "XV", 2) == 0;
        const auto named = [&](const std::vector<PlateCandidate>& v) {
            return std::any_of(v.begin(), v.end(), [&](const PlateCandidate& p) { return std::strncmp(p.name, c.name, 7) == 0; });
        };
        // The whole section must lie strictly inside the plate. At a width of 177, refX may run
        // from 89 to 13911.
        const bool fits = refX - width / 2 > 0 && refX + width / 2 < kPlateWidth && refY - height / 2 > 0 &&
                          refY + height / 2 < kPlateHeight;
        if (fits && table.size() < kMaxPlateCandidates) {
            if (!named(table))
                table.push_back(c);
        } else if (!named(overflow) && overflow.size() < kMaxPlateCandidates) {
            overflow.push_back(c);
        }
    }
    // Plates that would cut the section off are used when none holds it whole; the section is then
    // trimmed further down.
    if (table.empty()) {
        if (overflow.empty()) {
            Say("Plate data not found.");
            return false;
        }
        table = overflow;
    }
    const bool hardDriveMode = GlobalParams.realSkyReadHardDrive != 0;
    const std::string folder = RealSkyFolder();
    const auto onDrive = [&](const PlateCandidate& p) {
        return StoredFileReadable(FindFileNoCase(folder, std::string(p.name) + ".bin"));
    };
    // A single candidate skips ranking, remembered name and hook, so the index must already be 0.
    g_selectedPlate = 0;
    if (table.size() > 1) {
        RankPlateCandidates(&table);
        int onDriveCount = 0;
        if (hardDriveMode) {
            for (PlateCandidate& p : table) {
                p.onHardDrive = onDrive(p) ? 1 : 0;
                onDriveCount += p.onHardDrive;
            }
            // With the disc allowed, a plate missing from the drive is no error: loading goes on
            // to the disc below.
            if (onDriveCount == 0 && GlobalParams.realSkyUseCd == 0) {
                Say("Plate for this field could not be found on hard drive.");
                return false;
            }
        }
        char remembered[8];
        CopyName(remembered, GlobalParams.realSkyPlateName);
        g_selectedPlate = ChoosePlateCandidate(table, hardDriveMode, remembered, g_lastPlateCd);
        // Published before the hook so that the dialog can show the table, and read back after it.
        // A sole plate on the hard drive leaves nothing to ask, so the hook is skipped.
        g_plateCandidates = table;
        if (!(hardDriveMode && onDriveCount == 1) && GlobalParams.dssShowAltPlates != 0 && g_selectRealSkyPlateHook)
            g_selectRealSkyPlateHook();
        table = g_plateCandidates;
        g_selectedPlate = std::clamp<int32_t>(g_selectedPlate, 0, static_cast<int32_t>(table.size()) - 1);
    } else if (hardDriveMode) {
        table[0].onHardDrive = onDrive(table[0]) ? 1 : 0;
    }
    g_plateCandidates = table;
    const PlateCandidate chosen = table[static_cast<size_t>(g_selectedPlate)];
    g_lastPlateCd = chosen.cd;
    if (!ReadPlateHeader(chosen.record))
        return false;
    int32_t refX = 0, refY = 0;
    if (SkyToPlatePixel(raRad, decRad, &refX, &refY) == 0) {
        Say("Error getting X, Y position.");
        return false;
    }
    int32_t width = 0, height = 0;
    SectionSize(SkyImageGeometry.sectionWidth, SkyImageGeometry.sectionHeight, &width, &height);
    // Trimming keeps the centre and shortens both sides: refX 50 with width 177 would start at
    // -38, so the width becomes 100 and the section starts at 0.
    if (refX - width / 2 < 0)
        width = 2 * refX;
    if (refX + width / 2 > kPlateHeight)
        width = 2 * (kPlateHeight - refX);
    if (refY - height / 2 < 0)
        height = 2 * refY;
    if (refY + height / 2 > kPlateHeight)
        height = 2 * (kPlateHeight - refY);
    // Stores the size really loaded. A request for 300 arc seconds became 177 pixels, which is
    // about 300.74, and asking again with that gives 177 once more.
    SkyImageGeometry.sectionWidth = static_cast<float>(width * PlateSolution.xPixelSize * PlateSolution.plateScale * 0.001);
    SkyImageGeometry.sectionHeight = static_cast<float>(height * PlateSolution.yPixelSize * PlateSolution.plateScale * 0.001);

    const std::string name = chosen.name;
    if (hardDriveMode && chosen.onHardDrive)
        return AssemblePlateSection(FindFileNoCase(folder, name + ".bin"), true, refX, refY, width, height);
    // The disc is the folder its drive letter stands for; its first tile
    // tells that it is inserted (mounted).
    std::string first = DiscTilePath(DiscRoot(), name, 0, 0);
    // The disc root and path are worked out anew after each OK, so a disc mounted meanwhile is
    // found. Any other answer ends the load without a further message.
    while (!StoredFileReadable(first)) {
        char text[64];
        std::snprintf(text, sizeof text, "Insert RealSky CD-ROM %d.", chosen.cd);
        if (ShowMessage(text, kButtonsOkCancel, kIconInformation) != kAnswerOk)
            return false;
        first = DiscTilePath(DiscRoot(), name, 0, 0);
    }
    const bool assembled = AssemblePlateSection(first, false, refX, refY, width, height);
    // One drive for both discs: the program's own disc goes back in.
    if (GlobalParams.dssSameCdDrive != 0)
        (void)ShowMessage("Replace the Orvantis CD-ROM.", kButtonsOk, kIconInformation);
    return assembled;
}
