/*
 * Holds the table of data targets and the driver that decides which of them to build, runs them
 * and records the result. RunBuild() picks targets by missing outputs or by comparing the stamp
 * line TargetStamp() computes now with the one stored in the output folder, then calls each chosen
 * target's build function in table order. A stamp lists the target's version and the versions of
 * its source packages and of the targets it uses, so a change in one of these makes the target
 * outdated. The stamp file is rewritten after each successful target, and the first failure ends
 * the run.
 */
#include "builder.h"
#include "align_list.h"

#include "constellation_figures.h"
#include "constellation_sources.h"
#include "deepsky_build.h"
#include "minor_body_targets.h"
#include "double_variable_targets.h"
#include "locations_build.h"
#include "solarsys_sources.h"
#include "star_targets.h"
#include "user_data_examples.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// Each name is both a folder below ctx.sourceCache and a key in the stamp lines, so changing one
// makes the targets that list it outdated.
constexpr char kAstronomia[] = "astronomia";
constexpr char kD3Celestial[] = "d3-celestial";
constexpr char kKstarsData[] = "kstars-data";
constexpr char kStellariumData[] = "stellarium-data";
constexpr char kTycho2Index[] = "astrometry-data-tycho2-07-littleendian";

}  // namespace

// The order of the table is the build order: RunBuild() does not sort by .uses, so a target has to
// stand after those it uses, as comnames stands after deepsky. Naming a target does not pull in
// the ones it uses either. The table is made at the first call and lives until the program ends,
// which keeps the BuildTarget pointers taken from it valid.
const std::vector<BuildTarget>& BuildTargets()
{
    // Raise a target's version whenever the files it writes change.
    static const std::vector<BuildTarget> targets = {
        {.name = "constell", .outputs = {"constell.bin"},
         .description = "B1875 constellation boundary table for the constellation lookup",
         .build = BuildConstellBin, .version = 1, .packages = {kStellariumData}},
        {.name = "planets", .outputs = {"PLANETS.NDX", "PLANETS.BIN"},
         .description = "VSOP87 B and D planetary series for the Sun, planets and minor bodies",
         .build = BuildPlanetSeriesFiles, .version = 1, .packages = {kAstronomia}},
        {.name = "moon", .outputs = {"moondat.bin"}, .description = "lunar series coefficients",
         .build = BuildMoonDataFile, .version = 1, .packages = {kAstronomia}},
        {.name = "pluto", .outputs = {"plutodat.bin"}, .description = "Pluto's 43-term series",
         .build = BuildPlutoDataFile, .version = 1, .packages = {kAstronomia}},
        {.name = "conlines", .outputs = {"conlines.bin"}, .description = "constellation stick figures",
         .build = BuildConlinesBin, .version = 1, .packages = {kD3Celestial}},
        {.name = "conbound", .outputs = {"conbound.bin"}, .description = "constellation boundaries (J2000)",
         .build = BuildConboundBin, .version = 1, .packages = {kStellariumData}},
        // 2: names in Windows-1252 ("Boötes" was written as UTF-8).
        {.name = "conname", .outputs = {"conname.bin"},
         .description = "constellation names at their label positions", .build = BuildConnameBin,
         .version = 2, .packages = {kD3Celestial}},
        // 2: V magnitudes before B; names and texts in Windows-1252.
        // 4: entries numbered only by Lynds or Barnard are dark clouds without magnitude.
        {.name = "deepsky",
         .outputs = {"dsodata.bin", "dsodesigs.bin", "dsoindex.bin", "macdata.bin", "catalogs.txt",
                     "encode.lis", "decode1.lis", "decode2.lis", "decode3.lis", "decode4.lis",
                     "nebulae.bin", "nsonames.lbx"},
         .description = "deep-sky database, designation lists, nebula outlines and common names",
         .build = BuildDeepSkyFiles, .version = 4, .packages = {kKstarsData, kStellariumData},
         .uses = {"constell"}},
        {.name = "hippos",
         .outputs = {"hipp_pos.bin", "spect.lis", "STARDATA/hipp_data.bin", "STARDATA/hipp_ids.bin"},
         .description = "Hipparcos star positions, data records, identifiers and spectral types",
         .build = BuildHipparcosFiles, .version = 1, .packages = {kD3Celestial, kStellariumData}},
        {.name = "brtstar", .outputs = {"brtstar.bin"}, .description = "the 25,113 brightest stars",
         .build = BuildBrightStarTable, .version = 1, .packages = {kD3Celestial, kStellariumData}},
        {.name = "tychopos", .outputs = {"tycho_pos.bin"}, .description = "Hipparcos and Tycho stars to V 10.5",
         .build = BuildTychoPosFile, .version = 1, .packages = {kD3Celestial, kStellariumData}},
        // 2: only the stars tycho_pos.bin lacks (it repeated almost all of them).
        {.name = "tycho2pos", .outputs = {"STARDATA/tycho2_pos.bin"},
         .description = "Tycho-2 stars that tycho_pos.bin lacks", .build = BuildTycho2PosFile, .version = 2,
         .packages = {kTycho2Index, kD3Celestial, kStellariumData}, .uses = {"tychopos"}},
        {.name = "tychoids", .outputs = {"STARDATA/tycho_ids.bin"},
         .description = "SAO and HD numbers of the Hipparcos stars", .build = BuildTychoIdsFile, .version = 1,
         .packages = {kD3Celestial, kStellariumData}},
        // 2: names in Windows-1252; a name the code page lacks is left out, not written with '?'.
        // 3: a letter the code page lacks written with its base letter ("Bibha"), the name kept.
        {.name = "starnames", .outputs = {"starname.bin", "fbdes.bin", "fbdesl.bin"},
         .description = "star names, Bayer letters and Flamsteed numbers", .build = BuildStarNameFiles,
         .version = 3, .packages = {kD3Celestial, kStellariumData}},
        {.name = "starindex", .outputs = {"STARDATA/sao.idx", "STARDATA/hd.idx", "STARDATA/hipparcos.idx"},
         .description = "star positions by SAO, HD and HIP number", .build = BuildStarIndexFiles, .version = 1,
         .packages = {kD3Celestial, kStellariumData}},
        // 2: star names with a letter the code page lacks written with its base letter ("Bibha").
        // 3: the common names of the deep-sky name list too, at their objects' places.
        {.name = "comnames", .outputs = {"fbdbox.bin", "comnames.bin"},
         .description = "star names by SAO number and the common-name index", .build = BuildNameIndexFiles,
         .version = 3, .packages = {kD3Celestial, kStellariumData, kKstarsData}, .uses = {"deepsky"}},
        // 2: the "none" values of V (2047) and the astrometry count (1023) the format gives.
        {.name = "tychodata", .outputs = {"STARDATA/tycho_data.bin"},
         .description = "Tycho data records of tycho_pos.bin", .build = BuildTychoDataFile, .version = 2,
         .packages = {kD3Celestial, kStellariumData}},
        // The comet and asteroid files are the user's once written.
        {.name = "comets", .outputs = {"comet.txt"}, .description = "comet elements (kept when present)",
         .build = BuildCometFile, .version = 1, .packages = {kKstarsData}, .userFiles = {"comet.txt"}},
        {.name = "asteroids", .outputs = {"asteroid.lwl", "asteroid.mpc"},
         .description = "asteroid elements (kept when present)", .build = BuildAsteroidFiles, .version = 2,
         .packages = {kKstarsData}, .userFiles = {"asteroid.lwl", "asteroid.mpc"}},
        {.name = "planetpics", .outputs = PlanetPictureOutputs(), .description = "pictures of Mars to Neptune",
         .build = BuildPlanetPictures, .version = 1},
        // 2: See's discoverer symbol (lambda) mapped to SEE; a star with no usable designation has none.
        // 3: the companion's magnitude where the star files hold the companion.
        {.name = "doubles", .outputs = {"STARDATA/wds.bin", "STARDATA/wds.idx", "STARDATA/ads.idx", "wdscat.lis"},
         .description = "double stars of the Hipparcos primaries and their designation indexes",
         .build = BuildDoubleStarFiles, .version = 3, .packages = {kD3Celestial, kStellariumData, kTycho2Index},
         .uses = {"hippos", "tychopos", "tycho2pos"}},
        // 2: the two-letter Greek abbreviations carry the catalogue's stop ("nu.") apart from the names NU.
        {.name = "variables", .outputs = {"STARDATA/gcvs.bin", "STARDATA/gcvs.idx"},
         .description = "variable stars that are Hipparcos stars", .build = BuildVariableStarFiles, .version = 2,
         .packages = {kD3Celestial, kStellariumData}, .uses = {"hippos"}},
        {.name = "locations", .outputs = {"locations.dat"}, .description = "observing sites by country and state",
         .build = BuildLocationsFile, .version = 1, .packages = {kKstarsData}, .userFiles = {"locations.dat"}},
        // 2: a letter the code page lacks written with its base letter ("Bibha"), the name kept.
        {.name = "namelist", .outputs = {"starname.lbx"}, .description = "the star name list",
         .build = BuildStarNameList, .version = 2, .packages = {kD3Celestial, kStellariumData}},
        // The definitions keep the user's on/off choice, so they are written only when missing.
        {.name = "userdata", .outputs = {"localgroup.txt", "localgroup.udd", "mwglobulars.txt", "mwglobulars.udd"},
         .description = "example user data files: Local Group galaxies and Milky Way globular clusters",
         .build = BuildUserDataExamples, .version = 1, .packages = {kD3Celestial},
         .userFiles = {"localgroup.udd", "mwglobulars.udd"}},
        {.name = "alignlist", .outputs = {"align.lis"}, .description = "bright named stars for telescope alignment",
         .build = BuildAlignList, .version = 1, .packages = {kD3Celestial, kStellariumData},
         .userFiles = {"align.lis"}},
    };
    return targets;
}

// Build functions and PackageVersion() both find their files through this layout: cache folder,
// package, then the path inside the package.
std::string SourcePath(const BuildContext& ctx, const std::string& package,
                       const std::string& relative)
{
    return ctx.sourceCache + "/" + package + "/" + relative;
}

// On failure the message is ready for the log, so a build function can return at once without
// adding its own.
bool ReadSourceFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* message)
{
    if (ReadWholeFile(path, bytes))
        return true;
    *message = "cannot read " + path + " (run scripts/setup)";
    return false;
}

// The bytes are copied unchanged, with no conversion of encoding or line ends; on failure *text
// keeps its old content.
bool ReadSourceText(const std::string& path, std::string* text, std::string* message)
{
    std::vector<uint8_t> bytes;
    if (!ReadSourceFile(path, &bytes, message))
        return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}

namespace {

// The pinned version of a source package as the cache records it; "none"
// when the package is not there.
std::string PackageVersion(const BuildContext& ctx, const std::string& package)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(SourcePath(ctx, package, ".version"), &bytes))
        return "none";
    std::string version(bytes.begin(), bytes.end());
    // The version ends at the first blank or line end. A blank left inside it would split the
    // field in two when WhyOutdated() cuts the stamp line into words. With no such character, end
    // is npos and the whole text is taken.
    const size_t end = version.find_first_of("\r\n \t");
    version = version.substr(0, end);
    return version.empty() ? "none" : version;
}

// The result points into the given vector, so it holds only while that vector is neither changed
// nor destroyed; null means there is no such name.
const BuildTarget* FindTarget(const std::vector<BuildTarget>& targets, const std::string& name)
{
    for (const BuildTarget& t : targets)
        if (name == t.name)
            return &t;
    return nullptr;
}

std::string StampPath(const BuildContext& ctx)
{
    return ctx.outFolder + "/" + kBuildStampFile;
}

// Target name to the rest of its stamp line.
std::map<std::string, std::string> ReadStamps(const BuildContext& ctx)
{
    std::map<std::string, std::string> stamps;
    std::vector<uint8_t> bytes;
    // A missing or unreadable stamp file counts as an empty record, so an update finds every
    // complete target without an earlier build and chooses it.
    if (!ReadWholeFile(StampPath(ctx), &bytes))
        return stamps;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        // The file is written with CR LF and std::getline() removes only the LF; a CR left at the
        // end would make every stored line differ from the computed one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines do occur: RunBuild() can hold an empty entry for a target it has not built
        // yet, and WriteStamps() writes that as an empty line. Skipping it leaves the target
        // without a record.
        if (line.empty() || line[0] == '#')
            continue;
        // The value is the whole line, name included, because it is compared with the full text
        // from TargetStamp(). If a name occurs twice, the later line replaces the earlier one.
        const size_t blank = line.find(' ');
        stamps[line.substr(0, blank)] = line;
    }
    return stamps;
}

// Rewrites the whole file from the map, sorted by target name. Entries of targets that were not
// part of this run are carried over, so the map must come from ReadStamps() and not start empty.
bool WriteStamps(const BuildContext& ctx, const std::map<std::string, std::string>& stamps)
{
    std::string text = "# The data builder's record of what built these files: target, its version,\r\n"
                       "# then the versions of the sources and targets it depends on.\r\n";
    for (const auto& [name, line] : stamps)
        text += line + "\r\n";
    return WriteFileAtomically(StampPath(ctx), std::vector<uint8_t>(text.begin(), text.end())) == kWriteOk;
}

// Why a target with the stored stamp line is outdated ("" when it is not).
std::string WhyOutdated(const std::string& stored, const std::string& current)
{
    // The text comparison alone decides whether the target is outdated; everything below only
    // words the reason, and each path from here on returns a non-empty one.
    if (stored == current)
        return std::string();
    if (stored.empty())
        return "no record of an earlier build";
    std::istringstream a(stored), b(current);
    std::vector<std::string> was{std::istream_iterator<std::string>(a), std::istream_iterator<std::string>()};
    std::vector<std::string> now{std::istream_iterator<std::string>(b), std::istream_iterator<std::string>()};
    // Word 0 is the target name and word 1 its version; a line too short to hold both gives
    // nothing to compare.
    if (was.size() < 2 || now.size() < 2)
        return "changed";
    // The target's own version is reported ahead of any dependency: "deepsky 3 ..." against
    // "deepsky 4 ..." gives "version 3 -> 4", even if a package changed too.
    if (was[1] != now[1])
        return "version " + was[1] + " -> " + now[1];
    // Finds the first dependency whose version differs, matching by key and not by position. With
    // "hippos=1" stored and "hippos=2" now, the key is "hippos=", old becomes "1" and the reason
    // reads "hippos 1 -> 2". The '=' belongs to the key so that a name which merely begins another
    // name does not match it. A dependency that was not recorded before counts as "none".
    for (size_t i = 2; i < now.size(); ++i) {
        const std::string key = now[i].substr(0, now[i].find('=') + 1);
        std::string old = "none";
        for (size_t k = 2; k < was.size(); ++k)
            if (was[k].rfind(key, 0) == 0)
                old = was[k].substr(key.size());
        if (key + old != now[i])
            return now[i].substr(0, key.size() - 1) + " " + old + " -> " + now[i].substr(key.size());
    }
    // Reached when the lines differ but no current dependency does, for example when one was taken
    // out of the table or two changed places.
    return "changed";
}

// Tests presence only: an empty or damaged output still counts as there.
bool Exists(const BuildContext& ctx, const std::string& file)
{
    return QFileInfo::exists(QString::fromStdString(ctx.outFolder + "/" + file));
}

}  // namespace

// Builds the line that is stored after a build and compared before the next one, so any change of
// its format makes every recorded target outdated. Packages come first, then used targets, both in
// table order. With no package in the cache, comnames gives "comnames 3 d3-celestial=none
// stellarium-data=none kstars-data=none deepsky=4"; planetpics, which lists neither, gives just
// "planetpics 1".
std::string TargetStamp(const BuildContext& ctx, const BuildTarget& target,
                        const std::vector<BuildTarget>& targets)
{
    std::string line = std::string(target.name) + " " + std::to_string(target.version);
    for (const std::string& package : target.packages)
        line += " " + package + "=" + PackageVersion(ctx, package);
    // Only direct uses are entered, with the version the table gives them now. Raising constell
    // changes the stamp of deepsky, which uses it, but not that of comnames, which uses deepsky.
    for (const std::string& used : target.uses) {
        const BuildTarget* t = FindTarget(targets, used);
        line += " " + used + "=" + (t != nullptr ? std::to_string(t->version) : std::string("none"));
    }
    return line;
}

// Works in two passes, first choosing the targets with their reasons, then building them. An empty
// list of names means all targets. The log gets one line for each target whose build function ran,
// and the status returned is that of the first failure, or kBuildOk, which is also the result when
// nothing had to be built.
BuildStatus RunBuild(const std::vector<BuildTarget>& targets, const BuildContext& ctx,
                     const std::vector<std::string>& names, BuildMode mode, std::vector<std::string>* log)
{
    // All names are checked before anything is built, so a misspelt last name does not leave a
    // half-finished run.
    for (const std::string& name : names) {
        if (FindTarget(targets, name) == nullptr) {
            log->push_back("unknown target: " + name);
            return kBuildUnknownTarget;
        }
    }
    std::map<std::string, std::string> stamps = ReadStamps(ctx);
    // What this run builds, and for an update the reason of each.
    std::vector<std::pair<const BuildTarget*, std::string>> chosen;
    // The outer loop runs over the table and not over the names, which keeps the build order
    // whatever order the caller gives and builds a target named twice only once.
    for (const BuildTarget& target : targets) {
        bool wanted = names.empty();
        for (const std::string& name : names)
            wanted = wanted || name == target.name;
        if (!wanted)
            continue;
        // One missing output is enough to build the whole target again, since a build function
        // makes all its files together.
        bool complete = true;
        for (const std::string& out : target.outputs)
            complete = complete && Exists(ctx, out);
        // Missing files decide in every mode, ahead of the stamps. A complete target passes this
        // test only in kBuildEverything and then carries an empty reason; in kBuildMissing it
        // falls through both tests and is not chosen.
        if (mode == kBuildEverything || !complete) {
            chosen.emplace_back(&target, complete ? "" : "files missing");
            continue;
        }
        if (mode == kBuildOutdated) {
            // The [] adds an empty entry for a target without a record, which WhyOutdated()
            // reports as "no record of an earlier build".
            const std::string why = WhyOutdated(stamps[target.name], TargetStamp(ctx, target, targets));
            if (!why.empty())
                chosen.emplace_back(&target, why);
        }
    }
    if (mode == kBuildOutdated) {
        // Targets with the same reason share it: "a, b (version 1 -> 2); c (...)".
        std::vector<std::pair<std::string, std::string>> byReason;   // reason, names
        int32_t count = 0;
        for (const auto& [target, why] : chosen) {
            // Targets with missing files are built too but stay out of this line, which speaks
            // only of files that exist and are outdated.
            if (why == "files missing")
                continue;
            ++count;
            // A linear search keeps the reasons in the order they first appear, which follows the
            // table; a map would sort them by text.
            auto it = std::find_if(byReason.begin(), byReason.end(), [&](const auto& r) { return r.first == why; });
            if (it == byReason.end())
                byReason.emplace_back(why, target->name);
            else
                it->second += std::string(", ") + target->name;
        }
        std::string line;
        for (const auto& [why, targetNames] : byReason)
            line += (line.empty() ? "" : "; ") + targetNames + " (" + why + ")";
        if (count > 0)
            log->push_back("updating " + std::to_string(count) + " data target" + (count > 1 ? "s" : "") +
                           " built by an older builder or from other sources: " + line);
    }

    for (const auto& [target, why] : chosen) {
        // The user's own files survive any build: read before, put back after.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> kept;
        // This has to come before the build, which may overwrite these files. Outputs not listed
        // in userFiles are replaced as usual: for userdata the two .udd files are put back while
        // the two .txt files take the new content. A file that does not exist yet is not kept, so
        // the first build supplies it.
        for (const std::string& file : target->userFiles) {
            std::vector<uint8_t> bytes;
            if (Exists(ctx, file) && ReadWholeFile(ctx.outFolder + "/" + file, &bytes))
                kept.emplace_back(file, std::move(bytes));
        }
        std::string message;
        const BuildStatus status = target->build(ctx, &message);
        // Runs before the status is looked at, so the user's files come back even when the build
        // failed halfway. If one cannot be written the run stops here, and the target gets no new
        // stamp.
        for (const auto& [file, bytes] : kept) {
            if (WriteFileAtomically(ctx.outFolder + "/" + file, bytes) != kWriteOk) {
                log->push_back(std::string(target->name) + ": cannot put back " + file);
                return kBuildWriteFailed;
            }
        }
        // Only the first kept file is named; more than one adds the general phrase.
        if (!kept.empty())
            message += "; kept your " + kept.front().first + (kept.size() > 1 ? " and the other files you edit" : "");
        log->push_back(std::string(target->name) + ": " + message);
        // Returning before the stamp is set leaves the earlier record as it was, so a failed build
        // is not recorded as done.
        if (status != kBuildOk)
            return status;
        // The stamp is computed afresh and saved after each target rather than once at the end, so
        // that a later failure does not lose the record of those already built. A target whose
        // user files were put back is stamped as well; otherwise each update would choose it
        // again.
        stamps[target->name] = TargetStamp(ctx, *target, targets);
        if (!WriteStamps(ctx, stamps)) {
            log->push_back("cannot write " + StampPath(ctx));
            return kBuildWriteFailed;
        }
    }
    return kBuildOk;
}

// Runs on the program's own table; the overload that takes a table lets a caller supply a
// different one.
BuildStatus RunBuild(const BuildContext& ctx, const std::vector<std::string>& names, BuildMode mode,
                     std::vector<std::string>* log)
{
    return RunBuild(BuildTargets(), ctx, names, mode, log);
}

// The two-way choice maps to modes that do not compare stamps: true builds only targets with
// missing files, false builds all the chosen ones. Finding outdated targets needs the overload
// with a BuildMode.
BuildStatus RunBuild(const BuildContext& ctx, const std::vector<std::string>& names, bool missingOnly,
                     std::vector<std::string>* log)
{
    return RunBuild(BuildTargets(), ctx, names, missingOnly ? kBuildMissing : kBuildEverything, log);
}
