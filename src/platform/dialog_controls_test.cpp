// The one conversion of typed numbers into integer fields.
#include "platform/dialog_controls.h"

#include <gtest/gtest.h>

namespace {

// Each row goes through ReadFieldInt and on into FieldValueToInt, so scanning and range check are
// tested together, along with the promise that a failure leaves the output alone.
TEST(FieldIntTest, TypedTextBecomesAnIntegerOnlyInsideTheFieldsRange)
{
    struct Row {
        const char* text;
        int32_t lowest, highest;
        FieldIntResult result;
        int32_t value;   // expected when kFieldIntOk; source: truncation toward zero
    };
    // The pair 2147483647 and 2147483648 straddles the top of int32_t, and a double holds both
    // exactly. "-0.5" passes a lowest of 0 because it is truncated before the comparison, while
    // "-1" does not.
    const Row rows[] = {
        {"12", 0, 100, kFieldIntOk, 12},
        {"  12.9", 0, 100, kFieldIntOk, 12},
        {"-3.7", -10, 10, kFieldIntOk, -3},
        {"100.99", 0, 100, kFieldIntOk, 100},
        {"7 apples", 0, 100, kFieldIntOk, 7},
        {"101", 0, 100, kFieldIntOutOfRange, 0},
        {"-0.5", 0, 100, kFieldIntOk, 0},
        {"-1", 0, 100, kFieldIntOutOfRange, 0},
        {"1e10", 0, 100, kFieldIntOutOfRange, 0},
        {"1e10", INT32_MIN, INT32_MAX, kFieldIntOutOfRange, 0},
        {"-1e10", INT32_MIN, INT32_MAX, kFieldIntOutOfRange, 0},
        {"2147483647", INT32_MIN, INT32_MAX, kFieldIntOk, 2147483647},
        {"2147483648", INT32_MIN, INT32_MAX, kFieldIntOutOfRange, 0},
        {"99999999999999999999", 0, 100, kFieldIntOutOfRange, 0},
        {"1e999", 0, 100, kFieldIntOutOfRange, 0},
        {"inf", 0, 100, kFieldIntOutOfRange, 0},
        {"-INF", -100, 100, kFieldIntOutOfRange, 0},
        {"nan", 0, 100, kFieldIntOutOfRange, 0},
        {"NaN(1)", 0, 100, kFieldIntOutOfRange, 0},
        {"", 0, 100, kFieldIntUnreadable, 0},
        {"abc", 0, 100, kFieldIntUnreadable, 0},
        {"   ", 0, 100, kFieldIntUnreadable, 0},
    };
    for (const Row& row : rows) {
        // No row expects -777, so finding it afterwards shows that nothing was written. It is set
        // anew for each row so that no earlier result carries over.
        int32_t out = -777;
        EXPECT_EQ(ReadFieldInt(row.text, row.lowest, row.highest, &out), row.result) << row.text;
        EXPECT_EQ(out, row.result == kFieldIntOk ? row.value : -777) << row.text;
    }
}

}  // namespace
