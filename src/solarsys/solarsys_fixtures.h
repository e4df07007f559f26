// Test data for the solar-system tests (not part of the program).
//
// Small fixtures, written with the program's own writers into the current
// folder (each test program runs in a fresh program folder):
// - a truncated VSOP87 set: the terms of amplitude 1e-5 and above of the
//   Earth (records 0 and 3) and Mars (record 4), the other records empty;
// - the published lunar tables (the routine's one transcription gives the
//   arguments and signs; the fixture holds the coefficients);
// - the published Pluto table.
// And the full data built from the source cache by the data builder, when
// the cache holds the sources.
#pragma once

#include <string>

#include "solarsys/minor_body.h"

// Writes PLANETS.NDX and PLANETS.BIN of the truncated set into the current folder.
void WriteFixtureSeriesFiles();

// Writes moondat.bin from the published tables into the current folder and
// loads it (g_moonDataLoaded becomes 1).
void InstallFixtureMoonTable();

// Writes plutodat.bin of the published table into the current folder.
void WriteFixturePlutoFile();

// Computes planets.trk in the current folder from the truncated set: from
// 2024 April 8 0h UT, 3 Sun points, 1 Moon point and 4 points of each planet
// (Mars is the body the set really has). True when it was written.
bool WriteFixturePlanetTracksFile();

// Comet Encke, elements rounded from the published method's worked example
// (perihelion 1990 October 28.54502), equinox J2000: a short-period comet
// for the track tests.
CometElements FixtureEncke();

// Builds the full series files (planets, Moon, Pluto) with the data builder
// from the source cache into a folder of the current folder (once per test
// program) and copies them into the current folder, then loads the Moon
// table. False, with the reason in *why, when the sources are not in the
// cache.
bool InstallFullSeriesFromSources(std::string* why);
