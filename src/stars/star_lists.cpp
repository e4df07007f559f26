// Plotted-star lists.
#include "stars/star_lists.h"

StarListEntry g_starList[kStarListCapacity];
int32_t g_starListX[kStarListCapacity];
int32_t g_starListY[kStarListCapacity];
int32_t g_starListCount = 0;

DoubleStarListEntry g_doubleStarList[kDoubleStarListCapacity];
int32_t g_plottedDoubleCount = 0;
DoubleStarListEntry g_gcvsStarList[kGcvsStarListCapacity];
int32_t g_gcvsStarCount = 0;
DoubleStarListEntry g_nsvStarList[kNsvStarListCapacity];
int32_t g_nsvStarCount = 0;

UsnoListEntry* g_usnoList = nullptr;
int32_t g_usnoListCount = 0;

int32_t AppendPlottedStar(const StarListEntry& entry, int32_t x, int32_t y)
{
    if (g_starListCount < 0 || g_starListCount >= kStarListCapacity)
        return 0;
    g_starList[g_starListCount] = entry;
    g_starListX[g_starListCount] = x;
    g_starListY[g_starListCount] = y;
    ++g_starListCount;
    return 1;
}

int32_t AppendDoubleStarEntry(DoubleStarListEntry* list, int32_t* count, int32_t capacity,
                              int32_t x, int32_t y, int32_t record)
{
    if (*count < 0 || *count >= capacity)
        return 0;
    list[*count] = DoubleStarListEntry{static_cast<int16_t>(x), static_cast<int16_t>(y), record};
    ++*count;
    return 1;
}

void AllocateUsnoList()
{
    if (g_usnoList == nullptr)
        g_usnoList = new UsnoListEntry[kUsnoListBlockEntries];
}

void FreeUsnoList()
{
    delete[] g_usnoList;
    g_usnoList = nullptr;
    g_usnoListCount = 0;
}

void ClearPlottedStarLists()
{
    g_starListCount = 0;
    g_usnoListCount = 0;
}

void ResetStarLists()
{
    g_starListCount = 0;
    g_plottedDoubleCount = 0;
    g_gcvsStarCount = 0;
    g_nsvStarCount = 0;
    FreeUsnoList();
}
