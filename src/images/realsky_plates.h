// RealSky and DSS plate sets: the plate list, the plate headers, plate
// selection for the chart centre and the assembly of a section from the
// plate's compressed 500 x 500 tiles (decoded by hcompress.h).
//
// Files, all looked up case-insensitively:
//   plate list "platens.lis" (RealSky) or "dssplate.lis" (DSS, plate source
//     mode 2) in the program folder: 17-byte records (float RA s, float Dec ",
//     int16 CD number, 7-byte name);
//   plate headers "rs-hhh.bin" / "dss-hhh.bin" in the program folder: 247-byte
//     records of the plate solution;
//   on the hard drive: <RealSky folder>/<name>.bin, 785 int32 tile offsets
//     then the 784 tile streams (tile = row x 28 + column);
//   on a disc: <name>/<name>.<row><column> under the disc's root: the
//     folder the disc's drive letter (GlobalParams.dssCdDrive) stands for,
//     kept in the profile (DriveFolder), else the program folder (the
//     stored-path rule for drive letters).
// Every count and offset read is checked against the file. User-interface
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlateSolutionRecord;

inline constexpr int32_t kPlateListRecordBytes = 17;
inline constexpr int32_t kPlateHeaderBytes = 247;
inline constexpr int32_t kPlateTiles = 28;          // tiles per row and column
inline constexpr int32_t kTileSide = 500;
inline constexpr int32_t kPlateWidth = 14000;
inline constexpr int32_t kPlateHeight = 13999;
inline constexpr int32_t kPackedOffsetCount = 785;
inline constexpr int kMaxPlateCandidates = 4;

struct PlateListEntry {
    float ra = 0.0f;      // seconds of time
    float dec = 0.0f;     // arc seconds
    int16_t cd = 0;
    char name[8] = {};    // NUL-terminated
};

// The whole plate list (a short last record is ignored).
std::vector<PlateListEntry> ParsePlateList(const std::vector<uint8_t>& bytes);

// The folder a drive letter stands for on this system (where that drive's
// disc is mounted, such as /media/cdrom): the entry of the letter in the
// profile section "Drives"; "" when none is set. The global parameter file
// keeps only the letter, so the folder lives in the profile.
inline constexpr char kDriveFolderSection[] = "Drives";
std::string DriveFolder(char letter);
// Sets it ("" forgets it); false when the profile cannot be written.
[[nodiscard]] bool SetDriveFolder(char letter, const std::string& folder);

// Fills a plate solution from one 247-byte header record.
void DecodePlateHeader(const uint8_t* record, PlateSolutionRecord* plate);

// Reads header record n of the current plate set into PlateSolution; false
// after "Error reading RealSky header file RS-HHH.BIN." (or the DSS one),
// with PlateSolution as it was.
[[nodiscard]] bool ReadPlateHeader(int32_t n);
// The same into *plate, leaving PlateSolution alone (for a loader that
// replaces the image and its plate solution together).
[[nodiscard]] bool ReadPlateHeaderInto(int32_t n, PlateSolutionRecord* plate);

// Angular distance, arc seconds, of two positions (seconds of time, arc seconds).
double PlateAngularDistance(double ra1, double dec1, double ra2, double dec2);

struct PlateCandidate {
    int16_t cd = 0;
    int32_t margin = 0;       // pixels from the nearest plate edge
    int32_t record = -1;
    char name[8] = "      ";
    int16_t onHardDrive = 0;
    int16_t xxOrXv = 0;       // the name begins with "XX" or "XV"
    int16_t rank = 0;         // 0 for the largest margin
};

extern std::vector<PlateCandidate> g_plateCandidates;   // at most 4
extern int32_t g_selectedPlate;
extern int16_t g_lastPlateCd;

// Ranks the candidates by margin (first read wins a tie).
void RankPlateCandidates(std::vector<PlateCandidate>* candidates);
// The candidate to load: the remembered name (first 5 characters), else by
// rank as the mode asks (hard drive: on the drive and not XX/XV; disc: not
// XX/XV, then the disc loaded last).
int32_t ChoosePlateCandidate(const std::vector<PlateCandidate>& candidates, bool hardDriveMode,
                             const char* rememberedName, int16_t lastCd);

// Assembles the section of width x height plate pixels centred on (refX,
// refY) into g_skyImagePixels from the packed plate file (onHardDrive) or
// the disc tiles beginning at path. False after its message.
[[nodiscard]] bool AssemblePlateSection(const std::string& path, bool onHardDrive, int32_t refX, int32_t refY,
                                        int32_t width, int32_t height);

// Loads the section that SkyImageGeometry asks for: chooses the plate,
// reads its header and tiles. False after its message.
[[nodiscard]] bool LoadRealSkySection();

// Hooks of the Select RealSky Plate dialog (connected by the shell; empty:
// the choice stands).
extern void (*g_selectRealSkyPlateHook)();
