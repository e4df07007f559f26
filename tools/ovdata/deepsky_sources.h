// Readers of the public deep-sky sources.
//
// - OpenNGC, as shipped in kstars-data (usr/share/kstars/OpenNGC.kscat): an
//   SQLite database whose table "cat" holds one row per NGC and IC object:
//   type (the shipping program's object-type code), ra and dec (degrees,
//   J2000), magnitude, name, long_name (common name and cross-identifications
//   separated by commas), catalog_identifier ("NGC0224", "IC0434", "M 40"),
//   major_axis and minor_axis (arc minutes), position_angle (degrees).
// - The multi-catalogue compilation of stellarium-data
//   (nebulae/default/catalog.dat): gzip around a big-endian Qt data stream: two
//   strings (version, edition), then one record per object: uint32 id, ra,
//   dec (double, radians), B and V magnitudes (double, 99 = none), uint32 type,
//   a morphological-type string, major and minor axis (double, degrees),
//   uint32 position angle, redshift and its error, parallax and its error,
//   distance and its error (doubles), then 29 catalogue numbers in the order of
//   kCompiledCatalogues, each a uint32 (0 = none) or a string (empty = none).
// - Its names.dat (common names: catalogue prefix in columns 1-5, number in
//   6-20, then _("name")) and outlines.dat (lines "hh.hhhhh +dd.ddddd start|
//   vertex|end [designation]").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "source_text.h"

// One OpenNGC row.
struct OpenNgcRow {
    int32_t type = 255;           // object-type code of the shipping program
    double raDeg = 0.0;
    double decDeg = 0.0;
    bool hasMagnitude = false;
    double magnitude = 0.0;
    std::string name;             // display name ("M 31", "NGC 7000")
    std::string longName;         // common name and cross-identifications
    std::string identifier;       // "NGC0224", "IC0434NW", "IC0080 NED01", "M 40"
    bool hasMajor = false;
    double majorArcmin = 0.0;
    bool hasMinor = false;
    double minorArcmin = 0.0;
    bool hasPositionAngle = false;
    double positionAngle = 0.0;   // degrees
};

// Reads every row of the OpenNGC database, its texts converted through text
// (a refused text is left empty). False with a message when the file cannot
// be opened or does not hold the expected table.
[[nodiscard]] bool ReadOpenNgcRows(const std::string& path, std::vector<OpenNgcRow>* rows,
                                   SourceText* text, std::string* message);

// The catalogues of a compiled record, in stream order.
inline constexpr int32_t kCompiledCatalogueCount = 29;
enum CompiledCatalogue : int32_t {
    kCcNgc, kCcIc, kCcM, kCcC, kCcB, kCcSh2, kCcVdb, kCcRcw, kCcLdn, kCcLbn, kCcCr, kCcMel,
    kCcPgc, kCcUgc, kCcCed, kCcArp, kCcVv, kCcPk, kCcPng, kCcSnrg, kCcAco, kCcHcg, kCcEso,
    kCcVdbh, kCcDwb, kCcTr, kCcSt, kCcRu, kCcVdbHa,
};
// True for the catalogues stored as strings.
bool CompiledCatalogueIsText(int32_t catalogue);

struct CompiledRecord {
    uint32_t id = 0;
    double raRad = 0.0;
    double decRad = 0.0;
    double bMag = 99.0;
    double vMag = 99.0;
    uint32_t type = 36;
    std::string morphology;        // Windows-1252
    double majorDeg = 0.0;
    double minorDeg = 0.0;
    uint32_t positionAngle = 0;
    double redshift = 99.0;
    double redshiftError = 0.0;
    std::array<std::string, kCompiledCatalogueCount> ids;   // "" = not in that catalogue
};

// Reads catalog.dat (gzip); its texts go through text (a refused text is
// left empty). False with a message when the file cannot be read or the
// stream is cut short.
[[nodiscard]] bool ReadCompiledCatalogue(const std::string& path,
                                         std::vector<CompiledRecord>* records, SourceText* text,
                                         std::string* message);
// The same from the decompressed stream bytes.
[[nodiscard]] bool ParseCompiledCatalogue(const std::vector<uint8_t>& stream,
                                          std::vector<CompiledRecord>* records, SourceText* text,
                                          std::string* message);

// Writes records as the compiled catalogue's stream (uncompressed), version
// "3.16"; the tests build their fixtures with it.
std::vector<uint8_t> EncodeCompiledCatalogue(const std::vector<CompiledRecord>& records);

// Reads a gzip file whole. False when it cannot be opened or is corrupt.
[[nodiscard]] bool ReadGzipFile(const std::string& path, std::vector<uint8_t>* bytes);
// Writes bytes as a gzip file (tests).
[[nodiscard]] bool WriteGzipFile(const std::string& path, const std::vector<uint8_t>& bytes);

struct DsoNameSource {
    std::string catalogue;   // prefix as written, trimmed ("NGC", "SH2", "M")
    std::string number;      // trimmed
    std::string name;        // Windows-1252
};

// Parses names.dat; comment lines ("#"), lines without a quoted name and
// names that text refuses are skipped.
std::vector<DsoNameSource> ParseCommonNames(const std::string& utf8Text, SourceText* text);

struct OutlineSource {
    std::string label;                                 // designation after "start", trimmed
    std::vector<std::pair<double, double>> points;     // hours, degrees (J2000)
};

// Parses outlines.dat into outlines (start, vertices, end); a label that
// labels refuses is left empty (the outline then links to no object).
std::vector<OutlineSource> ParseOutlines(const std::string& text, SourceText* labels);
