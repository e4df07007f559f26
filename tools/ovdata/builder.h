// The data builder's frame: a table of targets, each writing one data file
// (or one group of files) from the public sources in the source cache.
//
// Adding a data file means adding one row to the target table (builder.cpp)
// and one build function beside the others.
#pragma once

#include <string>
#include <vector>

struct BuildContext {
    std::string sourceCache;  // folder holding the unpacked source packages
    std::string outFolder;    // folder the data files are written into
};

// Result of a build step.
enum BuildStatus : int {
    kBuildOk = 0,
    kBuildSourceMissing = 1,  // a source file is not in the cache (run scripts/setup)
    kBuildSourceBad = 2,      // a source file does not hold what the builder expects
    kBuildWriteFailed = 3,    // an output file could not be written
    kBuildUnknownTarget = 4,
};

struct BuildTarget {
    const char* name;                  // name used on the command line
    std::vector<std::string> outputs;  // files it writes into the output folder
    const char* description;
    BuildStatus (*build)(const BuildContext& ctx, std::string* message);
};

// Every target the builder knows, in build order.
const std::vector<BuildTarget>& BuildTargets();

// Path of a file inside an unpacked source package of the cache.
std::string SourcePath(const BuildContext& ctx, const std::string& package,
                       const std::string& relative);

// Runs the named targets (all when names is empty). With missingOnly set a
// target whose outputs all exist is skipped. Progress and errors go to the
// log lines; returns the first failure or kBuildOk.
[[nodiscard]] BuildStatus RunBuild(const BuildContext& ctx, const std::vector<std::string>& names,
                                   bool missingOnly, std::vector<std::string>* log);
