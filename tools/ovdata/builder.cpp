#include "builder.h"

#include "constellation_figures.h"
#include "constellation_sources.h"

#include <QFileInfo>

const std::vector<BuildTarget>& BuildTargets()
{
    static const std::vector<BuildTarget> targets = {
        {"constell", {"constell.bin"},
         "B1875 constellation boundary table for the constellation lookup",
         BuildConstellBin},
        {"conlines", {"conlines.bin"}, "constellation stick figures", BuildConlinesBin},
        {"conbound", {"conbound.bin"}, "constellation boundaries (J2000)", BuildConboundBin},
        {"conname", {"conname.bin"}, "constellation names at their label positions",
         BuildConnameBin},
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
