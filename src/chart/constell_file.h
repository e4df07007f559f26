// constell.bin: the constellation boundaries for the equinox B1875, used to
// find the constellation that contains a position.
//
// A sequence of 16-byte records with no header, sorted by decreasing lower
// declination, so that a scan from the top meets the band of a declination
// before any band further south. Little-endian, every field read and written
// on its own:
//
//   offset  size  type       field         unit
//   0       4     float32    raLowHours    hours, B1875, lower right ascension (inclusive)
//   4       4     float32    raHighHours   hours, B1875, upper right ascension (exclusive)
//   8       4     float32    decLowDeg     degrees, B1875, lower declination of the band
//   12      4     char[4]    abbrev        three-letter abbreviation and a NUL
//
// The data builder writes the file with WriteConstellationBoundaryFile; the
// program only reads it (ConstellationBoundaryTable).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/constellation_count.h"   // kConstellationCount

// Bare name of the file in the program folder.
inline constexpr char kConstellationFileName[] = "constell.bin";
inline constexpr int32_t kConstellationRecordSize = 16;   // bytes

// The 88 constellations; a constellation's index is its position here.
inline constexpr const char* kConstellationAbbrevs[kConstellationCount] = {
    "And", "Ant", "Aps", "Aqr", "Aql", "Ara", "Ari", "Aur", "Boo", "Cae", "Cam",
    "Cnc", "CVn", "CMa", "CMi", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha",
    "Cir", "Col", "Com", "CrA", "CrB", "Crv", "Crt", "Cru", "Cyg", "Del", "Dor",
    "Dra", "Equ", "Eri", "For", "Gem", "Gru", "Her", "Hor", "Hya", "Hyi", "Ind",
    "Lac", "Leo", "LMi", "Lep", "Lib", "Lup", "Lyn", "Lyr", "Men", "Mic", "Mon",
    "Mus", "Nor", "Oct", "Oph", "Ori", "Pav", "Peg", "Per", "Phe", "Pic", "Psc",
    "PsA", "Pup", "Pyx", "Ret", "Sge", "Sgr", "Sco", "Scl", "Sct", "Ser", "Sex",
    "Tau", "Tel", "Tri", "TrA", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul",
};

// Index (0-87) of the first constellation whose three characters equal
// abbrev3 (case-sensitive), or -1 when there is none or abbrev3 is null.
int ConstellationIndex(const char* abbrev3);

// One boundary record as held in memory.
struct ConstellationBoundaryRecord {
    float raLowHours = 0.0f;    // hours, B1875, inclusive
    float raHighHours = 0.0f;   // hours, B1875, exclusive
    float decLowDeg = 0.0f;     // degrees, B1875
    char abbrev[4] = {};        // three letters and a NUL (always terminated after a read)
};

// A record from its values; the abbreviation's first three characters are
// taken (fewer when it is shorter) and NUL-terminated.
ConstellationBoundaryRecord MakeConstellationBoundaryRecord(float raLowHours, float raHighHours,
                                                            float decLowDeg, const char* abbrev);

enum ConstellationFileStatus : int {
    kConstellOk = 0,
    kConstellCannotOpen = 1,   // missing or cannot be opened
    kConstellReadError = 2,    // a record cut short or an I/O error
    kConstellWriteError = 3,   // the file could not be written or replaced
    kConstellBadRecord = 6,    // writer: a value not finite, or the records not sorted
    kConstellEndOfFile = 7,    // reader: no more records
};

// Writes the records as a whole new file (temporary file, then renamed over
// path). Refuses, writing nothing, when a value is not finite or the lower
// declinations are not in non-increasing order. Returns kConstellOk,
// kConstellBadRecord or kConstellWriteError.
[[nodiscard]] ConstellationFileStatus WriteConstellationBoundaryFile(
    const std::string& path, const std::vector<ConstellationBoundaryRecord>& records);

// Reads the records one at a time; the file is closed when the reader goes.
class ConstellationBoundaryReader {
public:
    ConstellationBoundaryReader() = default;
    ~ConstellationBoundaryReader();
    ConstellationBoundaryReader(const ConstellationBoundaryReader&) = delete;
    ConstellationBoundaryReader& operator=(const ConstellationBoundaryReader&) = delete;

    // Opens path: kConstellOk or kConstellCannotOpen.
    [[nodiscard]] ConstellationFileStatus Open(const std::string& path);
    // The next record: kConstellOk, kConstellEndOfFile (no bytes left), or
    // kConstellReadError (a record cut short, an I/O error, or not open).
    [[nodiscard]] ConstellationFileStatus Next(ConstellationBoundaryRecord* record);

private:
    std::FILE* file_ = nullptr;
};

// The records of constell.bin in the program folder in file order, up to the
// first that does not read cleanly; empty when there is no such file. The
// constellation lookup runs on every pointer move, so the table is kept in
// memory: read on first use and again only when the file changes
// (ProgramFileWatch).
const std::vector<ConstellationBoundaryRecord>& ConstellationBoundaryTable();

// Full path of constell.bin in the program folder (name compared without
// regard to case), or an empty string when there is none.
std::string FindConstellationBoundaryFile();
