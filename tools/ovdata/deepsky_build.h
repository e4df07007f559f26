// The deep-sky files from the public catalogues.
//
// Writes dsodata.bin, dsodesigs.bin, dsoindex.bin, macdata.bin (empty),
// catalogs.txt, encode.lis, decode1.lis to decode4.lis, nebulae.bin and
// nsonames.lbx. How the two sources are merged, which designation is primary,
// the type mapping and the display classes are described in
// src/deepsky/README.md (section "Data").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builder.h"
#include "deepsky/designation_codec.h"
#include "deepsky_sources.h"

// One object of the merged set before it is written.
struct MergedDso {
    double raDeg = 0.0;
    double decDeg = 0.0;
    int32_t type = 19;                 // program type 0-21
    bool reflection = false;           // bright nebula lit by reflection
    bool hasMagnitude = false;
    double magnitude = 0.0;
    int32_t band = 0;                  // MagnitudeBand
    double majorArcmin = 0.0;          // 0 unknown
    double minorArcmin = 0.0;
    int32_t positionAngle = 255;       // degrees, 255 none
    std::string classText;
    int32_t bMinusV = -9999;           // hundredths
    int32_t radialVelocity = -99999;   // km/s
    int16_t detailA = 0;
    uint8_t detailB = 0;
    uint8_t detailC = 0;
    int32_t dataSource = 0;            // source index 0-31
    std::vector<std::string> designations;   // texts as typed ("NGC 224", "SH2-155")
};

// Data-source indexes of the generated records, as the data box names them:
// "NGC2000" for the curated NGC and IC data, "Unknown" for the compilation,
// which merges many catalogues without saying which gave a value.
inline constexpr int32_t kSourceOpenNgc = 2;
inline constexpr int32_t kSourceCompiled = 0;

// The program type of an OpenNGC row and of a compiled record (19 when the
// source's type has no counterpart).
int32_t ProgramTypeOfOpenNgc(int32_t type);
int32_t ProgramTypeOfCompiled(uint32_t type, bool* reflection);

// The designation text of a compiled record's catalogue entry ("" when the
// catalogue has no counterpart in the designation codec).
std::string DesignationOfCompiled(int32_t catalogue, const std::string& id);

// The rank of a catalogue number when choosing the primary designation:
// lower first (NGC, IC, then the other catalogues, Messier and Caldwell last).
int32_t PrimaryRank(uint8_t catalogue);

// Field-size display class 1-8 of an object (see README).
int32_t DisplayClassOf(const MergedDso& o);

// Merges the two catalogues (OpenNGC's place and data win where both have an
// object). Every designation is kept by one object only; objects left
// without a designation are dropped. Notes on the merge go to log.
std::vector<MergedDso> MergeDeepSkySources(const std::vector<OpenNgcRow>& openNgc,
                                           const std::vector<CompiledRecord>& compiled,
                                           std::vector<std::string>* log);

// The sources of a build (already read).
struct DeepSkySources {
    std::vector<OpenNgcRow> openNgc;
    std::vector<CompiledRecord> compiled;
    std::vector<DsoNameSource> names;
    std::vector<OutlineSource> outlines;
};

// Writes every deep-sky file into folder from the sources. constell.bin in
// the folder gives the constellation indexes (127 everywhere without it).
[[nodiscard]] BuildStatus WriteDeepSkyFiles(const DeepSkySources& sources, const std::string& folder,
                                            std::string* message);

// The builder target: reads the sources from the cache and writes the files.
BuildStatus BuildDeepSkyFiles(const BuildContext& ctx, std::string* message);

// A common name of the deep-sky name list with its object's place.
struct DeepSkyCommonName {
    std::string name;          // Windows-1252, as the list writes it
    std::string designation;   // the object's primary designation, as the list writes it
    int32_t ra = 0;            // 0.01 s of time, J2000: the object's record in dsodata.bin
    int32_t dec = 0;           // 0.1 arc second
};

// The names of nsonames.lbx in folder, in the list's order, each with the
// place of the dsodata.bin record (same folder) that dsoindex.bin gives for
// the designation the line names. *unresolved counts lines naming no record.
// False, with *message, when a file cannot be read.
[[nodiscard]] bool ReadDeepSkyCommonNames(const std::string& folder, std::vector<DeepSkyCommonName>* names,
                                          int32_t* unresolved, std::string* message);

// Every designation in dsoindex.bin of folder (or every stride-th: the
// lookup scans its catalogue's entries, so the whole check over the full
// database takes minutes under the sanitizers) must resolve through the
// program's own lookup (decoded, typed back, looked up) to the record the
// index names. Returns the number of entries checked; *failed counts those
// that did not, the first 20 described in examples.
int32_t CheckDeepSkyIndex(const std::string& folder, int32_t* failed,
                          std::vector<std::string>* examples, int32_t stride = 1);
