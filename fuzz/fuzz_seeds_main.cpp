// Writes the seed inputs of every fuzz target, packed as fuzz_support.h
// says, from files the program's own writers make: small catalogue files
// written here with the catalogue writers, the settings files the program
// writes for its defaults, and the small data files of a folder the data
// builder filled (scripts/data), when one is named.
//
//   fuzz_seeds OUT [DATA]
//
// OUT/<target>/<seed> for each target of kFuzzTargets.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/constellation_files.h"
#include "chart/constell_file.h"
#include "deepsky/designation_codec.h"
#include "deepsky/double_list.h"
#include "deepsky/nebula_file.h"
#include "deepsky/user_data_file.h"
#include "deepsky/dso_label_priority.h"
#include "deepsky/dso_records.h"
#include "deepsky/zone_index.h"
#include "deepsky/dso_files.h"
#include "chart/survey_image_painter.h"
#include "fuzz_support.h"
#include "settings/location_file.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "shell/hot_keys.h"
#include "stars/gsc_zone_file.h"
#include "stars/usno_files.h"
#include <QImage>
#include <QPainter>
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/program_folder.h"
#include "settings/custom_colours.h"
#include "settings/global_params_file.h"
#include "settings/instrument_files.h"
#include "settings/startup_files.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "shell/window_files.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/planet_pictures.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/pluto_data_file.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/fbdbox_file.h"
#include "objinfo/tycho_data_file.h"
#include "stars/double_star_files.h"
#include "stars/hipparcos_files.h"
#include "stars/zone_file_writer.h"
#include "stars/variable_star_files.h"
#include "stars/star_name_files.h"
#include "stars/star_pos_files.h"
#include "stars/zone_file_writer.h"
#include "testsupport/globals_reset.h"

namespace fs = std::filesystem;

namespace {

// Builds fuzz inputs by letting the program's own writers make small files, reading those back as
// bytes and packing them with a selector byte. The helpers at the top supply file contents and
// Seed stores the packed result; the functions after them prepare the inputs of one or more
// targets, and main runs them in turn. Scratch names such as seed.bin are relative to a temporary
// program folder and get overwritten from step to step, so the bytes must be read back before the
// next write. Selector values and the order of the files have to agree with what the target
// unpacks.
std::string g_out;
// Empty when no data folder was named on the command line; DataFile then has nothing to offer and
// the seeds built from it are skipped or get empty parts.
std::string g_data;

// A file that cannot be read gives an empty vector, so a writer that failed earlier shows up here
// as an empty part of the seed and not as an error.
std::vector<uint8_t> Bytes(const std::string& path)
{
    std::vector<uint8_t> b;
    // Clearing drops whatever a failed read may have left in the buffer.
    if (!ReadWholeFile(path, &b))
        b.clear();
    return b;
}

// The target and the name together form the path, so names must differ within one target: a second
// seed of the same name would go to the same file. The files must be listed in the order in which
// the target takes them from UnpackFuzzInput, with {} holding the place of one that is not used.
void Seed(const char* target, const std::string& name, uint8_t selector,
          const std::vector<std::vector<uint8_t>>& files)
{
    const fs::path folder = fs::path(g_out) / target;
    // Succeeds quietly when the folder is already there, as it is from a target's second seed on.
    fs::create_directories(folder);
    (void)WriteFileAtomically((folder / name).string(), PackFuzzInput(selector, files));
}

// A small data file of the builder's folder, or nothing.
std::vector<uint8_t> DataFile(const char* name, size_t limit = 200000)
{
    // Three cases end in an empty result: no data folder, no such file, or a file larger than the
    // limit. A file of exactly the limit is still taken. Callers test for empty to decide whether
    // to write a seed.
    if (g_data.empty())
        return {};
    const fs::path p = fs::path(g_data) / name;
    std::error_code ec;
    // The error-code forms do not throw. If the size cannot be read, file_size returns the largest
    // possible value, which exceeds the limit and so counts as too large.
    if (!fs::exists(p, ec) || fs::file_size(p, ec) > limit)
        return {};
    return Bytes(p.string());
}

// Encodes the records into the small fixed buffers of ZoneRecordBytes, has the star writer put
// them behind a zone index in seed.bin, and returns that file's bytes. The encoder must not write
// more than such a buffer holds; RecordZoneFile further down serves larger records. The next call
// overwrites seed.bin, but the returned bytes are a copy.
template <typename Record, typename Encode>
std::vector<uint8_t> ZoneFile(int32_t recordSize, const std::vector<Record>& records, Encode encode)
{
    std::vector<ZoneRecordBytes> zone;
    for (const Record& r : records) {
        ZoneRecordBytes z;
        // The key carries the position beside the encoded bytes, so the writer can place a record
        // in its zone without decoding it.
        z.key = ZoneSortKey{r.ra, r.dec};
        encode(r, z.bytes);
        zone.push_back(z);
    }
    if (WriteZoneIndexedFile("seed.bin", recordSize, zone) != kStarFileOk)
        return {};
    return Bytes("seed.bin");
}

void StarSeeds()
{
    // Stars near each chart of the target: 0h on the equator, the north
    // pole, 12h -30 degrees, 18h +45 degrees.
    std::vector<StarPosRecord> stars;
    // RA is in hundredths of a second and Dec in tenths of an arcsecond: {4320000, -1080000} is
    // 43200 s and -108000 arcsec, that is 12h and -30 degrees. The second star, at 8639000, lies
    // 10 s before 24h and so on the other side of the RA wrap from the first.
    const int32_t places[][2] = {{100, 50}, {8639000, -300}, {2160000, 3220000},
                                 {4320000, -1080000}, {6480000, 1620000}, {4330000, -1079000}};
    // The bound of 6 is the number of rows in places. The magnitude field runs 20, 35, 50, 65, 80,
    // 95.
    for (int i = 0; i < 6; ++i)
        stars.push_back(StarPosRecord{places[i][0], places[i][1], static_cast<int16_t>(20 + 15 * i),
                                      static_cast<uint8_t>(i)});
    const std::vector<uint8_t> pos = ZoneFile(kStarPosRecordBytes, stars, EncodeStarPosRecord);
    std::vector<Tycho2PosRecord> t2;
    // The Tycho-2 magnitude field gets ten times the value used above, so the faintest star has
    // 950, well inside 16 bits.
    for (const StarPosRecord& s : stars)
        t2.push_back(Tycho2PosRecord{s.ra, s.dec, 12, 345, static_cast<int16_t>(s.magnitude * 10), 0});
    const std::vector<uint8_t> tycho2 = ZoneFile(kTycho2PosRecordBytes, t2, EncodeTycho2PosRecord);
    std::vector<TychoIdRecord> ids;
    for (const StarPosRecord& s : stars)
        ids.push_back(TychoIdRecord{s.ra, s.dec, s.magnitude, 12345, 98765, 4321});
    const std::vector<uint8_t> idFile = ZoneFile(kTychoIdRecordBytes, ids, EncodeTychoIdRecord);
    // Both names sit at positions that also occur in the star list, its first and fourth entries,
    // so that a lookup by position has a star to go with the name.
    std::vector<StarNameRecord> names(2);
    names[0] = StarNameRecord{100, 50, 5, "Fuzzstar"};
    names[1] = StarNameRecord{4320000, -1080000, 30, "Southern"};
    (void)WriteStarNameFile("names.bin", names);
    (void)WriteFbdesFile("fbdes.bin", {FbdesRecord{100, 50, 5, 12, 1, 2},
                                      FbdesRecord{4320000, -1080000, 30, 0, 24, 0}});
    (void)WriteSpectList("spect.lis", {"G2V", "K0III", "A0p"});
    for (uint8_t chart = 0; chart < 4; ++chart) {
        // The chart number goes into bits 3 and 4 and the kind of file into bits 0 to 2. Chart 3
        // with the Tycho identifiers is 24 | 5 = 29.
        const uint8_t c = static_cast<uint8_t>(chart << 3);
        const std::string n = std::to_string(chart);
        Seed("star_files", "hipparcos-" + n, c | 0, {pos, {}});
        Seed("star_files", "tycho-" + n, c | 1, {pos, {}});
        Seed("star_files", "tycho2-" + n, c | 2, {tycho2, {}});
        Seed("star_files", "names-" + n, c | 3, {pos, Bytes("names.bin")});
        Seed("star_files", "fbdes-" + n, c | 4, {pos, Bytes("fbdes.bin")});
        Seed("star_files", "ids-" + n, c | 5, {pos, idFile});
    }
    // The last two kinds are written once, with the chart bits left at zero.
    Seed("star_files", "spect", 6, {Bytes("spect.lis"), {}});
    Seed("star_files", "whole", 7, {pos, {}});
}

void DeepSkySeeds()
{
    std::vector<DsoFileRecord> records(4);
    // In file order: zone by zone from the north.
    const int32_t places[][2] = {{400000, 414000}, {100, 50}, {2000000, -100000}, {4000000, -500000}};
    // Dec falls from row to row (11.5 degrees, 5 arcsec, -2.8 and -13.9 degrees), which keeps the
    // records in the order the file needs. Anyone adding a record must keep to it.
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].base.ra = places[i][0];
        records[i].base.dec = places[i][1];
        records[i].base.magnitude = static_cast<uint8_t>(40 + 10 * i);
        records[i].base.majorAxis = 100;
        records[i].base.minorAxis = 50;
        // Just the first record is M 31; the other three share NGC 7000, so the table contains a
        // repeated designation.
        records[i].base.designation = EncodeDesignationText(i == 0 ? "M 31" : "NGC 7000");
        // Shifts bind tighter than the or, so the record number is placed from bit 14 up and added
        // to bit 7: record 3 gives 49152 + 128 = 49280.
        records[i].designationWord = 1u << 7 | static_cast<uint32_t>(i) << 14;
    }
    // A refusal is reported, but the run goes on; the seeds below then carry whatever Bytes can
    // still read of d.bin.
    if (WriteDsoDataFile("d.bin", records) != kDsoFileOk)
        std::fprintf(stderr, "fuzz_seeds: dsodata.bin not written\n");
    // Taken from the first and last records above, so these two run from north to south as well.
    std::vector<MacFileRecord> mac(2);
    mac[0].base = records[0].base;
    mac[1].base = records[3].base;
    (void)WriteMacDataFile("m.bin", mac);
    (void)WriteDsoDesignationsFile("g.bin", {EncodeDesignationText("IC 434"), EncodeDesignationText("UGC 12")});
    (void)WriteDsoIndexFile("i.bin", {DsoIndexEntry{0, EncodeDesignationText("M 31")},
                                     DsoIndexEntry{1, EncodeDesignationText("NGC 7000")},
                                     DsoIndexEntry{3, EncodeDesignationText("IC 434")}});
    std::vector<AuxDsoFileRecord> aux(2);
    aux[0].base = records[0].base;
    aux[1].base = records[2].base;
    // Selector 5 of the target passes the designation of the first object in the table to Locate
    // Object, so the first record is given a text to look for. The second keeps its default
    // fields.
    std::snprintf(aux[0].designations[0], sizeof aux[0].designations[0], "%s", "Fuzz 1");
    (void)WriteAuxDsoFile("a.bin", aux);
    (void)WriteDesignationListFile("e.lis", {"M", "NGC", "IC", "UGC"});
    // One line has a trailing comment after a semicolon, and IC 434 is not the designation of any
    // record in d.bin, so the list mixes names that match with one that does not.
    const std::string list = "M 31\r\nNGC 7000 ; a comment\r\nIC 434\r\n";
    // Selectors 0 to 7 in this block are the cases of FuzzDeepskyFiles, which reads two files in
    // each: the main one and a companion, empty where the case has no use for it.
    Seed("deepsky_files", "dsodata", 0, {Bytes("d.bin"), Bytes("g.bin")});
    Seed("deepsky_files", "macdata", 1, {Bytes("m.bin"), {}});
    Seed("deepsky_files", "designations", 2, {Bytes("d.bin"), Bytes("g.bin")});
    Seed("deepsky_files", "index", 3, {Bytes("d.bin"), Bytes("i.bin")});
    // The same list stands for both directions: the target stores the first file as encode.lis and
    // copies the second into the four decode lists.
    Seed("deepsky_files", "lists", 4, {Bytes("e.lis"), Bytes("e.lis")});
    Seed("deepsky_files", "aux", 5, {Bytes("a.bin"), {}});
    Seed("deepsky_files", "observing-list", 6, {Bytes("d.bin"), std::vector<uint8_t>(list.begin(), list.end())});
    Seed("deepsky_files", "whole", 7, {Bytes("d.bin"), {}});
    // Presence of encode.lis alone decides. If decode1.lis is missing, the seed is still written,
    // with an empty second file.
    if (std::vector<uint8_t> lis = DataFile("encode.lis"); !lis.empty())
        Seed("deepsky_files", "lists-built", 4, {lis, DataFile("decode1.lis")});
}

void ConstellationSeeds()
{
    BoundaryPoints points{std::vector<float>(kBoundaryPointCount), std::vector<int32_t>(kBoundaryPointCount)};
    // Multipliers and remainders scatter the points over the sky without a random generator, so
    // the file is the same in each run. RA stays in 0 to 86399 s and Dec in -320000 to 319999
    // arcsec, just short of the poles; point 1 is at 37 s, -319869 arcsec.
    for (int i = 0; i < kBoundaryPointCount; ++i) {
        points.ra[static_cast<size_t>(i)] = static_cast<float>((i * 37) % 86400);
        points.dec[static_cast<size_t>(i)] = -320000 + (i * 131) % 640000;
    }
    (void)WriteBoundaryPoints("b.bin", points);
    std::vector<ConstellationSegment> lines(kConstellationSegmentCount);
    // The two ends use slightly different multipliers, so a segment starts short and grows with i:
    // segment 1 runs from 117 s, -299189 arcsec to 119 s, -299187 arcsec. Once one end wraps
    // before the other, a segment spans a large part of the sky.
    for (int i = 0; i < kConstellationSegmentCount; ++i)
        lines[static_cast<size_t>(i)] = ConstellationSegment{static_cast<float>(i * 117 % 86400), static_cast<float>(i * 811 % 600000 - 300000),
                                                             static_cast<float>(i * 119 % 86400), static_cast<float>(i * 813 % 600000 - 300000)};
    (void)WriteConstellationSegments("l.bin", lines);
    ConstellationNameRecord orion;
    // 20160 s of RA on the equator is the centre of the target's first chart, which puts the name
    // in view there. The outline and the deep-sky object below lie near the same place.
    orion.ra = 20160.0f;
    orion.dec = 0;
    std::snprintf(orion.name, sizeof orion.name, "%s", "Orion");
    (void)WriteConstellationNames("n.bin", {orion});
    (void)WriteConstellationBoundaryFile("c.bin", {MakeConstellationBoundaryRecord(0.0f, 24.0f, 88.0f, "UMi"),
                                                   MakeConstellationBoundaryRecord(5.0f, 6.5f, -10.0f, "Ori"),
                                                   MakeConstellationBoundaryRecord(0.0f, 24.0f, -90.0f, "Oct")});
    NebulaOutline outline;
    outline.header.pointCount = 3;
    // The header gives the bounding box in coarser units than the points: 6700 and 6800 times 3 s
    // are the 20100 and 20400 s of the outermost points, and 500 times 10 is their highest Dec of
    // 5000 arcsec. Moving a point means changing these limits too, and pointCount must equal the
    // number of points.
    outline.header.raLow = 6700;
    outline.header.raHigh = 6800;
    outline.header.decLow = 0;
    outline.header.decHigh = 500;
    outline.header.labelRa = 20200.0f;
    outline.points = {NebulaPoint{20100.0f, 0}, NebulaPoint{20400.0f, 5000}, NebulaPoint{20200.0f, 2000}};
    (void)WriteNebulaFile("u.bin", {outline});
    std::vector<DsoFileRecord> dso(1);
    // In the table's units this is 20160 s and 2000 arcsec, inside the box of the outline above,
    // so the nebula layer finds an object and an outline together.
    dso[0].base.ra = 2016000;
    dso[0].base.dec = 20000;
    (void)WriteDsoDataFile("d.bin", dso);
    for (uint8_t chart = 0; chart < 4; ++chart) {
        // FuzzConstellationFiles takes the chart from bits 2 and 3 and the case from bits 0 and 1;
        // chart 2 with nebulae is 8 | 3 = 11.
        const uint8_t c = static_cast<uint8_t>(chart << 2);
        const std::string n = std::to_string(chart);
        Seed("constellation_files", "figures-" + n, c | 0, {Bytes("b.bin"), Bytes("l.bin")});
        Seed("constellation_files", "names-" + n, c | 1, {Bytes("n.bin"), {}});
        Seed("constellation_files", "nebulae-" + n, c | 3, {Bytes("u.bin"), Bytes("d.bin")});
    }
    // One seed is enough for the bands: the target looks up five fixed places in them, whatever
    // the chart.
    Seed("constellation_files", "bands", 2, {Bytes("c.bin"), {}});
    // Boundary data decides whether this seed is written; the lines file may come back empty
    // beside it.
    if (std::vector<uint8_t> b = DataFile(kBoundaryFileName); !b.empty())
        Seed("constellation_files", "figures-built", 0, {b, DataFile(kConstellationLinesFileName)});
    if (std::vector<uint8_t> b = DataFile(kConstellationNamesFileName); !b.empty())
        Seed("constellation_files", "names-built", 1, {b, {}});
    if (std::vector<uint8_t> b = DataFile(kConstellationFileName); !b.empty())
        Seed("constellation_files", "bands-built", 2, {b, {}});
}

void SolarSystemSeeds()
{
    // A few terms per record: enough for every path of the evaluation.
    PutSmallPlanetSeries();
    std::error_code ec;
    // Copies under names of their own keep the small series available for the seeds even if the
    // program's files are replaced. An error is not reported here, and Bytes then yields an empty
    // part.
    fs::copy_file(kPlanetIndexFileName, "p.ndx", fs::copy_options::overwrite_existing, ec);
    fs::copy_file(kPlanetTermFileName, "p.bin", fs::copy_options::overwrite_existing, ec);
    // Without a data folder, or when a file exceeds the default limit, these are empty, and the
    // small seeds are written with empty third and fourth files.
    std::vector<uint8_t> moon = DataFile(kMoonDataFileName);
    std::vector<uint8_t> pluto = DataFile(kPlutoDataFileName);
    // Four seeds with the same files differ in the low selector bits alone.
    for (uint8_t dates = 0; dates < 4; ++dates)
        Seed("solarsys_files", "small-" + std::to_string(dates), dates,
             {Bytes("p.ndx"), Bytes("p.bin"), moon, pluto});
    const std::vector<uint8_t> ndx = DataFile(kPlanetIndexFileName);
    // The term file is allowed 2,000,000 bytes here, ten times the usual limit.
    if (!ndx.empty())
        Seed("solarsys_files", "built", 0, {ndx, DataFile(kPlanetTermFileName, 2000000), moon, pluto});
}

void SettingsSeeds()
{
    // Writers below save the current globals, so these have to be at their defaults for the files
    // to hold default settings.
    ResetGlobalsForTest();
    (void)WriteViewFile("v.ovi", 0);
    Seed("view_file", "default", 0, {Bytes("v.ovi")});
    // The same view file goes in under two selectors, so both ways of reading it start from a
    // well-formed input.
    Seed("view_file", "colours", 1, {Bytes("v.ovi")});
    (void)WriteStyleSnapshot("s.bin");
    Seed("view_file", "snapshot", 2, {Bytes("s.bin")});
    (void)WriteGlobalParams();
    Seed("global_params", "default", 0, {Bytes("global.ovp")});
    (void)WriteWindowParams();
    Seed("small_settings", "windparm", 0, {Bytes(kWindowParamsFile)});
    (void)WriteMovedLabels();
    Seed("small_settings", "movedlabels", 1, {Bytes(kMovedLabelsFile)});
    (void)WriteDataWindowLayout();
    Seed("small_settings", "datawins", 2, {Bytes("datawins.ovp")});
    (void)WriteDbInitDefaults();
    Seed("small_settings", "dbinit", 3, {Bytes("dbinit.ovp")});
    WriteDefaultCcdList();
    Seed("small_settings", "ccd", 4, {Bytes("ccd.lis")});
    // Room for a leading 32-bit number, one track header and two points, filled with zeros. Only
    // the leading number is then set, to 1, so the header and the points keep zero in each field.
    std::vector<uint8_t> track(kTrackHeaderSize + 2 * kTrackPointSize + 4, 0);
    PutI32(track.data(), 1);
    Seed("small_settings", "tracks", 5, {track});
    // comet.txt keeps lines longer than 117 characters.
    const std::string comets = "C/1995 O1 (Hale-Bopp)" + std::string(100, ' ') + "1997 04 01.1\r\n1P/Halley\r\n\r\n";
    Seed("small_settings", "comets", 6, {std::vector<uint8_t>(comets.begin(), comets.end())});
    static const char* const kFontFiles[3] = {"sfonts.ovp", "pfonts.ovp", "cfonts.ovp"};
    // The device number doubles as the selector, so this table has to stay in the same order as
    // the one in FuzzFontColour.
    for (int device = 0; device < 3; ++device) {
        (void)CreateDefaultFontSet(device, 1);
        Seed("font_colour", std::string("fonts-") + kFontFiles[device], static_cast<uint8_t>(device),
             {Bytes(kFontFiles[device])});
    }
    COLORREF colours[kCustomColourCount];
    // Repeating one value in the three colour bytes gives greys: entry 1 is 0x0F0F0F and entry 15
    // is 0xE1E1E1. The bytes do not run into each other as long as i * 15 stays below 256.
    for (int i = 0; i < kCustomColourCount; ++i)
        colours[i] = static_cast<COLORREF>(0x010101u * static_cast<unsigned>(i * 15));
    (void)WriteCustomColours(colours);
    Seed("font_colour", "custom-colours", 3, {Bytes("custcolors.dat")});
    (void)WriteDataDirs();
    Seed("dirs_lists", "dirs", 0, {Bytes("dirs.txt")});
    // The target hands the parser the bytes as they are, so the quotation marks and the line end
    // are part of the line it sees.
    const std::string line = "\"NGC\"\r\n";
    Seed("dirs_lists", "list-line", 1, {std::vector<uint8_t>(line.begin(), line.end())});
    // Three shapes of line in one file: a name line drawn out to 250 characters, a line blank up
    // to column 61 that holds just a position, and a last line with no line end. The first ends in
    // CRLF and the second in a bare LF.
    const std::string obs = " NGC 7000" + std::string(241, 'x') + "\r\n" + std::string(61, ' ') +
                            "20 59 17.1 -00 30 00\n NGC 700";
    Seed("dirs_lists", "object-list-lines", 2, {std::vector<uint8_t>(obs.begin(), obs.end())});
}

// Replies as the devices send them, and the telescope's small text files.
void ScopeSeeds()
{
    // Turns a text literal into bytes without a terminating zero, since a device reply ends with
    // its own mark, '#' or a carriage return.
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    Seed("scope_replies", "lx200-ra", 0, {text("05:34:32#")});
    Seed("scope_replies", "lx200-dec", 1, {text("+22*00:52#")});
    // The short form of the reply, degrees and minutes without the seconds of the one above.
    Seed("scope_replies", "lx200-dec-short", 7, {text("+22*00#")});
    Seed("scope_replies", "resolution", 0, {text("4000 -8192\r")});
    Seed("scope_replies", "encoder", 1, {text("+01234\t-00567\r")});
    Seed("scope_replies", "sky-commander", 1, {text("05.576 +22.015\r")});
    Seed("scope_replies", "nexstar-hex", 2, {text("3F2A,1B00#")});
    Seed("scope_replies", "align-lis", 3,
         {text("Sirius                        6 45  8.9  -16 42 58\r\n"
               "Vega                         18 36 56.3  +38 47  1\r\n")});
    Seed("scope_replies", "slew-out", 4, {text("R 83.822083 -5.391111\r\n")});
    std::string line = "M 42";
    // Padding the name to 61 characters makes the position begin at column 61, counted from 0. "M
    // 42" gets 57 blanks; a longer name would get fewer, and the position would stay in its
    // column.
    line.resize(61, ' ');
    line += "05 35 17.3 -05 23 28  4.0 Ori nebula";
    Seed("scope_replies", "observing-list", 5, {text("Header\r\n" + line + "\r\n")});
}

void SurveyBitmapSeeds()
{
    // An 8-bit grey bitmap of 4 x 2 pixels with an info header.
    ByteWriter w;
    const uint32_t palette = 256 * 4;
    // Four one-byte pixels already fill the multiple of four that a bitmap row must have, so no
    // padding bytes are needed. A width of 5 would need rows of 8.
    const uint32_t rowBytes = 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and the palette: 14 + 40
    // + 1024 = 1078. With two rows of 4 bytes, the size written below is 1086.
    const uint32_t offset = 14 + 40 + palette;
    w.Bytes("BM", 2);
    w.U32(offset + rowBytes * 2);
    w.U32(0);
    w.U32(offset);
    // From here on the info header, whose first field is its own length. Field order and widths
    // are fixed by the bitmap format, so no call may be moved or change its size.
    w.U32(40);
    w.I32(4);
    // A positive height means that rows are stored from the bottom up: the first four pixel bytes
    // are the lower row.
    w.I32(2);
    w.U16(1);
    w.U16(8);
    w.U32(0);
    w.U32(rowBytes * 2);
    // 2835 pixels per metre, in both directions, is about 72 per inch.
    w.I32(2835);
    w.I32(2835);
    w.U32(256);
    w.U32(0);
    // Palette entries take four bytes: blue, green, red and a zero. Multiplying by 0x010101 sets
    // the three colours alike, so entry 255 is 0x00FFFFFF, white.
    for (uint32_t i = 0; i < 256; ++i)
        w.U32(i * 0x010101u);
    // Eight palette indexes in steps of 30, from 0 to 210, give eight distinct greys.
    for (uint8_t p = 0; p < 8; ++p)
        w.U8(static_cast<uint8_t>(p * 30));
    Seed("survey_bitmap", "grey-4x2", 0x77, {w.bytes()});
}


std::vector<uint8_t> TextBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void DsoLabelSeeds()
{
    // A galaxy, an open cluster and a planetary nebula, each with
    // alternates in dsodesigs.bin that the priority can promote.
    struct Object {
        // A primary designation goes into the record itself; the alternates go into the separate
        // designations file, to which the record refers by index.
        int32_t ra, dec, type;
        const char* primary;
        std::vector<const char*> alternates;
    };
    const Object objects[] = {{400000, 414000, kDsoGalaxy, "UGC 454", {"M 31", "NGC 224"}},
                              {100, 50, kDsoOpenCluster, "Cr 39", {"Mel 20"}},
                              {2000000, -100000, kDsoPlanetaryNebula, "PK 36-57.1", {"NGC 7293", "PNG 36.1-57.1"}}};
    std::vector<DsoFileRecord> records;
    std::vector<PackedDesignation> designations;
    for (const Object& o : objects) {
        DsoFileRecord r;
        r.base.ra = o.ra;
        r.base.dec = o.dec;
        r.base.typeByte = MakeTypeByte(o.type, 0);
        r.base.magnitude = 80;
        r.base.majorAxis = 100;
        r.base.minorAxis = 50;
        r.base.designation = EncodeDesignationText(o.primary);
        // The start index is the size of the designations list before this object's alternates are
        // added, so the word must be made ahead of the loop below. The three objects get starts 0,
        // 2 and 3 and counts 3, 2 and 3, the primary being included in the count.
        r.designationWord = MakeDesignationWord(1, static_cast<int32_t>(o.alternates.size()) + 1, 1,
                                                static_cast<uint32_t>(designations.size()));
        for (const char* a : o.alternates)
            designations.push_back(EncodeDesignationText(a));
        records.push_back(r);
    }
    (void)WriteDsoDataFile("ld.bin", records);
    (void)WriteDsoDesignationsFile("lg.bin", designations);
    // EncodeDsoLabelOrder encodes the label orders held in globals, so the defaults must be in
    // place before they are encoded.
    SetDefaultLabelOrders();
    const std::vector<uint8_t> defaults = EncodeDsoLabelOrder();
    // Every list reversed: the last catalogue first.
    for (int32_t c = 0; c < kLabelClassCount; ++c) {
        // A pointer into the live list: writing through it changes what the next encode sees. A
        // list of five becomes 4, 3, 2, 1, 0.
        int32_t* order = LabelOrder(c);
        for (int32_t i = 0; i < LabelClassSize(c); ++i)
            order[i] = LabelClassSize(c) - 1 - i;
    }
    const std::vector<uint8_t> reversed = EncodeDsoLabelOrder();
    // Puts the shared lists back, so that the reversed order does not reach seeds made later in
    // the run.
    SetDefaultLabelOrders();
    std::vector<uint8_t> raw = Bytes("ld.bin");
    // Cutting off the zone index leaves bare records, as the raw-records case divides the whole
    // input by the record size. The minimum keeps the erase inside the buffer if ld.bin came back
    // empty or short.
    raw.erase(raw.begin(), raw.begin() + std::min<size_t>(raw.size(), kZoneIndexBytes));
    Seed("dso_labels", "rebuild-default", 0, {defaults, Bytes("ld.bin"), Bytes("lg.bin")});
    Seed("dso_labels", "rebuild-reversed", 0, {reversed, Bytes("ld.bin"), Bytes("lg.bin")});
    Seed("dso_labels", "raw-records", 1, {reversed, raw, Bytes("lg.bin")});
    const std::string catalogues = "Messier\r\nNGC\r\nIC\r\nOther catalogs\r\n";
    // Empty second and third files hold their places, as the target unpacks three files whatever
    // the selector.
    Seed("dso_labels", "catalogs", 2, {TextBytes(catalogues), {}, {}});
    Seed("dso_labels", "catalogs-list", 6, {TextBytes(catalogues), {}, {}});
    if (std::vector<uint8_t> built = DataFile("catalogs.txt"); !built.empty())
        Seed("dso_labels", "catalogs-built", 2, {built, {}, {}});
}

// Two asteroid element records of a layout (1 .MPC, 3 .LWL), CRLF ended.
std::string ElementText(int32_t layout)
{
    std::string text;
    const double a[2] = {2.7675, 2.3615};
    const char* names[2] = {"Ceres", "Vesta"};
    for (int k = 0; k < 2; ++k) {
        AsteroidElements e;
        // The name is padded with blanks to 18 characters before the line is formatted.
        std::snprintf(e.name, sizeof e.name, "%-18s", names[k]);
        e.number = k + 1;
        e.epochYear = 2024;
        e.epochMonth = 10;
        e.epochDay = 17.0f;
        // Elements are varied with k, so the two lines differ in more than name and number: the
        // mean anomaly is 60 for the first and 150 for the second.
        e.M = 60.0 + 90.0 * k;
        e.a = a[k];
        e.e = 0.0785 + 0.01 * k;
        e.omega = 73.3;
        e.node = 80.2 + 23.0 * k;
        e.i = 10.6 - 3.5 * k;
        e.H = 3.3f + 0.1f * static_cast<float>(k);
        e.G = 0.12f;
        e.codes[0] = 1;
        std::string line;
        if (!FormatAsteroidElementLine(e, layout, &line))
            std::fprintf(stderr, "fuzz_seeds: element line of layout %d not written\n", layout);
        // Line ends are added here because the formatter's result is a line without one.
        // MinorBodySeeds relies on the line feed to measure a record.
        text += line + "\r\n";
    }
    return text;
}

void MinorBodySeeds()
{
    std::string comets;
    const char* names[2] = {"Tsuchinshan-ATLAS", "Fuzzcomet"};
    for (int k = 0; k < 2; ++k) {
        CometElements e;
        std::snprintf(e.name, sizeof e.name, "%s", names[k]);
        std::snprintf(e.designation, sizeof e.designation, "%s", k == 0 ? "C/2023 A3" : "C/2024 F9");
        e.perihelionYear = 2024;
        e.perihelionMonth = 9;
        e.perihelionDay = 27.74f;
        e.q = 0.3914 + k;
        // An eccentricity just above 1 makes the first orbit hyperbolic, and 0.95 makes the second
        // elliptical, so both kinds of orbit are present in one file.
        e.e = k == 0 ? 1.0001 : 0.95;
        e.omega = 308.5;
        e.node = 21.6;
        // 139.1 degrees for the first comet is a retrograde orbit, 39.1 for the second a direct
        // one. The equinox differs as well, 2000 against 1950.
        e.i = 139.1 - 100.0 * k;
        e.g = 4.5f;
        e.k = 10.0f;
        e.equinox = k == 0 ? 2000.0f : 1950.0f;
        std::string line;
        if (FormatCometLine(e, "", &line) != kCometWriteOk)
            std::fprintf(stderr, "fuzz_seeds: comet line not written\n");
        comets += line + "\r\n";
    }
    const std::string mpc = ElementText(1);
    const std::string lwl = ElementText(3);
    for (uint8_t chart = 0; chart < 4; ++chart) {
        // Chart number in bits 2 and 3, kind of file in bits 0 and 1.
        const uint8_t c = static_cast<uint8_t>(chart << 2);
        const std::string n = std::to_string(chart);
        Seed("minor_bodies", "comets-" + n, c | 0, {TextBytes(comets), {}});
        Seed("minor_bodies", "mpc-" + n, c | 1, {TextBytes(mpc), {}});
        Seed("minor_bodies", "lwl-" + n, c | 2, {TextBytes(lwl), {}});
    }
    // The length of the first line with its CRLF serves as the record length for the whole text,
    // which holds as long as the lines of this layout are equally long.
    const uint32_t recordLength = static_cast<uint32_t>(mpc.find('\n') + 1);
    std::vector<uint8_t> positions;
    // Julian date 2460676.5 is 0h on 1 January 2025. The planet tracks and the comet track of
    // later seeds start from the same date.
    ComputeAsteroidPositionBytes(mpc.data(), mpc.size(), recordLength, 1, 2, 2460676.5, &positions);
    Seed("minor_bodies", "positions", 3, {positions, TextBytes(mpc)});
}

// planets.trk for the default track settings with a few points of every
// body, the rest repeating the last one; the Moon not computed.
std::vector<uint8_t> SmallPlanetTracksFile()
{
    // Brings the track settings in g_planetTrackParams back to their defaults before they are
    // copied. Since it resets the program's globals, a caller should not expect settings made
    // earlier to survive the call.
    ResetGlobalsForTest();
    PlanetTrackHeader h = g_planetTrackParams;
    h.sunPoints = 3;
    h.moonPoints = 2;
    h.planetPoints = 4;
    // The file has a fixed size whatever the point counts say: each body owns a full block of
    // points, and unused bytes remain zero.
    std::vector<uint8_t> file(kPlanetTracksFileSize, 0);
    EncodePlanetTrackHeader(h, file.data());
    for (int body = 0; body < 10; ++body) {
        for (int p = 0; p < kPlanetTrackBlockPoints; ++p) {
            // Blocks follow one another by body behind the header, so point p of a body is record
            // body * kPlanetTrackBlockPoints + p.
            uint8_t* point = file.data() + kPlanetTrackHeaderSize +
                             static_cast<size_t>(body * kPlanetTrackBlockPoints + p) * kPlanetTrackPointSize;
            // Four distinct points, 0 to 3, match the largest count in the header; from p = 3 on,
            // the same values are repeated to the end of the block.
            const int q = std::min(p, 3);
            PutF64(point, 2460676.5 + 5.0 * q);
            // A negative RA marks body 1, the Moon, as not computed. The others stay below 86400
            // s: body 9 ends at 72000 + 900 = 72900.
            PutF32(point + 8, body == 1 ? -1.0f : static_cast<float>(body * 8000 + q * 300));
            PutI32(point + 12, body * 20000 - 80000 + q * 1000);
            PutF32(point + 16, 1.0f + static_cast<float>(body));
            point[20] = 90;
            // Offset 21 follows a single byte, so this and the later fields are not aligned. They
            // are stored through the Put helpers instead of through a cast pointer.
            PutF32(point + 21, 1.0f + static_cast<float>(body));
            PutF32(point + 25, 1.0f);
            PutI16(point + 29, static_cast<int16_t>(900 + body));
            PutF32(point + 31, 10.0f);
        }
    }
    return file;
}

void PlanetDrawingSeeds()
{
    const std::vector<uint8_t> file = SmallPlanetTracksFile();
    PlanetTrackHeader check;
    // Asks the reader's own check whether it accepts the file, since a refused seed would not get
    // as far as the drawing. A refusal is reported, and the seeds are written all the same.
    if (!CheckPlanetTracksFile(file, &check))
        std::fprintf(stderr, "fuzz_seeds: planets.trk seed refused\n");
    // Bits 1 and 2 carry the chart. Bit 0 stays clear for tracks, while the picture seeds below
    // have it set.
    for (uint8_t chart = 0; chart < 4; ++chart)
        Seed("planet_drawing", "tracks-" + std::to_string(chart), static_cast<uint8_t>(chart << 1), {file});
    // astcom.trk: one asteroid track of three points across the first chart.
    MinorBodyTrack asteroid;
    std::snprintf(asteroid.header.name, sizeof asteroid.header.name, "%s", "Fuzzroid");
    asteroid.header.number = 99;
    asteroid.header.kind = kMinorAsteroid;
    asteroid.header.layout = 3;
    // Must equal the number of points added in the loop.
    asteroid.header.pointCount = 3;
    for (int p = 0; p < 3; ++p) {
        TrackPoint point;
        // Three points five days apart, at 100, 500 and 900 s of RA and 0, 1000 and 2000 in Dec,
        // so the track has a clear direction across the chart.
        point.jd = 2460676.5 + 5.0 * p;
        point.ra = 100.0f + 400.0f * static_cast<float>(p);
        point.dec = 1000 * p;
        point.magnitude = 11.5f;
        point.earthDistance = 1.2f;
        point.sunDistance = 2.1f;
        point.elongation = 1500;
        asteroid.points.push_back(point);
    }
    std::vector<MinorBodyTrack> decoded;
    const std::vector<uint8_t> tracks = EncodeTracksFile({asteroid});
    // Decoding is a test of the encoded file alone; the decoded tracks are not used further.
    if (DecodeTracksFile(tracks, &decoded) != kTracksFileOk)
        std::fprintf(stderr, "fuzz_seeds: astcom.trk seed refused\n");
    Seed("planet_drawing", "astcom-tracks", 8, {tracks});
    // A disc on black and its mask, as the builder writes the pictures.
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        // The inner block ends the painter before the picture is encoded. Qt wants painting on an
        // image finished before its pixels are used elsewhere.
        QPainter painter(&picture);
        painter.setBrush(QColor(200, 120, 80));
        painter.drawEllipse(2, 2, 26, 26);
    }
    Seed("planet_drawing", "picture-24", 1, {EncodePictureBitmap(picture)});
    Seed("planet_drawing", "picture-24-large", 7, {EncodePictureBitmap(picture)});
    if (std::vector<uint8_t> built = DataFile("_mars30.bmp"); !built.empty())
        Seed("planet_drawing", "picture-built", 3, {built});
    if (std::vector<uint8_t> built = DataFile("!mars30.bmp"); !built.empty())
        Seed("planet_drawing", "mask-built", 5, {built});
}

// A zone-indexed file of encoded records (any record size; ZoneFile's
// buffers hold only the small position records) in "seed.bin"; the byte
// offset of each record given, in order, when offsets is not null.
template <typename Record, typename Encode>
std::vector<uint8_t> RecordZoneFile(int32_t recordSize, const std::vector<Record>& records, Encode encode,
                                    std::vector<int32_t>* offsets = nullptr)
{
    // Keys and bytes run in parallel: key n belongs to the recordSize bytes that start at n *
    // recordSize. Both are filled in the caller's order, and the writer does the sorting.
    std::vector<ZoneSortKey> keys;
    std::vector<uint8_t> bytes;
    for (const Record& r : records) {
        keys.push_back(ZoneSortKey{r.ra, r.dec});
        // A fresh zeroed buffer for each record, so bytes the encoder leaves alone are zero and
        // not remains of the record before.
        std::vector<uint8_t> b(static_cast<size_t>(recordSize));
        encode(r, b.data());
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    std::vector<int32_t> order;
    if (WriteZoneIndexedRecords("seed.bin", recordSize, keys, bytes, &order) != kStarFileOk)
        return {};
    if (offsets == nullptr)
        return Bytes("seed.bin");
    offsets->assign(records.size(), 0);
    // order[n] tells which input record stands at place n of the file, so the loop inverts it.
    // With order 2, 0, 1 and 10-byte records, input 2 lies directly behind the index, input 0 ten
    // bytes on and input 1 twenty. Index files need these offsets in the caller's order.
    for (size_t n = 0; n < order.size(); ++n)
        (*offsets)[static_cast<size_t>(order[n])] = kZoneIndexBytes + static_cast<int32_t>(n) * recordSize;
    return Bytes("seed.bin");
}

GcvsRecord SeedVariable(const char* name, uint8_t constellation, int32_t ra, int32_t dec)
{
    // Starting from a blank record leaves the fields not set below in the form the catalogue uses
    // for no entry.
    GcvsRecord g = BlankGcvsRecord();
    g.ra = ra;
    g.dec = dec;
    g.constellation = constellation;
    SetBlankPadded(g.name, 5, name);
    SetBlankPadded(g.type, 9, "M");
    // Tenths of a magnitude: 58 goes with the text "5.8" below, so the two must be changed
    // together.
    g.maxMag = 58;
    g.minMag = 152;
    SetBlankPadded(g.maxText, 5, "5.8");
    SetBlankPadded(g.minText, 7, "(0.18)");
    g.band = 'V';
    return g;
}

NsvRecord SeedNsv(uint16_t number, int32_t ra, int32_t dec)
{
    NsvRecord n = BlankNsvRecord();
    n.ra = ra;
    n.dec = dec;
    n.number = number;
    // Again tenths, in step with the texts "8.0" and "9.5".
    n.maxMag = 80;
    n.minMag = 95;
    SetBlankPadded(n.maxText, 6, "8.0");
    SetBlankPadded(n.minText, 7, "9.5");
    SetBlankPadded(n.designation, 9, "BD+45 1");
    return n;
}

// The lookups Locate Object reads (gcvs.idx over gcvs.bin, nsv.idx over
// nsv.bin, gscreg.bin over a zone file) and the Hipparcos Data dialog's
// files, each as its lookup or dialog finds something in it.
void ObjInfoLocateSeeds()
{
    std::vector<int32_t> offsets;
    // Three forms of name, a single letter, a Greek letter and a V number, each in a constellation
    // of its own, give the index different keys to sort and search.
    const std::vector<GcvsRecord> variables = {SeedVariable("R", 1, 8657, 385200), SeedVariable("nu.", 61, 7300000, -610015),
                                               SeedVariable("V1234", 72, 6500000, -250000)};
    const std::vector<uint8_t> gcvs = RecordZoneFile(kGcvsRecordBytes, variables,
                                                     [](const GcvsRecord& r, uint8_t* o) { EncodeGcvsRecord(r, o); }, &offsets);
    std::vector<GcvsIndexItem> items;
    for (size_t i = 0; i < variables.size(); ++i)
        items.push_back(GcvsIndexItem{.constellation = variables[i].constellation,
                                      .designation = std::string(variables[i].name, 5), .recordOffset = offsets[i]});
    if (!gcvs.empty() && WriteGcvsIndexFile("seed2.bin", items) == kStarFileOk)
        Seed("objinfo_files", "locate-gcvs", 8, {Bytes("seed2.bin"), gcvs});
    // Reuses offsets, which from here on describe the suspected variables. The index items above
    // have already copied the values they need.
    const std::vector<uint8_t> nsv = RecordZoneFile(kNsvRecordBytes, std::vector<NsvRecord>{SeedNsv(1, 100, 200), SeedNsv(1234, 4320000, 1620000)},
                                                    [](const NsvRecord& r, uint8_t* o) { EncodeNsvRecord(r, o); }, &offsets);
    // The index is addressed by catalogue number itself, so number 1234 needs 1235 entries.
    // Numbers without a star keep 0, and entry 0 is unused.
    std::vector<int32_t> nsvIndex(1235, 0);
    nsvIndex[1] = offsets[0];
    nsvIndex[1234] = offsets[1];
    if (!nsv.empty() && WriteNsvIndexFile("seed2.bin", nsvIndex))
        Seed("objinfo_files", "locate-nsv", 8, {Bytes("seed2.bin"), nsv});
    // Region 10, +45 to +46 degrees (zones 17 and 18), stars 1 to 5; the same
    // zone file stands for every zone.
    std::vector<GscZoneRecord> gsc;
    for (uint32_t k = 0; k < 5; ++k)
        gsc.push_back(GscZoneRecord{.identifier = GscIdentifier(10, k + 1, 3),
                                    .position = GscPositionWord(300.0 + 20.0 * k, 5),
                                    .decOffset = static_cast<uint16_t>(1000 * k),
                                    .magnitude = static_cast<uint8_t>(80 + k),
                                    .classByte = 0});
    std::vector<GscRegionBox> regions(10);
    // Region numbers count from 1 and the vector from 0, so region 10 is entry 9. Dec limits are
    // in arcminutes: 45 * 60 = 2700 stands for +45 degrees.
    regions[0] = GscRegionBox{.raLow = 0, .raHigh = 60, .decLow = 0, .decHigh = 100};
    regions[9] = GscRegionBox{.raLow = 0, .raHigh = 60, .decLow = 45 * 60, .decHigh = 46 * 60};
    if (WriteGscZoneFile("seed2.bin", gsc) == kStarFileOk && WriteGscRegionFile("seed.bin", regions))
        Seed("objinfo_files", "locate-gsc", 9, {Bytes("seed.bin"), Bytes("seed2.bin")});
    HipparcosValues v;
    // The first record is Vega with most values filled in; the second sets little more than a
    // number and a magnitude, so fields left at their defaults are covered too.
    v.hip = 91262;
    v.idsOffset = 0;
    v.vMag = 0.03;
    v.bv = 0.0;
    v.parallaxMas = 128.93;
    v.pmRaMas = 200.94;
    v.pmDecMas = 286.23;
    v.spectLine = 1;
    HipparcosValues w;
    w.hip = 1;
    w.vMag = 9.1;
    // The identifiers are written only if the data file succeeded, and the seed only if both did,
    // so the two parts belong together.
    if (WriteHipparcosDataFile("seed.bin", {MakeHipparcosDataRecord(v), MakeHipparcosDataRecord(w)}) == kStarFileOk &&
        WriteHipparcosIdsFile("seed2.bin", {TychoIdRecord{.ra = 6701633, .dec = 1396213, .magnitude = 0, .ppm = -12345,
                                                          .sao = 67174, .hd = 172167}}) == kStarFileOk)
        Seed("objinfo_files", "hipparcos-data", 10, {Bytes("seed.bin"), Bytes("seed2.bin")});
}

// The files of object information, written with their own writers.
void ObjInfoSeeds()
{
    // Writers and lookups used below share the program's globals, so they start from a known
    // state.
    ResetGlobalsForTest();
    FbdBoxEntry vega{.sao = 67174, .flamsteed = 3, .greek = 1, .superscript = 0, .constellation = 51, .name = "Vega"};
    FbdBoxEntry other{.sao = 99999, .flamsteed = 0, .greek = 2, .superscript = 1, .constellation = 0, .name = ""};
    if (WriteFbdBoxFile("seed.bin", {vega, other}) == kFbdBoxOk)
        Seed("objinfo_files", "fbdbox", 0, {Bytes("seed.bin"), {0x3e, 0x06, 0x01, 0x00}});
    if (WriteCommonNamesFile("seed.bin", {{"Vega", 6701633, 1396213}, {"M31", 25466, 1485090}, {"Albireo", 1, 2}}))
        Seed("objinfo_files", "comnames", 1, {Bytes("seed.bin"), {'V', 'e', 'g', 'a'}});
    // The size is 40 and the highest number used is 39, the last place such an index has.
    if (WritePositionIndexFile("seed.bin", 40, {{1, 100, 200}, {39, 6701633, 1396213}}) &&
        WriteHipparcosIndexFile("seed2.bin", {-1, 0, 1, 5}))
        Seed("objinfo_files", "indexes", 2, {Bytes("seed.bin"), Bytes("seed2.bin")});
    TychoDataRecord d = EmptyTychoDataRecord();
    SetTychoDataIdOffset(&d, 0);
    SetTychoDataField(&d, kTycFieldV, 147);
    // Encoded straight into a stack buffer, because the second file of this seed is a bare
    // identifier record without a zone index.
    uint8_t id[kTychoIdRecordBytes];
    EncodeTychoIdRecord(TychoIdRecord{.ra = 0, .dec = 0, .magnitude = 0, .ppm = -12345, .sao = 67174, .hd = 172167}, id);
    if (WriteTychoDataFile("seed.bin", {d, EmptyTychoDataRecord()}))
        Seed("objinfo_files", "tycho-data", 3, {Bytes("seed.bin"), std::vector<uint8_t>(id, id + sizeof id)});
    // The degree sign is the single byte 0xB0. What follows each escape must not be a hexadecimal
    // digit, or the compiler would read it as part of the number; here it is a blank, a comma or a
    // line end.
    const std::string box = "ADS 8891\r\nSTF 1744\r\nRA: 13h 23m 55.5s\r\nDec: +54\xB0 55' 31\"\r\n"
                            "Alt: 45.0\xB0, Az: 12.3\xB0\r\nTransit: 01:02\r\nRise: ---\r\nSet: ---\r\n";
    Seed("objinfo_files", "box-text", 4, {std::vector<uint8_t>(box.begin(), box.end()), {}});
    // Built by hand: an index of zeros followed by one record, without going through a zone file
    // writer.
    std::vector<uint8_t> catalogue(kZoneIndexBytes, 0);
    WdsRecord w;
    std::memcpy(w.discoverer, "STF", 3);
    w.number = 1744;
    // Sized for the largest of the catalogue records, so the buffer can be used for the double
    // star now and for the variable star afterwards. The added bytes are zero.
    catalogue.resize(kZoneIndexBytes + kGcvsRecordBytes);   // room for the largest record
    EncodeWdsRecord(w, catalogue.data() + kZoneIndexBytes);
    Seed("objinfo_files", "catalogues", 5, {catalogue, {0, 0, 0, 0}});
    GcvsRecord g = BlankGcvsRecord();
    g.constellation = 46;
    // Overwrites the double-star record in place. The earlier seed has already been packed and
    // written, so it is not affected.
    EncodeGcvsRecord(g, catalogue.data() + kZoneIndexBytes);
    Seed("objinfo_files", "gcvs", 5, {catalogue, {0, 0, 0, 0}});
    if (WriteWdsCatalogList("seed.bin", {"STF  Struve", "A    Aitken"}) == kStarFileOk)
        Seed("objinfo_files", "wdscat", 6, {Bytes("seed.bin"), {1, 0, 0, 0}});
    AsteroidPositionRecord a;
    std::strcpy(a.name, "Vesta");
    a.number = 4;
    a.ra = 3600.0f;
    // Two position records followed by 8 bytes for the Julian date, which stands at the end and
    // not in a header.
    std::vector<uint8_t> positions(2 * kAsteroidPositionBytes + 8, 0);
    EncodeAsteroidPosition(a, positions.data());
    EncodeAsteroidPosition(a, positions.data() + kAsteroidPositionBytes);
    PutF64(positions.data() + 2 * kAsteroidPositionBytes, 2460676.5);
    Seed("objinfo_files", "solar", 7, {SmallPlanetTracksFile(), positions});
    // Comes last and writes over seed.bin and seed2.bin again, which is harmless since the seeds
    // above already hold copies of the bytes.
    ObjInfoLocateSeeds();
}

void InstrumentSeeds()
{
    ScopeNamesRecord scopes;
    std::snprintf(scopes.name[0], sizeof scopes.name[0], "%s", "8\" SCT f/10");
    std::snprintf(scopes.name[1], sizeof scopes.name[1], "%s", "80 mm refractor");
    // Scope names are encoded in memory, while the finder names below have to go through a file
    // and be read back.
    Seed("small_settings", "scopenames", 7, {EncodeScopeNames(scopes)});
    FinderNamesRecord finders;
    std::snprintf(finders.name[0], sizeof finders.name[0], "%s", "Telrad");
    std::snprintf(finders.name[1], sizeof finders.name[1], "%s", "9x50 finder");
    (void)WriteFinderNames("finder.lis", finders);
    Seed("small_settings", "finder", 8, {Bytes("finder.lis")});
    // astcom.trk with one comet track as the program computes it.
    CometElements e;
    std::snprintf(e.name, sizeof e.name, "%s", "Fuzzcomet");
    e.perihelionYear = 2025;
    e.perihelionMonth = 1;
    e.perihelionDay = 10.0f;
    // Agrees with the calendar date above: 2460676.5 is 1 January 2025, and nine days later is 10
    // January. A change to one needs the other.
    e.perihelionJd = 2460685.5;
    e.q = 0.8;
    e.e = 0.9;
    e.omega = 100.0;
    e.node = 50.0;
    e.i = 30.0;
    e.g = 8.0f;
    e.k = 10.0f;
    MinorBodyTrack track;
    track.header = CometTrackHeader(e, e.name, "C/2025 F1", 5);
    // Computes real points from the elements; a zero result means no track, and then no seed is
    // written.
    if (ComputeMinorBodyTrack(kMinorComet, 2460676.5, 4.0, 5, &e, nullptr, &track.points) != 0) {
        // The header takes its count from the points actually returned, which need not be the
        // number asked for.
        track.header.pointCount = static_cast<int32_t>(track.points.size());
        Seed("small_settings", "tracks-comet", 5, {EncodeTracksFile({track})});
    }
}

// wds.bin, gcvs.bin and nsv.bin with one star at the centre of each chart of
// the target (and wds.idx over that wds.bin), from the writers, so that the
// plotters draw and the lookups find something without a data folder.
void MoreStarWrittenSeeds()
{
    // One place for each chart, in hundredths of a second and tenths of an arcsecond: 0h on the
    // equator, 12h +45, 12h -30 and 18h +83.3 degrees.
    const int32_t centres[][2] = {{100, 50}, {4320000, 1620000}, {4320000, -1080000}, {6480000, 3000000}};
    std::vector<WdsRecord> pairs;
    std::vector<GcvsRecord> variables;
    std::vector<NsvRecord> suspects;
    for (int i = 0; i < 4; ++i) {
        WdsRecord w;
        w.ra = centres[i][0];
        w.dec = centres[i][1];
        // Copies the three letters without a terminating zero into a fixed-width field.
        std::memcpy(w.discoverer, "STF", 3);
        // The index items below repeat these numbers, 1744 to 1747, as half of their search key.
        w.number = static_cast<int16_t>(1744 + i);
        w.lastSeparation = 144;
        w.firstSeparation = 140;
        w.primaryMag = 2.2f;
        w.secondaryMag = 3.9f;
        w.ads = static_cast<int16_t>(1 + i);
        pairs.push_back(w);
        variables.push_back(SeedVariable("R", static_cast<uint8_t>(1 + i), centres[i][0], centres[i][1]));
        suspects.push_back(SeedNsv(static_cast<uint16_t>(1 + i), centres[i][0], centres[i][1]));
    }
    std::vector<int32_t> offsets;
    const std::vector<uint8_t> wds =
        RecordZoneFile(kWdsRecordBytes, pairs, [](const WdsRecord& r, uint8_t* o) { EncodeWdsRecord(r, o); }, &offsets);
    std::vector<WdsIndexItem> items;
    // Has to run before the next RecordZoneFile call, which replaces the offsets of the double
    // stars with those of the variables.
    for (size_t i = 0; i < pairs.size(); ++i) {
        WdsIndexItem item;
        std::memcpy(item.code, "STF", 3);
        item.number = pairs[i].number;
        item.recordOffset = offsets[i];
        items.push_back(item);
    }
    const std::vector<uint8_t> gcvs = RecordZoneFile(kGcvsRecordBytes, variables,
                                                     [](const GcvsRecord& r, uint8_t* o) { EncodeGcvsRecord(r, o); }, &offsets);
    const std::vector<uint8_t> nsv = RecordZoneFile(kNsvRecordBytes, suspects,
                                                    [](const NsvRecord& r, uint8_t* o) { EncodeNsvRecord(r, o); }, &offsets);
    for (uint8_t chart = 0; chart < 4; ++chart) {
        // Chart in bits 3 and 4, kind of catalogue in bits 0 to 2, the same split as in StarSeeds.
        const uint8_t c = static_cast<uint8_t>(chart << 3);
        const std::string n = std::to_string(chart);
        Seed("more_star_files", "wds-written-" + n, c | 0, {wds, {}});
        Seed("more_star_files", "gcvs-written-" + n, c | 1, {gcvs, {}});
        Seed("more_star_files", "nsv-written-" + n, c | 2, {nsv, {}});
    }
    // Written once with the chart bits at zero. The offsets in the index hold for this wds file
    // alone, so the two must travel together.
    if (WriteWdsIndexFile("seed2.bin", items) == kStarFileOk)
        Seed("more_star_files", "wds-index-written", 3, {Bytes("seed2.bin"), wds});
}

// A USNO text list of a layout at chart 1 (12h, +45 degrees): two header
// lines (the second marking the layout), for layouts 2 to 5 the line whose
// length settles it, then stars. Every star line is checked with the
// reader's own parser: a seed that does not parse would never reach the
// plotter's drawing steps.
void UsnoListSeeds()
{
    // One row per list layout. Layouts 2 and 3 carry the same mark in the same column and differ
    // just in the length of the settling line, 141 against 134; 4 and 5 differ likewise, 400
    // against 274. Layouts 6 and 7 have their mark one column further on.
    struct ListLayout {
        int32_t layout;
        int32_t markColumn;    // -1: no mark (layout 1)
        const char* mark;
        size_t settlingLength; // 0: none; else its text length (one line end follows)
        const char* magnitudes;
    } layouts[] = {
        {1, -1, "", 0, "16.2 17.3"},
        {2, 11, "USNOA2", 141, "17.3   3 16.2"},
        {3, 11, "USNOA2", 134, "17.3   3 16.2"},
        {4, 11, "USNOB", 400, "17.3 1 2 3 16.2 15.0 14.9"},
        {5, 11, "USNOB", 274, "17.3 1 2 3 16.2"},
        {6, 12, "USNOA2", 0, "17.3   3 16.2"},
        {7, 12, "USNOB", 0, "17.3 1 2 3 16.2"},
    };
    const char* const positions[] = {"12 00 00.10 +45 00 05.00", "12 00 01.10 +45 01 05.00"};
    for (const ListLayout& l : layouts) {
        // Column positions come from the reader's own table, so the seed lines follow it if a
        // layout changes.
        const UsnoTextLayout columns = UsnoLayoutColumns(l.layout);
        std::string second(60, ' ');
        if (l.markColumn >= 0)
            second.replace(static_cast<size_t>(l.markColumn), std::strlen(l.mark), l.mark);
        std::string text = "USNO list\r\n" + second + "\r\n";
        if (l.settlingLength != 0)
            text += std::string(l.settlingLength, '-') + "\r\n";
        for (const char* pos : positions) {
            // A blank line long enough to contain the magnitude column. The position and the
            // magnitudes are laid over it; if the magnitudes run past the end, the string grows to
            // hold them.
            std::string line(static_cast<size_t>(columns.magColumn + columns.magWidth + 2), ' ');
            line.replace(static_cast<size_t>(columns.posColumn), std::strlen(pos), pos);
            line.replace(static_cast<size_t>(columns.magColumn), std::strlen(l.magnitudes), l.magnitudes);
            UsnoTextStar star;
            if (!ParseUsnoTextLine(line, columns, &star)) {
                std::fprintf(stderr, "fuzz_seeds: the layout %d seed line does not parse\n", l.layout);
                // Unlike the other writers' failures, this one stops the whole program with an
                // error code, as a line the parser refuses points to a mismatch between the layout
                // table and the texts here.
                std::exit(1);
            }
            text += line + "\r\n";
        }
        // Kind 6 on chart 1, the chart at 12h +45 degrees where the two stars lie: 6 | 8 = 14.
        Seed("more_star_files", "usno-list-" + std::to_string(l.layout), 6 | (1 << 3),
             {std::vector<uint8_t>(text.begin(), text.end()), {}});
    }
}

// Double-star and variable-star files from the data folder (they are large:
// their first 200 kB), a GSC zone file and a USNO zone from the writers, and
// a USNO text list of every layout.
void MoreStarSeeds()
{
    // Takes files of up to 60 MB into memory, because the default limit would turn the full
    // catalogue away; just the head goes into the seed.
    const std::vector<uint8_t> wds = DataFile("STARDATA/wds.bin", 60000000);
    if (!wds.empty()) {
        // The head is 200,000 bytes, or the whole file if it is shorter. The cut ignores record
        // borders, so the last record may be incomplete.
        const std::vector<uint8_t> head(wds.begin(), wds.begin() + std::min<size_t>(wds.size(), 200000));
        Seed("more_star_files", "wds", 0, {head, {}});
        // The index is passed whole up to 2 MB while the catalogue is cut, so its entries can
        // point beyond the end of the second file.
        Seed("more_star_files", "wds-index", 3, {DataFile("STARDATA/wds.idx", 2000000), head});
    }
    const std::vector<uint8_t> gcvs = DataFile("STARDATA/gcvs.bin", 60000000);
    if (!gcvs.empty())
        Seed("more_star_files", "gcvs", 1, {std::vector<uint8_t>(gcvs.begin(), gcvs.begin() + std::min<size_t>(gcvs.size(), 200000)), {}});
    std::vector<GscZoneRecord> gsc;
    // Forty stars from 12h on, 20 s of RA and 10 arcsec of Dec apart, the last at 12h 13m. The
    // class field goes through 0 to 7 five times.
    for (uint32_t k = 0; k < 40; ++k)
        gsc.push_back(GscZoneRecord{.identifier = GscIdentifier(10, k + 1, 3),
                                    .position = GscPositionWord(43200.0 + 20.0 * k, 5),
                                    .decOffset = GscDecOffset(18, 45.0 * 3600 + 10.0 * k),
                                    .magnitude = static_cast<uint8_t>(80 + k),
                                    .classByte = static_cast<uint8_t>(k % 8)});
    if (WriteGscZoneFile("seed.gsc", gsc) == kStarFileOk)
        Seed("more_star_files", "gsc", 4 | (1 << 3), {Bytes("seed.gsc"), {}});
    // The text companion of the zone: one line per slice, with k * 0.25 printed to six decimals.
    // Slice 1 reads "0.250000 1".
    std::string acc;
    for (int k = 0; k < kUsnoSliceCount; ++k)
        acc += std::to_string(k * 0.25) + " 1\r\n";
    std::vector<uint8_t> cat(kUsnoRecordBytes * 20);
    for (int k = 0; k < 20; ++k)
        EncodeUsnoA2Record(UsnoA2Record{.ra = static_cast<uint32_t>((43200.0 + k) * 1500.0),
                                        .polarDistance = static_cast<uint32_t>((44.95 + 0.003 * k + 90.0) * 360000.0),
                                        .magnitudeWord = 150161 + k},
                           cat.data() + k * kUsnoRecordBytes);
    Seed("more_star_files", "usno-zone", 5 | (1 << 3), {std::vector<uint8_t>(acc.begin(), acc.end()), cat});
    MoreStarWrittenSeeds();
    UsnoListSeeds();
}

// The binding files as the program writes its defaults, a small place list,
// and the small FITS images of the survey target.
void BindingAndSurveySeeds()
{
    // Selectors 0 to 3 are the cases of FuzzBindingFiles. The three binding files are encoded in
    // memory and need no scratch file.
    Seed("binding_files", "hotkeys", 0, {EncodeHotKeyFile()});
    Seed("binding_files", "context", 1, {EncodeContextMenuFile()});
    Seed("binding_files", "cmdwin", 2, {EncodeCommandWindowFile()});
    // Both calls below append to this one vector, so the seed is a list of two records. They lie
    // in regions 3 and 0, west and east of Greenwich and north and south of the equator, and one
    // has a half-hour offset.
    std::vector<uint8_t> places;
    (void)EncodeLocationRecord(LocationRecord{.region = 3, .latitudeArcsec = 187200, .longitudeArcsec = -371520,
                                              .utcOffsetHours = -5.0f, .name = "Bo\xf6tes Hill"},
                               &places);
    (void)EncodeLocationRecord(LocationRecord{.region = 0, .latitudeArcsec = -121500, .longitudeArcsec = 545400,
                                              .utcOffsetHours = 9.5f, .name = "Alice Springs"},
                               &places);
    Seed("binding_files", "locations", 3, {places});
    // The same images that the regression test checks with the FITS reader, so a seed the reader
    // refuses is noticed there.
    for (const SurveyFitsSeed& seed : SurveyFitsSeeds())
        Seed("survey_files", seed.name, 0, {seed.file, {}});
}

}  // namespace

// The double and variable lists: small wds.bin, gcvs.bin and nsv.bin from
// their record writers, with stars at the centres of the target's charts,
// and the filter dialog's ten fields as the dialog opens them.
void StarListSeeds()
{
    const int32_t places[][2] = {{100, 50}, {4320000, 1620000}, {4330000, -1080000}, {6480000, 3000000}};
    std::vector<WdsRecord> doubles;
    std::vector<GcvsRecord> variables;
    std::vector<NsvRecord> suspects;
    for (int32_t i = 0; i < 4; ++i) {
        WdsRecord w;
        w.ra = places[i][0];
        w.dec = places[i][1];
        std::memcpy(w.discoverer, "STF", 3);
        w.number = static_cast<int16_t>(100 + i);
        w.primaryMag = 5.0f + i;
        w.secondaryMag = 7.0f + i;
        // The fourth pair has a first separation of 0, the others 20, 30 and 40, so a record
        // without a first measurement is present too.
        w.firstSeparation = static_cast<uint16_t>(i == 3 ? 0 : 20 + 10 * i);
        w.lastSeparation = static_cast<uint16_t>(25 + 10 * i);
        w.firstYear = 1830;
        w.lastYear = 2010;
        doubles.push_back(w);
        GcvsRecord g = BlankGcvsRecord();
        g.ra = places[i][0];
        g.dec = places[i][1];
        g.constellation = 46;
        variables.push_back(g);
        NsvRecord n = BlankNsvRecord();
        // Moves the suspected variable 5 s in RA away from the variable at the same place, so the
        // two lists do not coincide.
        n.ra = places[i][0] + 500;
        n.dec = places[i][1];
        suspects.push_back(n);
    }
    // The encoders are passed directly and the offsets left out, as no index is made for these
    // files.
    const std::vector<uint8_t> wds = RecordZoneFile(kWdsRecordBytes, doubles, EncodeWdsRecord);
    const std::vector<uint8_t> gcvs = RecordZoneFile(kGcvsRecordBytes, variables, EncodeGcvsRecord);
    const std::vector<uint8_t> nsv = RecordZoneFile(kNsvRecordBytes, suspects, EncodeNsvRecord);
    std::string form;
    // A default filter turned into dialog text, one field per line, gives the text a form that the
    // dialog itself would produce.
    const DoubleListFilterForm opened = DoubleListFilterFormOf(DoubleListFilter{});
    for (const std::string& field : opened.text)
        form += field + "\r\n";
    for (uint8_t chart = 0; chart < 4; ++chart) {
        const uint8_t c = static_cast<uint8_t>(chart << 2);
        const std::string n = std::to_string(chart);
        Seed("star_lists", "doubles-" + n, c | 0, {wds, TextBytes(form)});
        Seed("star_lists", "current-field-" + n, c | 1, {wds, {}});
        // Here the second file is another catalogue and not the dialog's text; what it means
        // depends on the low selector bits.
        Seed("star_lists", "variables-" + n, c | 2, {gcvs, nsv});
        Seed("star_lists", "doubles-all-" + n, c | 3, {wds, {}});
    }
}

// A definition of the example layout with a few lines of its data, and the
// built example files when a data folder is given.
void UserDataSeeds()
{
    UserDataDefinition d;
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", "fzuser.txt");
    std::snprintf(d.definitionFileName, sizeof d.definitionFileName, "%s", "fzuser.UDD");
    d.ClearColumns();
    // First and last columns, counted from 1 and inclusive; the loop below turns them into a start
    // from 0 and a length, so 66 to 68 becomes start 65, length 3. The data lines further down
    // must keep to these columns.
    const int32_t columns[][3] = {{kUdRaHours, 1, 2},     {kUdRaMinutes, 4, 5},   {kUdRaSeconds, 7, 11},
                                  {kUdDecDegrees, 13, 15}, {kUdDecMinutes, 17, 18}, {kUdDecSeconds, 20, 23},
                                  {kUdMag1, 25, 29},       {kUdMajorAxis, 31, 36},  {kUdMinorAxis, 38, 43},
                                  {kUdPositionAngle, 66, 68}, {kUdDesignation, 45, 64}};
    for (const auto& c : columns) {
        d.columnStart[c[0]] = c[1] - 1;
        d.columnLength[c[0]] = c[2] - c[1] + 1;
    }
    // The third line is deliberately uneven: its minor axis is blank, it ends before the position
    // angle column, and its declination is -00, where the minus sign is the sole sign of a
    // southern position.
    const std::string text =
        "00 42 44.30 +41 16 09.1   4.4 190.00  60.00 M31                  35\r\n"
        "00 40 22.10 +41 41 07.1   8.9  21.90  11.00 M110                 170\r\n"
        "00 42 41.81 -00 51 55.1   9.0   8.70        M32\r\n";
    const std::vector<uint8_t> data(text.begin(), text.end());
    for (int32_t type : {0, 2, 17, 18, 19}) {
        d.dataTypeIndex = type;
        // The style follows from the type through the program's table, so the pair is one the
        // program itself would use.
        d.styleIndex = kUserDataTypeStyles[type];
        Seed("user_data", "type-" + std::to_string(type), 3, {EncodeUserDataDefinition(d), data});
    }
    // Continues with the definition the loop left, so this seed has type 19 and its style, now
    // with sizes in arcseconds and equinox 1950.
    d.sizeUnits = kUdArcsec;
    d.equinox = 1950.0f;
    Seed("user_data", "arcsec-1950", 3, {EncodeUserDataDefinition(d), data});
    const std::vector<uint8_t> built = DataFile("localgroup.udd");
    if (!built.empty())
        Seed("user_data", "localgroup", 3, {built, DataFile("localgroup.txt")});
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT [DATA]\n");
        return 2;
    }
    // Made absolute before the program folder becomes the current one; a relative path would
    // otherwise lead into the temporary folder that is removed at the end.
    g_out = fs::absolute(argv[1]).string();
    g_data = argc > 2 ? fs::absolute(argv[2]).string() : std::string();
    // Qt reads the platform choice when the application object is made, so it must be set before
    // that. It lets fonts and painting work without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the six
    // X characters.
    char folder[] = "/tmp/orvantis-seeds-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 2;
    // InitProgramFolder finds the folder through this variable, so it has to be set before the
    // call below.
    setenv("ORVANTIS_HOME", folder, 1);
    QApplication app(argc, argv);
    if (InitProgramFolder() != kFolderOk)
        return 2;
    // The seed functions run one after another and share the globals and the scratch files, so
    // they cannot be run in parallel.
    ResetGlobalsForTest();
    StarSeeds();
    DeepSkySeeds();
    ConstellationSeeds();
    SolarSystemSeeds();
    PutSmallPlanetSeries();
    SettingsSeeds();
    SurveyBitmapSeeds();
    DsoLabelSeeds();
    MinorBodySeeds();
    PlanetDrawingSeeds();
    ObjInfoSeeds();
    InstrumentSeeds();
    MoreStarSeeds();
    BindingAndSurveySeeds();
    UserDataSeeds();
    StarListSeeds();
    ScopeSeeds();
    // The error code keeps a failed clean-up from throwing after the seeds are already written.
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::printf("seeds written to %s\n", g_out.c_str());
    return 0;
}
