// The data builder's frame: a table of targets, each writing one data file
// (or one group of files) from the public sources in the source cache.
//
// Adding a data file means adding one row to the target table (builder.cpp)
// and one build function beside the others.
//
// Each target carries a version, raised whenever what it writes changes. A
// build records, in the stamp file of the output folder, the version of each
// target built and the versions of the source packages it read; an update
// (kBuildOutdated) rebuilds the targets whose record no longer matches, so
// that a program folder filled by an older builder gets the mended files.
#pragma once

#include <cstdint>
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
    // Raised whenever the files it writes change, so that an update rebuilds them.
    int32_t version = 1;
    // Source packages it reads (folders of the source cache, each with its
    // pinned version in ".version").
    std::vector<std::string> packages = {};
    // Targets whose files or rules its own files depend on: a new version of
    // one of them makes this target outdated too.
    std::vector<std::string> uses = {};
    // Outputs the user edits: written when missing, never replaced.
    std::vector<std::string> userFiles = {};
};

// Which targets a build runs (among those named, or all).
enum BuildMode : int {
    kBuildEverything = 0,   // every target
    kBuildMissing = 1,      // targets with an output missing
    kBuildOutdated = 2,     // those, and targets whose stamp shows another version or source
};

// The stamp file in the output folder: one line per target built, "name
// version package=version ... target=version".
inline constexpr char kBuildStampFile[] = "ovdata.stamp";

// Every target the builder knows, in build order.
const std::vector<BuildTarget>& BuildTargets();

// Path of a file inside an unpacked source package of the cache.
std::string SourcePath(const BuildContext& ctx, const std::string& package,
                       const std::string& relative);

// Reads a source file of the cache whole; false, with "cannot read PATH (run
// scripts/setup)" in *message, when it cannot be read.
[[nodiscard]] bool ReadSourceFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* message);
// The same into a string (the text as the source holds it, UTF-8 or ASCII).
[[nodiscard]] bool ReadSourceText(const std::string& path, std::string* text, std::string* message);

// The stamp line target would get if built now.
std::string TargetStamp(const BuildContext& ctx, const BuildTarget& target,
                        const std::vector<BuildTarget>& targets);

// Runs the named targets of targets (all when names is empty) as mode asks.
// An update first says in one log line which targets it rebuilds and why.
// Progress and errors go to the log lines; returns the first failure or
// kBuildOk. A user file that exists is kept as it was.
[[nodiscard]] BuildStatus RunBuild(const std::vector<BuildTarget>& targets, const BuildContext& ctx,
                                   const std::vector<std::string>& names, BuildMode mode,
                                   std::vector<std::string>* log);
// The same over BuildTargets().
[[nodiscard]] BuildStatus RunBuild(const BuildContext& ctx, const std::vector<std::string>& names,
                                   BuildMode mode, std::vector<std::string>* log);
// With missingOnly: kBuildMissing, else kBuildEverything.
[[nodiscard]] BuildStatus RunBuild(const BuildContext& ctx, const std::vector<std::string>& names,
                                   bool missingOnly, std::vector<std::string>* log);
