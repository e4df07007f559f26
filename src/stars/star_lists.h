// Plotted-star lists: what the star plotters drew in the last pass and where,
// for picking, the GSC listing and the current-field lists.
//
// Plain global arrays with counts, filled by appending and emptied by setting
// the count to 0 (the render pass before the star layer, the printer and
// clipboard renderers, the initialisation). Coordinates are those of the
// output device of the pass that drew them. Used on the user-interface thread
// only.
#pragma once

#include <cstdint>

inline constexpr int32_t kStarListCapacity = 7000;
inline constexpr int32_t kDoubleStarListCapacity = 2000;
inline constexpr int32_t kGcvsStarListCapacity = 1500;
inline constexpr int32_t kNsvStarListCapacity = 1500;
inline constexpr int32_t kUsnoListCapacity = 10000;
inline constexpr int32_t kUsnoListBlockEntries = 10001;   // the block has room for one more

// Source codes of StarListEntry.source.
enum StarListSource : uint8_t {
    kStarSourceTycho = 0,
    kStarSourceHipparcos = 1,
    kStarSourceGsc = 2,
    kStarSourceTycho2 = 3,
};

struct StarListEntry {
    uint32_t positionWord = 0;  // GSC: RA (bits 9-31) and position error; else unused
    int32_t dec = 0;            // GSC: declination, 0.1 arc second; else unused
    int32_t record = 0;         // record number in the position file; GSC: identifier word
    uint8_t colourClass = 0;    // 0-14; Tycho-2 0; GSC the class byte
    uint8_t source = 0;         // StarListSource
    int16_t magnitude = 0;      // 0.1 mag
};

struct DoubleStarListEntry {
    int16_t x = 0;              // device units
    int16_t y = 0;
    int32_t record = 0;         // record number in wds.bin, gcvs.bin or nsv.bin
};

struct UsnoListEntry {
    int32_t ra = 0;             // 0.01 s of time
    int32_t dec = 0;            // 0.1 arc second
    uint32_t magnitudeWord = 0; // as stored, or blue x 1000 + red from a text list
    int16_t x = 0;              // device units
    int16_t y = 0;
};

extern StarListEntry g_starList[kStarListCapacity];
extern int32_t g_starListX[kStarListCapacity];   // device units
extern int32_t g_starListY[kStarListCapacity];
extern int32_t g_starListCount;                  // 0-7000

extern DoubleStarListEntry g_doubleStarList[kDoubleStarListCapacity];
extern int32_t g_plottedDoubleCount;             // 0-2000
extern DoubleStarListEntry g_gcvsStarList[kGcvsStarListCapacity];
extern int32_t g_gcvsStarCount;                  // 0-1500
extern DoubleStarListEntry g_nsvStarList[kNsvStarListCapacity];
extern int32_t g_nsvStarCount;                   // 0-1500

// The USNO block: null while USNO display is off.
extern UsnoListEntry* g_usnoList;
extern int32_t g_usnoListCount;                  // 0-10000

// Appends one plotted field star (x, y device units). Returns 1 when it was
// listed, 0 when the list is full (the star is still drawn by the caller).
int32_t AppendPlottedStar(const StarListEntry& entry, int32_t x, int32_t y);

// Appends to a double-star, GCVS or NSV list of the given capacity.
int32_t AppendDoubleStarEntry(DoubleStarListEntry* list, int32_t* count, int32_t capacity,
                              int32_t x, int32_t y, int32_t record);

// Allocates the USNO block when missing; frees it.
void AllocateUsnoList();
void FreeUsnoList();

// Sets g_starListCount and g_usnoListCount to 0 (the initialisation's step
// that empties the plotted-star lists).
void ClearPlottedStarLists();

// Empties every list and frees the USNO block (start-up values).
void ResetStarLists();
