// The program-wide settings of the global parameter file (global.ovp).
//
// One instance, `GlobalParams`, holds them for the whole run; the global
// parameter file reader and writer store it field by field.
#pragma once

#include <cstdint>

struct GlobalParamsRecord {
    // Deep-sky field-size limits by class, arc seconds (-1 none); the ninth
    // entry is stored but not read.
    float dsoFieldLimit[9] = {-1.0f, 18000.0f, 28800.0f, 43200.0f, 72000.0f,
                              144000.0f, 216000.0f, 288000.0f, -1.0f};
    int32_t uranometriaEdition = 0;  // readout atlas page: 0 first edition, 1 second
};

extern GlobalParamsRecord GlobalParams;
