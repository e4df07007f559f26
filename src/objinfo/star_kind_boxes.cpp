/*
 * Turns one picked double star, GCVS or NSV variable, or USNO-A2.0 star into labelled text lines
 * and writes them to that kind's box file. The first three take their data from the global record
 * the picker filled, the USNO writer from an entry of the plotted list. Shared helpers print "---"
 * for unknown values, so a missing value does not change the number of lines. After the catalogue
 * lines come the horizon lines; the double, GCVS and NSV writers then format their observing-list
 * lines from the same record before the file is written.
 */
#include "objinfo/star_kind_boxes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/text_helpers.h"
#include "deepsky/list_lines.h"
#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"
#include "stars/star_designations.h"
#include "stars/star_lists.h"

static_assert(kListLineColumns + 1 == kListLineBytes, "the box writers keep whole list lines");
static_assert(kStarListExtraLineBytes >= kDoubleDesignationLineBytes, "room for the double's designation line");

WdsRecord g_wdsRecord;
// These two start with blank fields instead of zero bytes, because the writers recognise a missing
// text by its blanks.
GcvsRecord g_gcvsRecord = BlankGcvsRecord();
NsvRecord g_nsvRecord = BlankNsvRecord();

namespace {

// Decimal places for the RA and Dec lines. In the h m s form this table gives 55.5s and 31", the
// USNO table one decimal more for each.
constexpr int kCatalogPlaces[6] = {5, 3, 1, 4, 2, 0};
constexpr int kUsnoPlaces[6] = {6, 4, 2, 5, 3, 1};

// Record fields have a fixed width and no terminator, so the length must be passed; trailing
// blanks are kept, as in "AB   ".
std::string Field(const char* field, int32_t n) { return std::string(field, static_cast<size_t>(n)); }

// The field as it stands, or "---" when it is blank.
std::string FieldOrDashes(const char* field, int32_t n)
{
    return IsBlankField(field, n) != 0 ? std::string("---") : Field(field, n);
}

std::string MagnitudeText(float stored)
{
    // Unknown is decided on the converted value, so -9.0 and -99.9 both print "---" while 2.23
    // prints "2.2".
    if (WdsMagnitudeTenths(stored) == kNoMagnitudeTenths)
        return "---";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(stored));
    return text;
}

// The caller decides what counts as known, since 0 is a real position angle and only negative
// values mean none.
std::string ShortOrDashes(int32_t value, bool known)
{
    return known ? std::to_string(value) : std::string("---");
}

std::string SeparationText(uint16_t tenths)
{
    // Zero means no measured separation; 144 prints "14.4".
    if (tenths == 0)
        return "---";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

void AddCatalogueHorizon(BoxText* text, int32_t ra, int32_t dec)
{
    AddHorizonLines(text, static_cast<float>(ra / 100), dec / 10);
}

} // namespace

// Each branch adds exactly one line, which keeps the total at 11 catalogue lines plus 4 horizon
// lines.
int32_t WriteWdsBox(int32_t)
{
    const WdsRecord& r = g_wdsRecord;
    BoxText text;
    if (r.ads > 0)
        text.AddF("ADS %d", r.ads);
    else
        text.Add("ADS ---");
    // Without a number the discoverer code stands alone: "STF" instead of "STF 1744".
    if (r.number > 0)
        text.AddF("%s %d", Field(r.discoverer, 3).c_str(), r.number);
    else
        text.Add(Field(r.discoverer, 3));
    AddRaDecLines(&text, r.ra, r.dec, kCatalogPlaces);
    text.Add("Components: " + FieldOrDashes(r.components, 5));
    text.Add("Mags: " + MagnitudeText(r.primaryMag) + " / " + MagnitudeText(r.secondaryMag));
    text.Add("Spect: " + Field(r.spectral, 9));
    if (r.observations == 0)
        text.Add("# Obs: ---");
    else
        text.AddF("# Obs: %d", r.observations);
    // The two halves are judged separately, so a record with only the last year gives "--- /
    // 2019".
    text.Add("Obs Dates: " + ShortOrDashes(r.firstYear, r.firstYear >= 0) + " / " +
             ShortOrDashes(r.lastYear, r.lastYear >= 0));
    text.Add("Sep: " + SeparationText(r.firstSeparation) + " / " + SeparationText(r.lastSeparation));
    text.Add("p.a.: " + ShortOrDashes(r.firstAngle, r.firstAngle >= 0) + " / " +
             ShortOrDashes(r.lastAngle, r.lastAngle >= 0));
    AddCatalogueHorizon(&text, r.ra, r.dec);
    FormatDoubleStarListLine(r, g_doubleStarListExtraLine, g_doubleStarListLine);
    return WriteBoxTextFile(kDataBoxFiles[kBoxDouble], text);
}

namespace {

int32_t WriteGcvsBox()
{
    // Not const: the epoch and the period are squeezed in the global record itself, and the list
    // line formatted below depends on that.
    GcvsRecord& r = g_gcvsRecord;
    BoxText text;
    // Five characters and a terminator; trimming works on this copy, so the name in the record
    // keeps its padding.
    char name[6] = {};
    std::memcpy(name, r.name, 5);
    TrimRight(name, 5);
    if (name[0] == '\0') {
        name[0] = r.name[0];   // a designation of blanks keeps its first character
        name[1] = '\0';
    }
    char abbrev[4] = "   ";
    // The conversion works through a pointer, so it gets a copy and the record's number stays as
    // read. Number 46 gives "Leo"; a failed conversion gives "---".
    int32_t constellation = r.constellation;
    if (ConvertConstellationAbbrev(&constellation, abbrev, kAbbrevNumberToText) == 0)
        std::memcpy(abbrev, "---", 3);
    text.Add("GCVS: " + std::string(name) + " " + std::string(abbrev, 3));
    AddRaDecLines(&text, r.ra, r.dec, kCatalogPlaces);
    text.Add("Type: " + FieldOrDashes(r.type, 9));
    // The numeric magnitude only tells whether there is one; what is shown is the catalogue's own
    // text, with its blanks, followed by the band letter.
    text.Add("Max Mag: " + (r.maxMag != 0 ? Field(r.maxText, 5) + " " + std::string(1, r.band) : std::string("---")));
    text.Add("Min Mag: " + (r.minMag != 0 ? Field(r.minText, 7) : std::string("---")));
    const bool noEpoch = IsBlankField(r.epoch, 12) != 0;
    (void)SqueezeBlanks(r.epoch, 12);
    // Squeezing moves the blanks to the end and keeps the length: "24 44 164.  " becomes "2444164.
    // ".
    text.Add("Epoch: " + (noEpoch ? std::string("---") : Field(r.epoch, 12)));
    const bool noPeriod = IsBlankField(r.period, 11) != 0;
    (void)SqueezeBlanks(r.period, 11);
    text.Add("Period: " + (noPeriod ? std::string("---") : Field(r.period, 11)));
    text.Add("M-m/D: " + FieldOrDashes(r.duration, 3));
    text.Add("Spect: " + FieldOrDashes(r.spectral, 17));
    AddCatalogueHorizon(&text, r.ra, r.dec);
    // From the record as squeezed above, as the box shows it.
    FormatVariableStarListLine(r, g_variableListLine);
    return WriteBoxTextFile(kDataBoxFiles[kBoxGcvs], text);
}

int32_t WriteNsvBox()
{
    const NsvRecord& r = g_nsvRecord;
    BoxText text;
    // A character other than a blank marks the star as dubious. The number is padded with zeros to
    // five digits, so 42 shows as 00042.
    if (r.dubious != ' ')
        text.AddF("NSV #: %05u (Dubious)", static_cast<unsigned>(r.number));
    else
        text.AddF("NSV #: %05u", static_cast<unsigned>(r.number));
    text.Add("Desig: " + Field(r.designation, 9));
    AddRaDecLines(&text, r.ra, r.dec, kCatalogPlaces);
    text.Add("Type: " + FieldOrDashes(r.type, 5));
    text.Add("Max Mag: " + (r.maxMag != 0 ? Field(r.maxText, 6) + " " + std::string(1, r.band) : std::string("---")));
    text.Add("Min Mag: " + (r.minMag != 0 ? Field(r.minText, 7) : std::string("---")));
    text.Add("Spect: " + FieldOrDashes(r.spectral, 2));
    AddCatalogueHorizon(&text, r.ra, r.dec);
    FormatNsvListLine(r, g_nsvListLine);
    return WriteBoxTextFile(kDataBoxFiles[kBoxNsv], text);
}

} // namespace

// A kind other than these two writes nothing and returns 0.
int32_t WriteVariableStarBox(int32_t, int32_t kind)
{
    if (kind == kBoxGcvs)
        return WriteGcvsBox();
    if (kind == kBoxNsv)
        return WriteNsvBox();
    return 0;
}

int32_t WriteA2Box(int32_t)
{
    // The list may not be allocated and the index may be -1 or past the end; in those cases the
    // old a2box.txt is left as it is.
    if (g_usnoList == nullptr || g_pickedA2StarIndex < 0 || g_pickedA2StarIndex >= g_usnoListCount)
        return 0;
    const UsnoListEntry& e = g_usnoList[g_pickedA2StarIndex];
    // The packed word keeps blue x 1000 + red in tenths; its sign is a flag.
    const uint32_t word = static_cast<uint32_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(e.magnitudeWord))));
    // For 1075142128, dividing by 1000 gives 1075142, whose last three digits 142 are blue 14.2;
    // the last three digits of the word, 128, are red 12.8. The higher digits are dropped by the
    // remainder.
    const uint32_t blue = (word / 1000) % 1000;
    const uint32_t red = word % 1000;
    BoxText text;
    text.Add("USNO-A2.0 Star");
    AddRaDecLines(&text, e.ra, e.dec, kUsnoPlaces);
    // The added 0.1 is a hundredth of a magnitude, too little to change the printed tenth: 128
    // becomes 12.81 and prints 12.8.
    text.AddF("Red Mag: %.1f", (red + 0.1) / 10.0);
    text.AddF("Blue Mag: %.1f", (blue + 0.1) / 10.0);
    AddCatalogueHorizon(&text, e.ra, e.dec);
    return WriteBoxTextFile(kDataBoxFiles[kBoxUsno], text);
}
