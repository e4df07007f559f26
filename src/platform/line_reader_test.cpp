#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<std::string> ReadAll(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    LineReader reader(f);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(&line))
        lines.push_back(line);
    std::fclose(f);
    return lines;
}
}  // namespace

TEST(LineReader, TakesLfAndCrlfAlike)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } rows[] = {
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"mixed, last line without end", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines kept", "\r\n\nx\n", {"", "", "x"}},
        {"lone CR inside a line is data", "a\rb\n", {"a\rb"}},
        {"high bytes pass through", "Caf\xE9\r\n", {"Caf\xE9"}},
        {"empty file", "", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadAll(row.text), row.lines) << row.name;
}

TEST(LineReader, CountsLines)
{
    std::FILE* f = std::tmpfile();
    std::fputs("one\r\ntwo\r\n", f);
    std::rewind(f);
    LineReader reader(f);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(&line));
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(reader.lineNumber(), 2);
    EXPECT_FALSE(reader.ReadLine(&line));
    EXPECT_FALSE(reader.error());
    std::fclose(f);
}

TEST(LineReader, ReadsAWholeFileOrSaysItCannot)
{
    const std::string path = testing::TempDir() + "line_reader_whole.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("first\r\nsecond\nlast", f);
    std::fclose(f);
    std::vector<std::string> lines = {"stale"};
    ASSERT_TRUE(ReadTextFileLines(path, &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "last"}));
    std::remove(path.c_str());
    EXPECT_FALSE(ReadTextFileLines(path, &lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(ReadTextFileLines("", &lines));
}
