/*
 * Tests file lookup, stored path conversion and the choice of program folder against real
 * temporary folders. The lookup tests create files and compare full paths, including after changes
 * to a folder whose scan answer is already kept. The program folder tests alter environment
 * variables, and one also the current folder, which the whole process shares, so they save the old
 * program folder first and put it back at the end.
 */
#include "platform/file_lookup.h"
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <chrono>
#include <thread>

namespace {
// Opening for writing creates an empty file. A failed ASSERT here leaves just this helper, not the
// test that called it.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

TEST(FileLookup, FindsNamesWithoutRegardToCase)
{
    QTemporaryDir dir;
    Touch(dir.path() + "/PLANETS.NDX");
    // Two names that differ only in case need a case-sensitive file system; elsewhere the second
    // Touch would reopen the first file.
    Touch(dir.path() + "/comet.txt");
    Touch(dir.path() + "/Comet.TXT");
    const std::string folder = dir.path().toStdString();
    struct Row {
        const char* name;
        const char* found;  // file name expected, "" for none
    } rows[] = {
        {"planets.ndx", "PLANETS.NDX"},
        {"PLANETS.NDX", "PLANETS.NDX"},
        {"Comet.TXT", "Comet.TXT"},  // an exact match wins
        {"missing.bin", ""},
        {"../comet.txt", ""},        // never outside the folder
        {"..", ""},
    };
    for (const Row& row : rows) {
        const std::string got = FindFileNoCase(folder, row.name);
        const std::string expected = row.found[0] ? folder + "/" + row.found : std::string();
        EXPECT_EQ(got, expected) << row.name;
    }
}

// The folder scan's answers are kept while the folder is unchanged, once its
// last change is a little past; every file added, removed or renamed there
// must still be seen at once.
TEST(FileLookup, ScanAnswersFollowTheFolder)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // Let the new folder settle, so that the answers below are kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(FindFileNoCase(folder, "late.bin"), "");
    // The first call scans and keeps the empty result; this one can be answered from it.
    EXPECT_EQ(FindFileNoCase(folder, "late.bin"), "");
    // Adding the file changes the folder's stamp, so the kept "not found" no longer matches and
    // the folder is scanned again.
    Touch(dir.path() + "/LATE.BIN");
    EXPECT_EQ(FindFileNoCase(folder, "late.bin"), folder + "/LATE.BIN") << "a new file";
    ASSERT_TRUE(QDir(dir.path()).rename("LATE.BIN", "Late.Bin"));
    EXPECT_EQ(FindFileNoCase(folder, "late.bin"), folder + "/Late.Bin") << "a renamed file";
    ASSERT_TRUE(QFile::remove(dir.path() + "/Late.Bin"));
    EXPECT_EQ(FindFileNoCase(folder, "late.bin"), "") << "a removed file";
}

TEST(FileLookup, NormalizesStoredPaths)
{
    EXPECT_EQ(NormalizeStoredPath("data\\stars\\hipp_pos.bin"), "data/stars/hipp_pos.bin");
    // Backslashes are converted before the drive is dropped: "D:\" becomes "D:/", then "/".
    EXPECT_EQ(NormalizeStoredPath("D:\\"), "/");
    EXPECT_EQ(NormalizeStoredPath("c:\\gsc\\n0000"), "/gsc/n0000");
    EXPECT_EQ(NormalizeStoredPath("plain.txt"), "plain.txt");
}

TEST(FileLookup, JoinPathPutsOneSlashBetweenFolderAndName)
{
    const struct {
        const char* folder;
        const char* joined;
    } rows[] = {
        {".", "./zone1200.acc"}, {"/mnt/usno", "/mnt/usno/zone1200.acc"}, {"/mnt/usno/", "/mnt/usno/zone1200.acc"},
        {"/", "/zone1200.acc"},  {"", "zone1200.acc"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(JoinPath(row.folder, "zone1200.acc"), row.joined) << row.folder;
}

TEST(FileLookup, StoredFileReadable)
{
    QTemporaryDir dir;
    Touch(dir.path() + "/list.obs");
    // A folder can be opened read-only, so it is the type check on the open descriptor that has to
    // refuse it.
    QDir(dir.path()).mkdir("folder.obs");
    const std::string folder = dir.path().toStdString();
    EXPECT_TRUE(StoredFileReadable(folder + "/list.obs"));
    EXPECT_FALSE(StoredFileReadable(folder + "/missing.obs"));
    EXPECT_FALSE(StoredFileReadable(folder + "/folder.obs")) << "a folder opens, but is no list";
    EXPECT_FALSE(StoredFileReadable(""));
}

TEST(ProgramFolder, CreatedAndMadeCurrent)
{
    const std::string saved = ProgramFolder();
    QTemporaryDir dir;
    // Neither level exists yet, so InitProgramFolder has to create the parent as well.
    const QString home = dir.path() + "/nested/orvantis";
    setenv("ORVANTIS_HOME", home.toLocal8Bit().constData(), 1);
    ASSERT_EQ(InitProgramFolder(), kFolderOk);
    EXPECT_EQ(QDir::currentPath(), QDir(home).absolutePath());
    EXPECT_EQ(ProgramFolder(), QDir(home).absolutePath().toStdString());
    // Put the test run's own folder back for the tests that follow.
    setenv("ORVANTIS_HOME", saved.c_str(), 1);
    // Must happen before dir goes out of scope, which deletes the temporary folder the process
    // would otherwise still be in.
    ASSERT_EQ(InitProgramFolder(), kFolderOk);
}

TEST(ProgramFolder, FallsBackToPerUserDataFolder)
{
    const std::string saved = ProgramFolder();
    unsetenv("ORVANTIS_HOME");
    setenv("XDG_DATA_HOME", "/tmp/xdg-data-test", 1);
    // Only the path is worked out here; InitProgramFolder is not called, so the current folder
    // stays as it was.
    EXPECT_EQ(ResolveProgramFolderPath(), "/tmp/xdg-data-test/orvantis");
    unsetenv("XDG_DATA_HOME");
    setenv("ORVANTIS_HOME", saved.c_str(), 1);
}
