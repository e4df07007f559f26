/*
 * Turns one deep-sky record into the lines of its data box and writes them to the box's text file.
 * WriteDsoBox splits the picked identity into a source table and a record number, reads the full
 * record and hands it to WriteDsoBoxFor, which gathers the lines in a BoxText. The detail fields
 * change their meaning with the object type, so the type is worked out first and decides which
 * lines follow. A value that is absent still gets its line, ending in "---".
 */
#include "objinfo/dso_box.h"

#include "deepsky/list_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/coord_format.h"
#include "deepsky/dso_tables.h"
#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"
#include "settings/stored_settings.h"

namespace {

constexpr int kDsoPlaces[6] = {5, 3, 1, 4, 2, 0};

// The band suffix of a magnitude; cluster lines read " (I)" for infrared.
const char* BandSuffix(int32_t band, bool cluster)
{
    switch (band) {
    case 1: return " (V)";
    case 2: return " (B)";
    case 3: return " (P)";
    case 4: return cluster ? " (I)" : " (IR)";
    default: return "";
    }
}

} // namespace

int32_t WriteDsoBoxFor(const DsoDetailRecord& d)
{
    BoxText box;
    const DsoRecord& b = d.base;
    const int32_t type = DsoTypeOf(b.typeByte);
    // A zero magnitude means none is recorded, so the band becomes 0 and BandSuffix returns an
    // empty text for it.
    const int32_t band = b.magnitude != 0 ? MagnitudeBandOfWord(d.designationWord) : 0;
    // Both limits matter: the count is capped at the size of the array, and strnlen stops one
    // short of the field, so a designation without a closing NUL is not read past its end.
    for (int32_t i = 0; i < d.designationCount && i < kMaxDsoDesignations; ++i)
        box.Add(std::string(d.designations[i], strnlen(d.designations[i], kDesignationTextSize - 1)));
    std::string typeLine = DsoTypeName(type, d.detailC);
    if ((b.identity & kIdThumbnail) != 0 || g_thumbnails1000 != 0)
        typeLine += "   *";
    box.Add(typeLine);
    AddRaDecLines(&box, b.ra, b.dec, kDsoPlaces);
    if (type == kDsoGalaxyCluster) {
        // Magnitudes are stored in tenths, so 143 prints as 14.3. Only for a galaxy cluster do
        // detailB and detailC hold further magnitudes.
        box.Add(b.magnitude != 0 ? Fmt("Mag10: %3.1f", b.magnitude / 10.0) + BandSuffix(band, true) : "Mag_10: ---");
        box.Add(d.detailB != 0 ? Fmt("Mag3: %3.1f", d.detailB / 10.0) + BandSuffix(band, true) : "Mag3: ---");
        box.Add(d.detailC != 0 ? Fmt("Mag1: %3.1f", d.detailC / 10.0) + BandSuffix(band, true) : "Mag1: ---");
    } else {
        std::string mag = b.magnitude != 0 ? Fmt("Mag: %3.1f", b.magnitude / 10.0) + BandSuffix(band, false) : "Mag: ---";
        // For a quasar detailC is a set of bits: bit 0 adds "var", bit 2 adds "(?)" to z(em), and
        // bits 5-7 go to Redshift with z(abs). The value 69 sets the first two and passes 2.
        if (b.magnitude != 0 && type == kDsoQuasar && (d.detailC & 1) != 0)
            mag += " var";
        box.Add(mag);
        if (type == kDsoGlobularCluster) {
            box.Add(d.detailA > 0 ? Fmt("Mag V(tip): %3.1f", d.detailA / 10.0) : "Mag V(tip): ---");
            box.Add(d.detailC != 0 ? Fmt("Mag V(HB): %3.1f", d.detailC / 10.0) : "Mag V(HB): ---");
        }
        if (type <= kDsoMultiGalaxy)
            box.Add(d.detailB != 0 ? Fmt("S.B.: %3.1f", d.detailB / 10.0) : "S.B.: ---");
    }
    // Zero is a real colour index, so a missing one has its own marker. The value is in
    // hundredths: 65 prints as +0.65.
    const bool haveColour = d.bMinusV != kNoColourIndex;
    if (type <= kDsoMultiGalaxy || type == kDsoQuasar)
        box.Add(haveColour ? Fmt("B-V: %+.2f", d.bMinusV / 100.0) : "B-V: ---");
    else if (type == kDsoGlobularCluster)
        box.Add(haveColour ? Fmt("B-V (tip): %+.2f", d.bMinusV / 100.0) : "B-V (tip): ---");
    if (type == kDsoQuasar) {
        // A quasar keeps its absorption redshift in radialVelocity, with 0 for none. The R.V. line
        // of other types tests kNoRadialVelocity instead, because 0 is a real velocity there.
        box.Add(d.radialVelocity != 0 ? "z(abs): " + Redshift(d.radialVelocity, (d.detailC >> 5) & 7) : "z(abs): ---");
        box.Add(d.detailA != 0 ? "z(em): " + Redshift(d.detailA, d.detailB) + ((d.detailC & 4) != 0 ? " (?)" : "")
                               : "z(em): ---");
    } else if (b.majorAxis == 0) {
        box.Add("Size: ---");
    } else {
        // One unit bit serves both axes, which are in tenths. Without the bit, 125 and 80 print as
        // 12.5'x8.0'; a zero minor axis leaves out the second part.
        const char unit = (b.typeByte & kTypeSizeArcsec) != 0 ? '"' : '\'';
        std::string size = Fmt("Size: %.1f", b.majorAxis / 10.0) + unit;
        if (b.minorAxis != 0)
            size += Fmt("x%.1f", b.minorAxis / 10.0) + unit;
        box.Add(size);
    }
    box.Add((type == kDsoQuasar ? "Em Elem: " : "Class: ") + ClassText(d, kDsoClassTextSize));
    if (type <= kDsoMultiGalaxy)
        box.Add(b.positionAngle != kDsoNoPositionAngle ? Fmt("P.A.: %.0f", b.positionAngle) : "P.A.: ---");
    else if (type == kDsoGalaxyCluster)
        box.Add(d.detailA != 0 ? Fmt("# Galaxies: %.0f", d.detailA) : "# Galaxies: ---");
    else if (type == kDsoPlanetaryNebula)
        box.Add(d.detailA != 0 ? Fmt("Mag C. Star: %.1f", d.detailA / 10.0) : "Mag C. Star: ---");
    else if (type == kDsoOpenCluster)
        box.Add(d.detailA != 0 ? Fmt("# of Stars: %.0f", d.detailA) : "# of Stars: ---");
    if (type <= kDsoMultiGalaxy)
        box.Add(d.detailA >= 1 ? Fmt("Inclination: %.0f", d.detailA) : "Inclination: ---");
    if (type <= kDsoMultiGalaxy || type == kDsoGlobularCluster || type == kDsoPlanetaryNebula ||
        type == kDsoSupernovaRemnant)
        box.Add(d.radialVelocity != kNoRadialVelocity ? Fmt("R.V.: %+.0f", d.radialVelocity) : "R.V.: ---");
    std::string source = std::string("Source: ") + DsoSourceName(d.dataSource >> 3);
    if ((d.dataSource & 1) != 0)
        source += " *";
    box.Add(source);
    FormatDsoListLine(d);
    AddHorizonLines(&box, static_cast<float>(b.ra / 100), b.dec / 10);
    return WriteBoxTextFile(kDataBoxFiles[kBoxDso], box);
}

int32_t WriteDsoBox(int32_t)
{
    if (g_pickedDsoIndex < 0 || g_pickedDsoIndex > kNebulaOutlineSlot)
        return 0;
    const uint32_t identity = g_pickedDsoIdentity;
    // The auxiliary bit is tested before the Mac bit and so wins if both are set; an identity with
    // neither belongs to the primary table.
    const int32_t source = (identity & kIdAuxiliary) != 0 ? kSourceAuxiliary
                           : (identity & kIdMac) != 0     ? kSourceMac
                                                          : kSourcePrimary;
    DsoDetailRecord detail;
    // On a failed read the function returns before anything is written, so the box file keeps its
    // former text.
    if (ReadDsoRecord(static_cast<int32_t>(DsoRecordNumberOf(identity)), source, &detail) == 0)
        return 0;
    return WriteDsoBoxFor(detail);
}
