#include "platform/file_open.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
void WriteBytes(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
}
}  // namespace

// Every kind of thing that can stand where a file belongs, and what a
// reader is told of it. None of them may block: a pipe with no writer used
// to hang the reader for ever.
TEST(FileOpen, TellsEveryKindOfPathApart)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    WriteBytes(root + "/global.ovp", "abc");
    ASSERT_EQ(::mkdir((root + "/folder.ovp").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((root + "/pipe.ovp").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("loop.ovp", (root + "/loop.ovp").c_str()), 0);
    ASSERT_EQ(::symlink("gone.ovp", (root + "/dangling.ovp").c_str()), 0);

    struct Case {
        const char* name;
        FileReadState state;
        bool exists;
        FileReadState update;   // what OpenFileForUpdate tells
    } const cases[] = {
        {"global.ovp", FileReadState::kReadable, true, FileReadState::kReadable},
        {"missing.ovp", FileReadState::kMissing, false, FileReadState::kMissing},
        {"folder.ovp", FileReadState::kNotRegular, true, FileReadState::kNotRegular},
        {"pipe.ovp", FileReadState::kNotRegular, true, FileReadState::kNotRegular},
        {"loop.ovp", FileReadState::kUnreadable, true, FileReadState::kUnreadable},
        {"dangling.ovp", FileReadState::kMissing, true, FileReadState::kMissing},
        {"global.ovp/inner", FileReadState::kMissing, false, FileReadState::kMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "/" + c.name;
        EXPECT_EQ(ProbeFileForReading(path), c.state);
        EXPECT_EQ(PathExists(path), c.exists);
        FileReadState state = FileReadState::kMissing;
        std::FILE* f = OpenFileForReading(path, &state);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(f != nullptr, c.state == FileReadState::kReadable);
        if (f != nullptr)
            std::fclose(f);
        // The platform's whole-file and line readers go through the same open.
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadWholeFile(path, &bytes), c.state == FileReadState::kReadable);
        std::vector<std::string> lines;
        EXPECT_EQ(ReadTextFileLines(path, &lines), c.state == FileReadState::kReadable);
        EXPECT_EQ(StoredFileReadable(path), c.state == FileReadState::kReadable);
        // Opened for update: read and written in place, nothing created.
        FileReadState updateState = FileReadState::kReadable;
        std::FILE* u = OpenFileForUpdate(path, &updateState);
        EXPECT_EQ(updateState, c.update);
        EXPECT_EQ(u != nullptr, c.update == FileReadState::kReadable);
        if (u != nullptr) {
            char first = 0;
            EXPECT_EQ(std::fread(&first, 1, 1, u), 1u);
            EXPECT_EQ(std::fseek(u, 0, SEEK_SET), 0);
            EXPECT_EQ(std::fputc('A', u), 'A');
            EXPECT_EQ(std::fclose(u), 0);
            ASSERT_TRUE(ReadWholeFile(path, &bytes));
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Abc");
        }
        EXPECT_EQ(PathExists(path), c.exists);
    }
    EXPECT_EQ(ProbeFileForReading(""), FileReadState::kMissing);
}

TEST(FileOpen, UnreadableForOrdinaryUsers)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file; the symbolic-link loop case covers this state";
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/default.ovi";
    WriteBytes(path, "view");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(ProbeFileForReading(path), FileReadState::kUnreadable);
    EXPECT_TRUE(PathExists(path));
    // Readable but not writable: not opened for update.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(ProbeFileForReading(path), FileReadState::kReadable);
    FileReadState state = FileReadState::kReadable;
    EXPECT_EQ(OpenFileForUpdate(path, &state), nullptr);
    EXPECT_EQ(state, FileReadState::kUnreadable);
}

// A fixed-size file that has grown is read only as far as its format can
// reach, and the reader is told that more follows.
TEST(FileOpen, ReadsAtMostWhatTheFormatHolds)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sfonts.ovp";
    WriteBytes(path, std::string(200000, 'x'));
    struct Case {
        size_t limit;
        size_t read;
        bool longer;
    } const cases[] = {{10, 10, true}, {199999, 199999, true}, {200000, 200000, false}, {500000, 200000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::vector<uint8_t> bytes;
        bool longer = !c.longer;
        ASSERT_TRUE(ReadFileAtMost(path, c.limit, &bytes, &longer));
        EXPECT_EQ(bytes.size(), c.read);
        EXPECT_EQ(longer, c.longer);
    }
}

TEST(FileOpen, LineReaderKeepsTheStartOfAnOverlongLine)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/comet.txt";
    WriteBytes(path, "short\r\n" + std::string(100, 'a') + "\r\nlast");
    std::FILE* f = OpenFileForReading(path);
    ASSERT_NE(f, nullptr);
    LineReader reader(f, 10);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(line, "short");
    EXPECT_FALSE(reader.lastLineCut());
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(line, std::string(10, 'a'));
    EXPECT_TRUE(reader.lastLineCut());
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(line, "last") << "the line after a cut one is read whole";
    EXPECT_FALSE(reader.lastLineCut());
    EXPECT_EQ(reader.lineNumber(), 3);
    std::fclose(f);
}
