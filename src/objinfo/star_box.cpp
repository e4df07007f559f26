/*
 * Builds the text of the star box and the two observing-list lines for the picked star, from
 * packed records in memory and on disk. WriteStarBox starts the list lines, then runs up to two
 * blocks: WriteGscBlock unpacks an entry of g_starList, and WriteCatalogueBlock seeks a record by
 * number in the catalogue files. Both append to the same BoxText and write into the same list
 * globals, so their order decides which values stay. The position of the last block to succeed
 * feeds the horizon lines, and then the box file is written.
 */
#include "objinfo/star_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/coord_format.h"
#include "deepsky/dso_list_line.h"   // PlaceColumns
#include "objinfo/box_text.h"
#include "objinfo/fbdbox_file.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/tycho_data_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/hipparcos_files.h"
#include "stars/star_designations.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"
#include "deepsky/zone_index.h"

namespace {

constexpr int32_t kGscMode = 2;
// Stored colour index that stands for "no colour"; it has to be tested before the offset is
// subtracted, or it would print as a real value.
constexpr uint32_t kBvNone = 8191;
constexpr int kStarPlaces[6] = {7, 5, 3, 6, 4, 2};
constexpr int kGscPlaces[6] = {6, 4, 2, 5, 3, 1};

// "Mag(v): 9.12" from a stored V magnitude (hundredths above -1.44).
std::string StoredMagnitudeLine(uint32_t v)
{
    if (v == kTycNumericV.none)
        return "Mag(v): ---";
    char text[32];
    // The cast to signed comes before the subtraction, so values under 144 give negative
    // magnitudes instead of wrapping: 1056 gives 9.12 and 0 gives -1.44.
    std::snprintf(text, sizeof text, "Mag(v): %.2f", (static_cast<int32_t>(v) - 144) / 100.0);
    return text;
}

// "B-V: +0.650" from a stored colour index (thousandths above -offset);
// *have tells whether the record holds one.
std::string StoredColourLine(uint32_t bv, int32_t offset, bool* have)
{
    *have = bv != kBvNone;
    if (!*have)
        return "B-V: ---";
    char text[32];
    // The offset differs by catalogue: +0.650 is stored as 1050 with offset 400 and as 1687 with
    // offset 1037. The "B-V: " prefix is five characters long, which the list line relies on when
    // it cuts it off.
    std::snprintf(text, sizeof text, "B-V: %+.3f", (static_cast<int32_t>(bv) - offset) / 1000.0);
    return text;
}

// Reads n bytes at offset of a file found without regard to case.
bool ReadAt(const std::string& folder, const char* name, long offset, void* out, size_t n)
{
    // A negative offset is refused before the file is looked up, so callers can pass on an offset
    // field without testing it.
    return offset >= 0 && ReadFileBytesAt(FindFileNoCase(folder, name), offset, out, n);
}

// Writes the position as 20 characters from column 61. ra is in hundredths of a second and dec in
// tenths of an arcsecond.
void SetListPosition(int32_t ra, int32_t dec)
{
    int h = 0, m = 0, dd = 0, dm = 0, ds = 0;
    float s = 0.0f;
    SplitRa(ra, &h, &m, &s);
    // The degrees are split from the absolute value and the sign is printed apart, so a
    // declination between 0 and -1 degree keeps its minus.
    SplitDec(std::abs(dec), &dd, &dm, &ds);
    char text[40];
    std::snprintf(text, sizeof text, "%02d %02d %04.1f %c%02d %02d %02d", h, m, s, dec < 0 ? '-' : '+', dd, dm, ds);
    PlaceColumns(g_singleStarListLine, kListLineColumns, 61, text);
    g_singleStarListLine[kListLineColumns] = '\0';
}

// Adds one designation to the extra line. The new text is composed in a separate string because
// snprintf must not read from the buffer it is writing to.
void AppendExtra(const std::string& text, bool spaces)
{
    std::string line = g_singleStarListExtraLine;
    // A single blank is the start value set by WriteStarBox and means "nothing yet"; it is dropped
    // so that the first designation begins at the left edge.
    if (line == " ")
        line.clear();
    line += text;
    if (spaces)
        line += "  ";
    // Text that does not fit is cut at the buffer size, and the line stays terminated.
    std::snprintf(g_singleStarListExtraLine, kStarListExtraLineBytes, "%s", line.c_str());
}

// Returns nothing: for an index outside the list it leaves the box, the list lines and the
// position untouched, and the caller sees that from the box's line count.
void WriteGscBlock(BoxText* box, int32_t* ra, int32_t* dec)
{
    const int32_t i = g_pickedStarIndex;
    if (i < 0 || i >= g_starListCount)
        return;
    const StarListEntry& e = g_starList[i];
    const uint32_t id = static_cast<uint32_t>(e.record);
    // The record word holds the region from bit 18 up, a 14-bit number from bit 4 and the
    // magnitude error in tenths in the low four bits. GSC 1234:567 with error 0.4 is 1234 * 262144
    // + 567 * 16 + 4 = 323494772.
    const uint32_t region = id >> 18, number = (id >> 4) & 0x3FFF, magErr = id & 0xF;
    const uint32_t posErr = e.positionWord & 0x1FF;
    // The upper 23 bits are a fraction of the full circle, with 8388607 standing for 86400
    // seconds, so one step is about 0.01 s. The low nine bits, taken above, are the position error
    // in tenths of an arcsecond.
    const double raSeconds = static_cast<double>(e.positionWord >> 9) * 86400.0 / 8388607.0;
    *ra = static_cast<int32_t>(raSeconds * 100.0 + 0.5);
    *dec = e.dec;
    // Bits 3 to 6 hold the filter and bit 7 adds the asterisk below: 0x8B gives filter 1 and an
    // asterisk.
    const int32_t filter = (e.colourClass >> 3) & 0xF;
    box->AddF("GSC %u:%u", region, number);
    std::string cls = GscClassName(e.colourClass);
    if ((e.colourClass & 0x80) != 0)
        cls += "  *";
    box->Add(cls);
    AddRaDecLines(box, *ra, *dec, kGscPlaces);
    box->AddF("Pos err: %0.1f arcsec", posErr / 10.0);
    box->AddF("Mag: %4.1f  /  %0.1f", e.magnitude / 10.0, magErr / 10.0);
    box->AddF("BP Filter: %d", filter);
    char text[64];
    std::snprintf(text, sizeof text, "GSC %u:%u", region, number);
    // The trailing blanks leave room for the catalogue star's designations, which follow on the
    // same line when both stars are picked.
    AppendExtra(text, true);
    PlaceColumns(g_singleStarListLine, kListLineColumns, 57, "GSC");
    // "Star" and two blanks put the magnitude at column 7, the column where the catalogue block
    // later writes its own.
    std::snprintf(text, sizeof text, "Star  %4.1f  %0.1f  %d", e.magnitude / 10.0, magErr / 10.0, filter);
    PlaceColumns(g_singleStarListLine, kListLineColumns, 1, text);
    SetListPosition(*ra, *dec);
}

// The catalogue block; false when the position record cannot be read.
bool WriteCatalogueBlock(BoxText* box, int32_t* ra, int32_t* dec)
{
    const int32_t source = g_dataBoxSettings[kBoxStar].selectionA;
    const int32_t n = g_dataBoxSettings[kBoxStar].selectionB;
    // Checked before n is turned into a file offset. Each return of false in this function comes
    // before the first write to the box, the list lines, ra or dec, so a failed block leaves a GSC
    // block intact.
    if (n < 0)
        return false;
    // An empty line string or a zero number means "not held for this star", and the output part
    // below skips it.
    std::string catalogueText, magText, bvText, spectText, code;
    int32_t ppm = 0, sao = 0, hd = 0;
    std::string magLine, colourLine, spectLine, magLine2;
    bool haveSpect = false, haveBv = false;

    // When the offset is negative or the read fails, the three numbers stay 0 and the star is
    // shown without those designations.
    auto readIds = [&](const char* idsFile, int32_t offset) {
        uint8_t idBytes[kTychoIdRecordBytes];
        if (offset >= 0 && ReadAt(g_starCatalogDir, idsFile, offset, idBytes, sizeof idBytes)) {
            const TychoIdRecord ids = DecodeTychoIdRecord(idBytes);
            ppm = ids.ppm;
            sao = ids.sao;
            hd = ids.hd;
        }
    };
    auto readSpect = [&](uint32_t index) {
        std::string type;
        const std::string path = FindFileNoCase(".", kSpectListFile);
        if (!path.empty() && ReadSpectListLine(path, static_cast<int32_t>(index), &type))
            spectText = type;
        else
            spectText = "---";
        // Tells only that the list file was found, not that the line was read; the list-line step
        // therefore also compares the text with "---".
        haveSpect = !path.empty();
    };

    if (source == kStarSourceTycho2) {
        uint8_t bytes[kTycho2PosRecordBytes];
        // Records follow the zone index, so record n starts at kZoneIndexBytes + n *
        // kTycho2PosRecordBytes.
        if (!ReadAt(g_starCatalogDir, kTycho2PosFile, kZoneIndexBytes + static_cast<long>(n) * kTycho2PosRecordBytes,
                    bytes, sizeof bytes))
            return false;
        const Tycho2PosRecord r = DecodeTycho2PosRecord(bytes);
        *ra = r.ra;
        *dec = r.dec;
        code = "TY2";
        char text[64];
        if (r.tycRegion < 1)
            catalogueText = "T-2  ---";
        else {
            std::snprintf(text, sizeof text, "T-2  %d:%d:%d", r.tycRegion, r.tycNumber, r.flags & kTycho2ComponentMask);
            catalogueText = text;
        }
        const int32_t bt = (r.flags >> kTycho2BtShift) & kTycho2BtMax;
        // With this bit set the magnitude field holds the BT value. Otherwise it holds VT, and BT
        // comes from its own bits in flags, where 0 means none.
        if ((r.flags & kTycho2NoVtBit) != 0) {
            magLine = "Mag(vt): ---";
            std::snprintf(text, sizeof text, "Mag(bt): %.2f", r.magnitude / 100.0);
        } else {
            std::snprintf(text, sizeof text, "Mag(vt): %.2f", r.magnitude / 100.0);
            magLine = text;
            if (bt == 0)
                std::snprintf(text, sizeof text, "Mag(bt): ---");
            else
                std::snprintf(text, sizeof text, "Mag(bt): %.2f", bt / 100.0);
        }
        // Both branches leave the BT line in text; the VT line had to be copied out before the
        // buffer was used again.
        magLine2 = text;
        // Cuts the nine characters of "Mag(bt): ", so the list line gets the BT magnitude, or
        // "---".
        magText = magLine2.substr(9);
    } else if (source == kStarSourceTycho || source == kStarSourceHipparcos) {
        const bool hip = source == kStarSourceHipparcos;
        uint8_t bytes[kStarPosRecordBytes];
        // The position files are looked up in the current folder, the data and id files in
        // g_starCatalogDir.
        if (!ReadAt(".", hip ? kHippPosFile : kTychoPosFile, kZoneIndexBytes + static_cast<long>(n) * kStarPosRecordBytes,
                    bytes, sizeof bytes))
            return false;
        const StarPosRecord pos = DecodeStarPosRecord(bytes);
        *ra = pos.ra;
        *dec = pos.dec;
        char text[64];
        if (hip) {
            code = "HIP";
            HipparcosDataRecord d;
            // The same n selects the data record, but this file is addressed without a zone index
            // in front. A failed read is not fatal: the star is then shown from its position
            // record alone.
            const bool haveData = ReadAt(g_starCatalogDir, kHippDataFile, static_cast<long>(n) * kHipparcosDataRecordBytes,
                                         d.bytes, sizeof d.bytes);
            if (haveData) {
                const int32_t idsOffset = static_cast<int32_t>(GetHipDataField(d, kHipFieldIdsOffset));
                readIds(kHippIdsFile, idsOffset);
                const uint32_t first = GetHipDataField(d, HipDataField{0, 32, 0, 32});
                // The HIP number sits above bit 15 of the first word, so a value up to 0x7FFF
                // means number 0, none. HIP 65378 gives 65378 * 32768 = 2142306304 plus the low
                // bits.
                if (first > 0x7FFF) {
                    std::snprintf(text, sizeof text, "HIP %-u", first >> 15);
                    catalogueText = text;
                } else {
                    catalogueText = "HIP ---";
                }
                magLine = StoredMagnitudeLine(GetHipDataField(d, kHipFieldVMag));
                colourLine = StoredColourLine(GetHipDataField(d, kHipFieldBv), 400, &haveBv);
                readSpect(GetHipDataField(d, kHipFieldSpect));
                spectLine = "Spect: " + spectText;
            } else {
                catalogueText = "HIP ---";
                // The position record keeps the magnitude in tenths only, hence one decimal here
                // against two from the data record.
                std::snprintf(text, sizeof text, "Mag(v): %.1f", pos.magnitude / 10.0);
                magLine = text;
            }
        } else {
            code = "TYC";
            TychoDataRecord d;
            const bool haveData = ReadTychoDataRecord(FindFileNoCase(g_starCatalogDir, kTychoDataFile), n, &d);
            if (haveData) {
                readIds(kTychoIdsFile, TychoDataIdOffset(d));
                // A first number below 1 marks a star without a TYC designation.
                if (TychoDataTyc1(d) < 1)
                    catalogueText = "T ---";
                else {
                    std::snprintf(text, sizeof text, "T %d:%d:%d", TychoDataTyc1(d), TychoDataTyc2(d),
                                  GetTychoDataField(d, kTycFieldTyc3));
                    catalogueText = text;
                }
                magLine = StoredMagnitudeLine(GetTychoDataField(d, kTycFieldV));
                colourLine = StoredColourLine(GetTychoDataField(d, kTycFieldBv), 1037, &haveBv);
                readSpect(GetTychoDataField(d, kTycFieldSpect));
                spectLine = "Spect: " + spectText;
            } else {
                catalogueText = "T ---";
                std::snprintf(text, sizeof text, "Mag(v): %.1f", pos.magnitude / 10.0);
                magLine = text;
            }
        }
        // "Mag(v): " is eight characters in the full and the fallback form alike, so this cut
        // works whichever branch filled magLine.
        magText = magLine.substr(8);
    } else {
        return false;
    }

    if (ViewParams.starCatalogMode == kGscMode)
        box->Add("");
    std::string properName, bayer;
    // Names are keyed by the SAO number without its sign, so a star with no SAO number gets
    // neither a proper name nor a Bayer or Flamsteed one.
    const bool haveName = sao != 0 && LookupStarNames(kStarNameProper, std::abs(sao), &properName) == 1;
    const bool haveBayer = sao != 0 && LookupStarNames(kStarNameBayerFlamsteed, std::abs(sao), &bayer) == 1;
    if (haveName)
        box->Add(properName);
    if (haveBayer)
        box->Add(bayer);
    box->Add(catalogueText);
    char text[64];
    std::string ppmText, saoText, hdText;
    if (ppm != 0) {
        // Padding to six places makes the text keep one width for numbers of up to six digits,
        // which lines up what follows it on the extra line.
        std::snprintf(text, sizeof text, "PPM %-6d", std::abs(ppm));
        ppmText = text;
        box->Add(ppmText);
    }
    if (sao != 0) {
        std::snprintf(text, sizeof text, "SAO %-6d", std::abs(sao));
        saoText = text;
        box->Add(saoText);
    }
    if (hd != 0) {
        std::snprintf(text, sizeof text, "HD %-6d", std::abs(hd));
        hdText = text;
        box->Add(hdText);
    }
    AddRaDecLines(box, *ra, *dec, kStarPlaces);
    if (!magLine.empty())
        box->Add(magLine);
    if (!magLine2.empty())
        box->Add(magLine2);
    if (!colourLine.empty())
        box->Add(colourLine);
    if (!spectLine.empty())
        box->Add(spectLine);

    // The observing-list lines.
    if (haveName)
        AppendExtra(properName, true);
    if (haveBayer)
        AppendExtra(bayer, true);
    // Only the plain Tycho form loses its prefix: "T 12:34:1" becomes "12:34:1", while "T-2  ..."
    // and "HIP ..." do not start with "T" and a blank and stay whole.
    AppendExtra(catalogueText.rfind("T ", 0) == 0 ? catalogueText.substr(2) : catalogueText, true);
    if (!ppmText.empty())
        AppendExtra(ppmText, true);
    if (!saoText.empty())
        AppendExtra(saoText, true);
    if (!hdText.empty())
        AppendExtra(hdText, false);
    PlaceColumns(g_singleStarListLine, kListLineColumns, 57, code);
    PlaceColumns(g_singleStarListLine, kListLineColumns, 7, magText);
    // Cuts "B-V: " and keeps the sign. haveBv is false for a missing colour, so "---" is not
    // copied and the columns keep what they had.
    if (haveBv)
        PlaceColumns(g_singleStarListLine, kListLineColumns, 15, colourLine.substr(5));
    if (haveSpect && spectText != "---")
        PlaceColumns(g_singleStarListLine, kListLineColumns, 25, spectText);
    SetListPosition(*ra, *dec);
    return true;
}

} // namespace

// Runs the GSC block first and the catalogue block second, so with both picked the catalogue
// star's position and list columns win.
int32_t WriteStarBox(int32_t reset)
{
    if (reset == 0) {
        std::strcpy(g_singleStarListExtraLine, " ");
        // The line is filled with blanks before fields are placed at fixed columns; a gap holding
        // a zero byte would end the string early.
        std::memset(g_singleStarListLine, ' ', kListLineColumns);
        std::memcpy(g_singleStarListLine + 1, "Star", 4);
        g_singleStarListLine[kListLineColumns] = '\0';
    }
    BoxText box;
    int32_t ra = 0, dec = 0;
    bool havePosition = false;
    if (ViewParams.starCatalogMode == kGscMode && g_pickedStarIndex >= 0) {
        WriteGscBlock(&box, &ra, &dec);
        // A GSC pick whose index lies past the list adds no lines and so does not count as a
        // position.
        havePosition = box.count() > 0;
    }
    if (g_catalogStarPicked != 0 && WriteCatalogueBlock(&box, &ra, &dec))
        havePosition = true;
    // With no star to show, the function leaves the existing box file and the stored position as
    // they are.
    if (!havePosition)
        return 0;
    g_starBoxRa = ra;
    g_starBoxDec = dec;
    // Integer division drops the fractions, so the horizon lines work from whole seconds of time
    // and whole arcseconds: 4823554 becomes 48235 s.
    AddHorizonLines(&box, static_cast<float>(ra / 100), dec / 10);
    return WriteBoxTextFile(kDataBoxFiles[kBoxStar], box);
}
