// The asteroid positions file: every selected asteroid computed once for a
// reference time, beside the element file (its path + "pos").
//
// Layout, little-endian: N records of 66 bytes, then float64 the reference
// Julian date (UT); size = 66 N + 8. Record i belongs to element record i:
// an element record that is refused or cannot be computed gets a placeholder
// (its name and number if read, ra -1, magnitude unknown), so the indices
// never drift. A run writes a temporary file renamed over the old one only
// when it is complete with its reference time; Cancel or a failure keeps the
// previous file.
//
//   offset  size  type      field
//   0       19    char[19]  name: 18 characters, trailing blanks as NUL; byte 18 NUL
//   19      4     int32     catalogue number
//   23      4     float32   ra, seconds of time, J2000; negative not available
//   27      4     int32     dec, arc seconds, J2000
//   31      4     float32   magnitude; below -999 unknown
//   35      1     uint8     illumination, percent
//   36      4     float32   earth distance, au
//   40      4     float32   sun distance, au
//   44      2     int16     elongation, 0.1 degree
//   46      12    int16[6]  codes 1-6 of the element record
//   58      4     float32   B-V
//   62      4     float32   diameter, km
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kAsteroidPositionBytes = 66;
inline constexpr int32_t kAsteroidReadBlock = 650;   // records per block read

struct AsteroidPositionRecord {
    char name[19] = {};
    int32_t number = 0;
    float ra = -1.0f;
    int32_t dec = 0;
    float magnitude = -9999.9f;
    uint8_t illuminatedPercent = 0;
    float earthDistance = 0.0f;
    float sunDistance = 0.0f;
    int16_t elongation = -9999;
    int16_t codes[6] = {};
    float bv = -9.9f;
    float diameter = -9.9f;
};

extern AsteroidPositionRecord g_asteroidPos;   // the record computed last

void EncodeAsteroidPosition(const AsteroidPositionRecord& r, uint8_t out[kAsteroidPositionBytes]);
AsteroidPositionRecord DecodeAsteroidPosition(const uint8_t in[kAsteroidPositionBytes]);

// Path of the positions file of an element file.
std::string AsteroidPositionsPath(const char* elementPath);

// An open positions file: its record count and reference time.
struct AsteroidPositionsReader {
    std::FILE* file = nullptr;
    int32_t count = 0;         // whole records before the reference time
    double referenceJd = 0.0;
};

enum PositionsOpenStatus : int32_t {
    kPositionsOpen = 0,
    kPositionsMissing = 1,     // absent or cannot be positioned: nothing to draw, nothing said
    kPositionsNoReference = 2, // shorter than 8 bytes: "Error reading reference time."
};

enum PositionsOpenMode : int32_t {
    kPositionsRead = 0,
    kPositionsUpdate = 1,   // records are also rewritten in place
};

// Opens the positions file and reads its reference time.
[[nodiscard]] PositionsOpenStatus OpenAsteroidPositions(const std::string& path, AsteroidPositionsReader* reader,
                                                        PositionsOpenMode mode = kPositionsRead);
// Reads up to max records from record first into out (resized to what was
// read); the one block reader of the file.
int32_t ReadAsteroidPositionBlock(AsteroidPositionsReader* reader, int32_t first, int32_t max,
                                  std::vector<AsteroidPositionRecord>* out);
void CloseAsteroidPositions(AsteroidPositionsReader* reader);

enum AsteroidRunStatus : int32_t {
    kRunDone = 0,
    kRunNoElementFile = 1,   // "Asteroid file is not valid."
    kRunCannotOpen = 2,      // "Error opening file %s."
    kRunCancelled = 3,       // the previous file kept
    kRunWriteFailed = 4,     // "Error writing file %s"; the previous file kept
};

// Upward calls of the run (the progress window, the cancel probe); empty in
// tests unless a test connects them.
struct AsteroidRunHooksRecord {
    void (*progressOpen)(const char* title) = nullptr;
    void (*progressSet)(const char* text, float fraction) = nullptr;
    void (*progressClose)() = nullptr;
    int (*cancelRequested)() = nullptr;   // 1 when Cancel or Esc was pressed
};
extern AsteroidRunHooksRecord g_asteroidRunHooks;

// Threads of a positions run (1 to 16): 0, one per processor the program may
// run on. The records are independent, so the file's bytes are the same for
// every count; the worker threads only parse and compute, the file and the
// progress window stay on the calling thread.
extern int32_t g_asteroidRunThreads;

// The record loop of the runs over an element file (the positions run, the
// fastest or brightest search, the subset): reads the records of length
// bytes from in, a block at a time, and hands each (line end included, valid
// only during the call, where it lies in the block) with its index from 0 to
// visit, up to limit records or the end of the file.
// Every 50th part of total the progress window shows " nn% completed" and a
// Cancel or Esc ends the scan (*cancelled set). visit returns false to stop
// (a failed write). Returns the number of records visit has accepted.
int32_t ScanAsteroidElementRecords(std::FILE* in, uint32_t length, int32_t limit, int32_t total,
                                   const std::function<bool(std::string_view line, int32_t index)>& visit,
                                   bool* cancelled);

// Computes the selection of the selected element file (index -1; any other
// index does nothing) for jd (UT; negative: the current Julian date) and
// replaces the positions file. Messages are shown once through the solar
// message hook.
AsteroidRunStatus ComputeAsteroidPositionsFile(int32_t index, double jd);

// The positions file of a given element file, computed for jd with the
// records of the element text (one record per element record of the given
// layout and record length): the core of the run without files, for tests and
// benchmarks. Fills bytes with the whole file.
void ComputeAsteroidPositionBytes(const char* elements, size_t size, uint32_t recordLength, int32_t layout,
                                  int32_t count, double jd, std::vector<uint8_t>* bytes);
