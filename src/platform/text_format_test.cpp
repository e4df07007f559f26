#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <string>

// Texts around the 256-byte stack buffer, where a cut or a lost character
// would show; the expected texts are built without printf.
TEST(TextFormat, KeepsTheWholeTextAtEveryLength)
{
    for (size_t n : {0u, 1u, 254u, 255u, 256u, 257u, 1000u}) {
        const std::string name(n, 'x');
        EXPECT_EQ(FormatText("<%s>%d", name.c_str(), 7), "<" + name + ">7") << n;
        std::string line = "a";
        AppendFormat(&line, "%s|", name.c_str());
        EXPECT_EQ(line, "a" + name + "|") << n;
    }
}
