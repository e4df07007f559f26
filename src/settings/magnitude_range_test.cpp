// The two-field magnitude check of the option dialogs: conversion to tenths,
// the order of its results and what each leaves set.
#include "settings/magnitude_range.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(MagnitudeRange, ResultsInTheirOrder)
{
    struct Row {
        const char* first;
        const char* second;
        int32_t lowest, highest;
        int result;
        int32_t outFirst, outSecond;   // -7777: not set
        const char* source;
    };
    constexpr int32_t kUnset = -7777;
    const Row rows[] = {
        {"-2.0", "25.4", -20, 254, kMagRangeOk, -20, 254, "the range ends are accepted"},
        {"12.345678", "13", -20, 254, kMagRangeOk, 123, 130, "five characters: 12.34 -> 123"},
        {"  7.5xyz", "8", -20, 254, kMagRangeOk, 75, 80, "leading blanks skipped, the rest ignored"},
        {"    7.5", "8", -20, 254, kMagRangeOk, 70, 80, "five characters: four blanks and 7"},
        {"     7.5", "8", -20, 254, kMagFirstNotANumber, kUnset, kUnset, "five characters, all blanks"},
        {"abc", "5", -20, 254, kMagFirstNotANumber, kUnset, kUnset, "no number: nothing set"},
        {"nan", "5", -20, 254, kMagFirstOutOfRange, 1000000000, kUnset, "NaN: the range message"},
        {"inf", "5", -20, 254, kMagFirstOutOfRange, 1000000000, kUnset, "infinite: the range message"},
        {"-inf", "5", -20, 254, kMagFirstOutOfRange, -1000000000, kUnset, "minus infinity"},
        {"1e10", "5", -20, 254, kMagFirstOutOfRange, 1000000000, kUnset, "1e10 in five characters"},
        {"1", "1e99", -20, 254, kMagSecondOutOfRange, 10, 1000000000, "huge second"},
        {"-2.1", "5", -20, 254, kMagFirstOutOfRange, -21, kUnset, "-2.11 x 10 -> -21"},
        {"1e30", "5", -20, 254, kMagFirstOutOfRange, 1000000000, kUnset, "huge: out of range, no overflow"},
        {"1", "", -20, 254, kMagSecondNotANumber, 10, kUnset, "empty second"},
        {"1", "25.5", -20, 254, kMagSecondOutOfRange, 10, 255, "second above the range"},
        {"5", "4.9", -20, 254, kMagSecondBelowFirst, 50, 49, "order"},
        {"0.1", "3600.0", 1, 36000, kMagRangeOk, 1, 36000, "separations: 3600. read from five characters"},
        {"0.0", "10", 1, 36000, kMagFirstOutOfRange, 0, kUnset, "a minimum separation of 0.0"},
    };
    for (const Row& row : rows) {
        QDialog dialog;
        auto* a = new QLineEdit(QString::fromLatin1(row.first), &dialog);
        a->setObjectName(QStringLiteral("3508"));
        auto* b = new QLineEdit(QString::fromLatin1(row.second), &dialog);
        b->setObjectName(QStringLiteral("3509"));
        int32_t first = kUnset;
        int32_t second = kUnset;
        EXPECT_EQ(ValidateMagnitudeRange(&dialog, 3508, 3509, row.lowest, row.highest, &first, &second), row.result)
            << row.source;
        EXPECT_EQ(first, row.outFirst) << row.source;
        EXPECT_EQ(second, row.outSecond) << row.source;
    }
}

}  // namespace
