// Replays every input that once made a fuzz target fail, through the same
// target body, under the build's sanitizers: a fault that comes back stops
// this test. The inputs live in fuzz/regressions/<target>/ (each folder's
// NOTES.md says where each came from and what it did).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "images/fits_image.h"
#include "platform/byte_io.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> RegressionInputs(const char* target)
{
    std::vector<fs::path> inputs;
    const fs::path folder = fs::path(ORVANTIS_FUZZ_REGRESSIONS) / target;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() != ".md")
            inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST(FuzzRegressions, EveryTargetTakesTheEmptyAndTinyInputs)
{
    // Not a finding: every body must at least survive these before the
    // stored inputs mean anything.
    const uint8_t tiny[] = {0x07, 0x01, 0x00, 0x00, 0x00, 0xff};
    for (const FuzzTarget& t : kFuzzTargets) {
        EXPECT_EQ(t.run(nullptr, 0), 0) << t.name;
        for (size_t n = 1; n <= sizeof tiny; ++n)
            EXPECT_EQ(t.run(tiny, n), 0) << t.name;
    }
}

TEST(FuzzRegressions, SurveySeedsAreFilesTheReaderTakes)
{
    // A seed the reader refuses only exercises its refusal.
    for (const SurveyFitsSeed& seed : SurveyFitsSeeds()) {
        FitsImage image;
        ASSERT_EQ(ParseFitsImage(seed.file, 0.0, &image), kFitsOk) << seed.name;
        EXPECT_EQ(image.kind, seed.kind) << seed.name;
        EXPECT_EQ(image.pixels.size(), 16u * 12u) << seed.name;
    }
}

TEST(FuzzRegressions, EveryStoredInputIsInATargetsFolder)
{
    // The replay below reads only fuzz/regressions/<target>/: an input kept
    // anywhere else (a misspelt folder, a subfolder) would never run again.
    const fs::path root(ORVANTIS_FUZZ_REGRESSIONS);
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(e.path(), root);
        const auto depth = std::distance(relative.begin(), relative.end());
        if (e.is_directory()) {
            const std::string name = relative.string();
            EXPECT_TRUE(depth == 1 && std::any_of(std::begin(kFuzzTargets), std::end(kFuzzTargets),
                                                  [&](const FuzzTarget& t) { return name == t.name; }))
                << relative << " is not the folder of a fuzz target";
        } else if (e.path().extension() != ".md") {
            EXPECT_EQ(depth, 2) << relative << " is not in the folder of a fuzz target";
        }
    }
}

TEST(FuzzRegressions, StoredInputsRunClean)
{
    int replayed = 0;
    for (const FuzzTarget& t : kFuzzTargets) {
        for (const fs::path& input : RegressionInputs(t.name)) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(ReadWholeFile(input.string(), &bytes)) << input;
            SCOPED_TRACE(input.string());
            EXPECT_EQ(t.run(bytes.data(), bytes.size()), 0);
            ++replayed;
        }
    }
    std::printf("fuzz regressions: %d inputs replayed\n", replayed);
}

}  // namespace
