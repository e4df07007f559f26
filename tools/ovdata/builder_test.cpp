// The builder frame's updates: a target is rebuilt when its version, a source
// package's version or a target it uses changed, and the files the user
// edits are never replaced. Runs over a table of stand-in targets.
#include "builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace {

// The build functions are plain function pointers and cannot reach the fixture, so they record
// their runs here. SetUp and Update clear the list, so after Update it holds that run's targets
// only.
std::vector<std::string> g_built;   // names of the stand-in targets run, in order

// Replaces whatever the file held. It returns void because ASSERT_TRUE leaves by a bare return; a
// failed open therefore ends only this function, and the caller goes on with the failure recorded.
void WriteText(const std::string& path, const std::string& text)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qsizetype>(text.size()));
}

// An unreadable file gives a marker text instead of an error, so a comparison with the expected
// contents fails and shows why.
std::string ReadText(const std::string& path)
{
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, &bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("(missing)");
}

// The text left in *message comes back in the log behind the target's name, as in "faint: faint
// written".
BuildStatus BuildStars(const BuildContext& ctx, std::string* message)
{
    g_built.push_back("stars");
    WriteText(ctx.outFolder + "/stars.bin", "stars");
    *message = "stars written";
    return kBuildOk;
}

BuildStatus BuildFaint(const BuildContext& ctx, std::string* message)
{
    g_built.push_back("faint");
    WriteText(ctx.outFolder + "/faint.bin", "faint");
    *message = "faint written";
    return kBuildOk;
}

// Writes a data file and a list the user edits afterwards.
BuildStatus BuildComets(const BuildContext& ctx, std::string* message)
{
    g_built.push_back("comets");
    WriteText(ctx.outFolder + "/comets.bin", "comets");
    // Written without a look at what is there, so a user's edits survive only if RunBuild itself
    // keeps the file.
    WriteText(ctx.outFolder + "/comets.txt", "as built");
    *message = "comets written";
    return kBuildOk;
}

class BuilderUpdateTest : public ::testing::Test {
public:
    void SetUp() override
    {
        g_built.clear();
        ctx_ = BuildContext{cache_.path().toStdString(), out_.path().toStdString()};
        // The version files end in a newline, which must not reach the log: the expected reason
        // reads "catalogue 1.0 -> 1.1" on one line.
        for (const char* package : {"catalogue", "elements"}) {
            ASSERT_TRUE(QDir().mkpath(cache_.path() + "/" + package));
            WriteText(ctx_.sourceCache + "/" + package + "/.version", "1.0\n");
        }
        // stars and faint share a package and faint also uses stars, while comets stands apart, so
        // a change on one side shows whether the other is left alone.
        targets_ = {
            {.name = "stars", .outputs = {"stars.bin"}, .description = "", .build = BuildStars, .version = 1,
             .packages = {"catalogue"}},
            {.name = "faint", .outputs = {"faint.bin"}, .description = "", .build = BuildFaint, .version = 1,
             .packages = {"catalogue"}, .uses = {"stars"}},
            {.name = "comets", .outputs = {"comets.bin", "comets.txt"}, .description = "",
             .build = BuildComets, .version = 1, .packages = {"elements"}, .userFiles = {"comets.txt"}},
        };
    }
    // Runs an update; returns the targets built, joined by blanks.
    std::string Update()
    {
        g_built.clear();
        log_.clear();
        // EXPECT and not ASSERT, because ASSERT needs a function returning void.
        EXPECT_EQ(RunBuild(targets_, ctx_, {}, kBuildOutdated, &log_), kBuildOk);
        std::string built;
        for (const std::string& name : g_built)
            built += (built.empty() ? "" : " ") + name;
        return built;
    }
    // Both folders vanish with the fixture, and each test gets a new fixture, so no stamp carries
    // over between tests.
    QTemporaryDir cache_, out_;
    BuildContext ctx_;
    std::vector<BuildTarget> targets_;
    std::vector<std::string> log_;
};

TEST_F(BuilderUpdateTest, RebuildsWhatChangedAndSaysSoInOneLine)
{
    ASSERT_EQ(Update(), "stars faint comets") << "an empty folder gets everything";
    EXPECT_EQ(Update(), "") << "nothing changed";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log_.empty()) << log_.front();

    struct Row {
        const char* change;
        // The lambdas capture nothing and so fit a plain pointer. They reach the fixture through a
        // base pointer, which public members allow and protected ones would not.
        void (*apply)(BuilderUpdateTest*);
        const char* rebuilt;
        const char* reason;
    } rows[] = {
        {"a target's version", [](BuilderUpdateTest* t) { t->targets_[2].version = 2; }, "comets",
         "comets (version 1 -> 2)"},
        {"a source package's version",
         [](BuilderUpdateTest* t) { WriteText(t->ctx_.sourceCache + "/catalogue/.version", "1.1\n"); },
         "stars faint", "stars, faint (catalogue 1.0 -> 1.1)"},
        {"a target another uses", [](BuilderUpdateTest* t) { t->targets_[0].version = 3; }, "stars faint",
         "stars (version 1 -> 3); faint (stars 1 -> 3)"},
        {"the stamp file lost (a folder an older builder filled)",
         [](BuilderUpdateTest* t) { QFile::remove(QString::fromStdString(t->ctx_.outFolder + "/" + kBuildStampFile)); },
         "stars faint comets", "stars, faint, comets (no record of an earlier build)"},
    };
    // The rows build on each other and their order matters: the third expects stars to go from 1
    // to 3 because no earlier row touched that version.
    for (const Row& row : rows) {
        row.apply(this);
        EXPECT_EQ(Update(), row.rebuilt) << row.change;
        // Must stop here on an empty log, since the next check reads its front.
        ASSERT_FALSE(log_.empty()) << row.change;
        EXPECT_NE(log_.front().find(row.reason), std::string::npos) << row.change << ": " << log_.front();
        EXPECT_EQ(log_.size(), g_built.size() + 1) << "one line says why, then one per target";
        // A second update that builds nothing shows that the first one recorded the new state.
        EXPECT_EQ(Update(), "") << "after " << row.change << " the stamp is current";
    }
}

TEST_F(BuilderUpdateTest, MissingFilesAreBuiltWithoutAnUpdateLine)
{
    ASSERT_EQ(Update(), "stars faint comets");
    QFile::remove(QString::fromStdString(ctx_.outFolder + "/faint.bin"));
    // faint uses stars, but the dependency does not run backwards: stars keeps its file and its
    // matching record, so it is not built.
    EXPECT_EQ(Update(), "faint");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_.front(), "faint: faint written");
}

TEST_F(BuilderUpdateTest, TheUsersFilesAreNeverReplaced)
{
    ASSERT_EQ(Update(), "stars faint comets");
    EXPECT_EQ(ReadText(ctx_.outFolder + "/comets.txt"), "as built") << "written when missing";
    WriteText(ctx_.outFolder + "/comets.txt", "my own comets");
    // The raised version forces BuildComets to run although both of its files exist.
    targets_[2].version = 2;
    EXPECT_EQ(Update(), "comets");
    EXPECT_EQ(ReadText(ctx_.outFolder + "/comets.txt"), "my own comets");
    EXPECT_EQ(ReadText(ctx_.outFolder + "/comets.bin"), "comets");
    // Nor by a full build.
    std::vector<std::string> log;
    ASSERT_EQ(RunBuild(targets_, ctx_, {"comets"}, kBuildEverything, &log), kBuildOk);
    EXPECT_EQ(ReadText(ctx_.outFolder + "/comets.txt"), "my own comets");
}

TEST(BuilderTargets, EveryTargetNamesItsSourcesAndKnownTargets)
{
    // A target without packages would never be rebuilt for a new source;
    // only the planet pictures, drawn in code, read none.
    for (const BuildTarget& t : BuildTargets()) {
        // Comparing the two truths checks both directions: planetpics must have no packages, and
        // another target must have some.
        EXPECT_EQ(t.packages.empty(), std::string(t.name) == "planetpics") << t.name;
        EXPECT_GE(t.version, 1) << t.name;
        for (const std::string& used : t.uses) {
            bool known = false;
            for (const BuildTarget& other : BuildTargets())
                known = known || used == other.name;
            EXPECT_TRUE(known) << t.name << " uses " << used;
        }
    }
}

}  // namespace
