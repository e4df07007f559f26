// ovdata: builds the program's data files from public catalogues.
//
//   ovdata list
//   ovdata build --sources CACHE --out FOLDER [--missing-only | --update] [TARGET ...]
//   ovdata gsc FOLDER [--out GSCFOLDER]   (the user's GSC 1.1/1.2 region tables)
//
// --missing-only builds the targets with a file missing; --update also
// rebuilds those that an older builder, or other source versions, made.
#include "builder.h"
#include "gsc_convert.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
int Usage()
{
    std::fprintf(stderr,
                 "usage: ovdata list\n"
                 "       ovdata build --sources CACHE --out FOLDER [--missing-only | --update] [TARGET ...]\n"
                 "       ovdata gsc FOLDER [--out GSCFOLDER]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "list") {
        for (const BuildTarget& t : BuildTargets()) {
            std::string outputs;
            for (const std::string& o : t.outputs)
                outputs += (outputs.empty() ? "" : " ") + o;
            std::printf("%-12s v%-3d %-40s %s\n", t.name, t.version, outputs.c_str(), t.description);
        }
        return 0;
    }
    if (command == "gsc") {
        if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--out") == 0))
            return Usage();
        std::string message;
        const BuildStatus status = ConvertGscRegions(argv[2], argc == 5 ? argv[4] : std::string("."), &message);
        std::fprintf(status == kBuildOk ? stdout : stderr, "ovdata: gsc: %s\n", message.c_str());
        return status == kBuildOk ? 0 : 1;
    }
    if (command != "build")
        return Usage();
    BuildContext ctx;
    BuildMode mode = kBuildEverything;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sources" && i + 1 < argc)
            ctx.sourceCache = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            ctx.outFolder = argv[++i];
        else if (arg == "--missing-only")
            mode = kBuildMissing;
        else if (arg == "--update")
            mode = kBuildOutdated;
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            names.push_back(arg);
    }
    if (ctx.sourceCache.empty() || ctx.outFolder.empty())
        return Usage();
    std::vector<std::string> log;
    const BuildStatus status = RunBuild(ctx, names, mode, &log);
    for (const std::string& line : log)
        std::fprintf(status == kBuildOk ? stdout : stderr, "ovdata: %s\n", line.c_str());
    return status == kBuildOk ? 0 : 1;
}
