// The JavaScript literal reader on hand-made module texts.
#include "solarsys_js_numbers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(SolarsysJsNumbersTest, ReadsNestedLiterals)
{
    const std::string text =
        "const m = {\n"
        "  // comment\n"
        "  L: { \"0\": [[1.5, -2e-3, .25], [NaN, NaN, NaN]], '1': [] },\n"
        "  /* block */ name: \"earth\",\n"
        "};\nexport default m;\n";
    JsValue v;
    std::string message;
    ASSERT_TRUE(ParseJsLiteral(text, text.find('{'), &v, &message)) << message;
    const JsValue* L = v.Member("L");
    ASSERT_NE(L, nullptr);
    const JsValue* p0 = L->Member("0");
    ASSERT_NE(p0, nullptr);
    ASSERT_EQ(p0->items.size(), 2u);
    EXPECT_EQ(p0->items[0].items[1].number, -2e-3);
    EXPECT_EQ(p0->items[0].items[2].number, 0.25);
    EXPECT_TRUE(std::isnan(p0->items[1].items[0].number));
    EXPECT_EQ(L->Member("1")->items.size(), 0u);
    EXPECT_EQ(v.Member("name")->text, "earth");
}

TEST(SolarsysJsNumbersTest, RefusesExpressionsWithTheirLine)
{
    // Rows: text, the line the message must name.
    struct Row {
        const char* text;
        const char* line;
    };
    const Row rows[] = {
        {"[1,\n 2 + 3]", "line 2"},
        {"[1,\n\n 5 * D2R]", "line 3"},
        {"{ a: 1\n b: 2 }", "line 2"},
        {"[1, 2", "line 1"},
        {"[0x10]", "line 1"},
    };
    for (const Row& r : rows) {
        JsValue v;
        std::string message;
        EXPECT_FALSE(ParseJsLiteral(r.text, 0, &v, &message)) << r.text;
        EXPECT_EQ(message.rfind(r.line, 0), 0u) << r.text << " -> " << message;
    }
}

TEST(SolarsysJsNumbersTest, ScaledNumbers)
{
    // Rows: text, expected (0 with ok false: refused).
    struct Row {
        const char* text;
        bool ok;
        double value;
    };
    const Row rows[] = {
        {"218.3164477 * D2R", true, 218.3164477},
        {"-0.0015786 * D2R", true, -0.0015786},
        {"D2R / 538841", true, 1.0 / 538841.0},
        {"-D2R / 65194000", true, -1.0 / 65194000.0},
        {" -19.799805 ", true, -19.799805},
        {"1e-7", true, 1e-7},
        {"D2R * D2R", false, 0},
        {"2 / D2R", false, 0},
        {"D2R / 0", false, 0},
        {"x", false, 0},
        {"", false, 0},
        {"NaN", false, 0},
        {"0x10", false, 0},
    };
    for (const Row& r : rows) {
        double v = 0.0;
        EXPECT_EQ(ParseScaledNumber(r.text, "D2R", &v), r.ok) << r.text;
        if (r.ok) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        }
    }
}

TEST(SolarsysJsNumbersTest, CallArguments)
{
    std::vector<std::string> args;
    ASSERT_TRUE(SplitCallArguments("x = f(\n T,\n 1 * D2R,\n D2R / 2,\n)", 0, &args));
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "T");
    EXPECT_EQ(args[2], "D2R / 2");
    EXPECT_FALSE(SplitCallArguments("f(1, g(2))", 0, &args));   // nested call
    EXPECT_FALSE(SplitCallArguments("f(1, 2", 0, &args));
}

}  // namespace
