#include "platform/atomic_file.h"
#include "platform/byte_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

namespace {
std::vector<uint8_t> Bytes(const char* s)
{
    return std::vector<uint8_t>(s, s + std::strlen(s));
}
QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden);
}
}  // namespace

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile)
{
    // A scratch commit skips only the wait for the disk: the same rename,
    // the same checks, the same result.
    for (const AtomicDurability durability : {kDurable, kScratch}) {
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/global.ovp").toStdString();
        ASSERT_EQ(WriteFileAtomically(path, Bytes("old"), durability), kWriteOk);
        ASSERT_EQ(WriteFileAtomically(path, Bytes("new contents"), durability), kWriteOk);
        std::vector<uint8_t> read;
        ASSERT_TRUE(ReadWholeFile(path, &read));
        EXPECT_EQ(read, Bytes("new contents")) << durability;
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"global.ovp"}) << durability;
    }
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissions)
{
    // Every rewrite goes through here, so a user's read-only or group-shared
    // file must not come back with the default mode.
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/list.obs").toStdString();
    ASSERT_EQ(WriteFileAtomically(path, Bytes("old")), kWriteOk);
    for (const mode_t mode : {0640u, 0444u, 0600u}) {
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(WriteFileAtomically(path, Bytes("new")), kWriteOk);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    }
}

TEST(AtomicFile, AbandonedWriteKeepsOldFile)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/default.ovi").toStdString();
    ASSERT_EQ(WriteFileAtomically(path, Bytes("keep me")), kWriteOk);
    {
        AtomicFileWriter writer(path);
        std::FILE* f = writer.Open();
        ASSERT_NE(f, nullptr);
        std::fputs("half a file", f);
        // No Commit: as when a writer meets an error half way.
    }
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadWholeFile(path, &read));
    EXPECT_EQ(read, Bytes("keep me"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"default.ovi"});
}

TEST(AtomicFile, FinishedWriteReplacesNothingUntilCommitted)
{
    // A finished file sits beside the target, complete and with the target's
    // permissions, while the target is unchanged; a writer that goes without
    // committing removes it, and a commit puts it in place.
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/dsodata.bin").toStdString();
    ASSERT_EQ(WriteFileAtomically(path, Bytes("old")), kWriteOk);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    for (const bool commit : {false, true}) {
        AtomicFileWriter writer(path);
        std::FILE* f = writer.Open();
        ASSERT_NE(f, nullptr);
        std::fputs("new", f);
        ASSERT_EQ(writer.Finish(), kWriteOk);
        std::vector<uint8_t> read;
        ASSERT_TRUE(ReadWholeFile(path, &read));
        EXPECT_EQ(read, Bytes("old")) << commit;
        EXPECT_EQ(FolderEntries(dir.path()).size(), 2u) << commit;
        if (commit) {
            ASSERT_EQ(writer.Commit(), kWriteOk);
            ASSERT_TRUE(ReadWholeFile(path, &read));
            EXPECT_EQ(read, Bytes("new"));
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"dsodata.bin"});
}

TEST(AtomicFile, ReportsFailures)
{
    QTemporaryDir dir;
    // No such folder: the temporary file cannot be created.
    EXPECT_EQ(WriteFileAtomically((dir.path() + "/missing/x.bin").toStdString(), Bytes("x")),
              kWriteCannotCreate);
    // The target is a non-empty folder: the rename fails, nothing is left behind.
    ASSERT_TRUE(QDir(dir.path()).mkpath("occupied/inner"));
    EXPECT_EQ(WriteFileAtomically((dir.path() + "/occupied").toStdString(), Bytes("x")),
              kWriteCannotReplace);
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}
