#include "builder.h"

#include "constellation_figures.h"
#include "constellation_sources.h"
#include "deepsky_build.h"
#include "double_variable_targets.h"
#include "solarsys_sources.h"
#include "star_targets.h"

#include <QFileInfo>

const std::vector<BuildTarget>& BuildTargets()
{
    static const std::vector<BuildTarget> targets = {
        {"constell", {"constell.bin"},
         "B1875 constellation boundary table for the constellation lookup",
         BuildConstellBin},
        {"planets", {"PLANETS.NDX", "PLANETS.BIN"},
         "VSOP87 B and D planetary series for the Sun, planets and minor bodies",
         BuildPlanetSeriesFiles},
        {"moon", {"moondat.bin"}, "lunar series coefficients", BuildMoonDataFile},
        {"pluto", {"plutodat.bin"}, "Pluto's 43-term series", BuildPlutoDataFile},
        {"conlines", {"conlines.bin"}, "constellation stick figures", BuildConlinesBin},
        {"conbound", {"conbound.bin"}, "constellation boundaries (J2000)", BuildConboundBin},
        {"conname", {"conname.bin"}, "constellation names at their label positions",
         BuildConnameBin},
        {"deepsky",
         {"dsodata.bin", "dsodesigs.bin", "dsoindex.bin", "macdata.bin", "catalogs.txt",
          "encode.lis", "decode1.lis", "decode2.lis", "decode3.lis", "decode4.lis", "nebulae.bin",
          "nsonames.lbx"},
         "deep-sky database, designation lists, nebula outlines and common names",
         BuildDeepSkyFiles},
        {"hippos", {"hipp_pos.bin", "spect.lis", "STARDATA/hipp_data.bin", "STARDATA/hipp_ids.bin"},
         "Hipparcos star positions, data records, identifiers and spectral types",
         BuildHipparcosFiles},
        {"brtstar", {"brtstar.bin"}, "the 25,113 brightest stars", BuildBrightStarTable},
        {"tychopos", {"tycho_pos.bin"}, "Hipparcos and Tycho stars to V 10.5", BuildTychoPosFile},
        {"tycho2pos", {"STARDATA/tycho2_pos.bin"}, "Tycho-2 stars", BuildTycho2PosFile},
        {"tychoids", {"STARDATA/tycho_ids.bin"}, "SAO and HD numbers of the Hipparcos stars",
         BuildTychoIdsFile},
        {"starnames", {"starname.bin", "fbdes.bin", "fbdesl.bin"},
         "star names, Bayer letters and Flamsteed numbers", BuildStarNameFiles},
        {"doubles", {"STARDATA/wds.bin", "STARDATA/wds.idx", "STARDATA/ads.idx", "wdscat.lis"},
         "double stars of the Hipparcos primaries and their designation indexes", BuildDoubleStarFiles},
        {"variables", {"STARDATA/gcvs.bin", "STARDATA/gcvs.idx"},
         "variable stars that are Hipparcos stars", BuildVariableStarFiles},
    };
    return targets;
}

std::string SourcePath(const BuildContext& ctx, const std::string& package,
                       const std::string& relative)
{
    return ctx.sourceCache + "/" + package + "/" + relative;
}

BuildStatus RunBuild(const BuildContext& ctx, const std::vector<std::string>& names,
                     bool missingOnly, std::vector<std::string>* log)
{
    for (const std::string& name : names) {
        bool known = false;
        for (const BuildTarget& t : BuildTargets())
            known = known || name == t.name;
        if (!known) {
            log->push_back("unknown target: " + name);
            return kBuildUnknownTarget;
        }
    }
    for (const BuildTarget& target : BuildTargets()) {
        if (!names.empty()) {
            bool wanted = false;
            for (const std::string& name : names)
                wanted = wanted || name == target.name;
            if (!wanted)
                continue;
        }
        if (missingOnly) {
            bool all = true;
            for (const std::string& out : target.outputs)
                all = all && QFileInfo::exists(QString::fromStdString(ctx.outFolder + "/" + out));
            if (all)
                continue;
        }
        std::string message;
        const BuildStatus status = target.build(ctx, &message);
        log->push_back(std::string(target.name) + ": " + message);
        if (status != kBuildOk)
            return status;
    }
    return kBuildOk;
}
