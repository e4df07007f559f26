// One text line per GSC star of the plotted-star list, for the GSCs to File
// command.
#include <cstdio>

#include "chart/coord_format.h"
#include "settings/view_params.h"
#include "stars/gsc_zone_file.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "ui/ui_state.h"

namespace {

// Class names of the listing; 6 and 7 are unused by the catalogue and print
// as unknown rather than reading past the table.
const char* const kGscListClassNames[8] = {"STAR", "GLXY", "BLND", "NONS", "ARTF", "NOEX", "UNKN", "UNKN"};

}  // namespace

void FormatGscStarLine(int32_t index)
{
    g_lineCopyBuffer[0] = '\0';
    if (index < 0 || index >= g_starListCount || index >= kStarListCapacity)
        return;
    const StarListEntry& e = g_starList[index];
    const double ra = GscRaSeconds(e.positionWord);
    char raText[kCoordTextBytes];
    char decText[kCoordTextBytes];
    FormatRaDecText(static_cast<int>(ra * 100.0 + 0.5), e.dec, raText, decText, ViewParams.coordinateFormat,
                    ViewParams.decFormat, 6, 4, 2, 5, 3, 1, 0, 0);
    const uint32_t id = static_cast<uint32_t>(e.record);
    std::snprintf(g_lineCopyBuffer, sizeof g_lineCopyBuffer, "%s %s  %0.1f   %4.1f  %0.1f   %-4u:%4u   %s   %d",
                  raText, decText, (e.positionWord & 0x1FFu) / 10.0, e.magnitude / 10.0, (id & 0xFu) / 10.0,
                  id >> 18, (id >> 4) & 0x3FFFu, kGscListClassNames[e.colourClass & kGscClassMask],
                  (e.colourClass >> 3) & 0x0F);
}
