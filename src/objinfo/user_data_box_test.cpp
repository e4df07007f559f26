// The user-data box from lines of a fixture data file: which fields show, the
// size units, a foreign epoch, and the horizon place read from the text (the
// sign of "-00 30" included).
#include <gtest/gtest.h>

#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_import.h"
#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/user_data_box.h"
#include "settings/chart_state.h"
#include <cstdio>
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

std::vector<std::string> BoxLines()
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadBoxTextFile(kDataBoxFiles[kBoxUserData], &lines));
    return lines;
}

std::vector<std::string> HorizonLinesAt(float ra, int32_t dec)
{
    BoxText text;
    AddHorizonLines(&text, ra, dec);
    return text.lines();
}

// Columns of the fixture lines:
//          1         2         3         4         5
// 0123456789012345678901234567890123456789012345678901234
// "Obj 1     05 35 17.3 -05 23 28  4.0 85.0x60.0  45 HII"
UserDataDefinition Definition()
{
    UserDataDefinition d;
    const int32_t columns[][2] = {{10, 2}, {13, 2}, {16, 4}, {21, 3}, {25, 2}, {28, 2}, {31, 4}, {-1, -1},
                                  {36, 4}, {41, 4}, {46, 3}, {0, 10}, {50, 3}};
    d.ClearColumns();
    for (int32_t i = 0; i < 13; ++i) {
        d.columnStart[i] = columns[i][0];
        d.columnLength[i] = columns[i][1];
    }
    d.dataTypeIndex = 8;
    d.sizeUnits = kUdArcmin;
    std::snprintf(d.fieldLabels[0], sizeof d.fieldLabels[0], "%s", "Class");
    return d;
}

TEST(UserDataBox, FieldsUnitsAndHorizonPlace)
{
    ResetGlobalsForTest();
    ViewParams.coordinateFormat = 0;
    ViewParams.decFormat = 0;
    const std::string orion = "Obj 1     05 35 17.3 -05 23 28  4.0 85.0x60.0  45 HII\r\n";
    ASSERT_EQ(WriteUserDataBox(orion, Definition(), 0, 0), 12);
    std::vector<std::string> lines = BoxLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{"Obj 1     ", "Bright Nebula", "RA: 05h 35m 17.3s ", "Dec: -05d 23m 28s ",
                                        "Mag 1:  4.0", "Size: 85.0 x 60.0 '", "PA:  45"}))
        << "the texts as the file gives them";
    EXPECT_EQ(lines[7], "Class: HII");
    // 5h 35m 17.3s = 20117.3 s; -(5 x 3600 + 23 x 60 + 28) = -19408".
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), HorizonLinesAt(20117.3f, -19408));

    struct Row {
        const char* what;
        std::string line;
        int32_t sizeUnit;
        int32_t decSecondsColumn;
        std::vector<std::string> expectedMiddle;   // the lines after "Dec:"
        float ra;
        int32_t dec;
    } rows[] = {
        {"a short line: no PA, no custom field", "Obj 2     00 00 00.0 +10 00 00  7.1 12.0", 2, 28,
         {"Mag 1:  7.1", "Size: 12.0 deg"}, 0.0f, 36000},
        {"-00 30 is south; no seconds column", "Obj 3     12 00 00.0 -00 30 00  9.9 3.00x2.00  ", 1, -1,
         {"Mag 1:  9.9", "Size: 3.00 x 2.00 \""}, 43200.0f, -1800},
    };
    for (const Row& row : rows) {
        UserDataDefinition d = Definition();
        d.sizeUnits = row.sizeUnit;
        d.columnStart[kUdDecSeconds] = row.decSecondsColumn;
        ASSERT_GT(WriteUserDataBox(row.line, d, 0, 0), 0) << row.what;
        lines = BoxLines();
        ASSERT_GE(lines.size(), 8u) << row.what;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end() - 4), row.expectedMiddle) << row.what;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), HorizonLinesAt(row.ra, row.dec))
            << row.what;
    }

    // A file of another epoch shows the stored J2000 place instead.
    UserDataDefinition b1950 = Definition();
    b1950.equinox = 1950.0f;
    ASSERT_GT(WriteUserDataBox(orion, b1950, 2011730, -194080), 0);
    lines = BoxLines();
    EXPECT_EQ(lines[2], "RA: 05h 35m 17.3s");
    EXPECT_EQ(lines[3], "Dec: -05\xB0 23' 28\"");
}

} // namespace

namespace {

TEST(UserDataBox, PickReadsTheObjectsLineAgainThroughItsDefinition)
{
    // Two objects of an imported file; a click near the second plotted one
    // writes the box of its own line, found at its byte offset.
    ResetGlobalsForTest();
    const std::string first = "Obj 1     05 35 17.3 -05 23 28  4.0 85.0x60.0  45 HII\r\n";
    const std::string second = "Obj 2     05 40 00.0 -02 00 00  6.5 10.0x 5.0  90 Ref\r\n";
    std::FILE* f = std::fopen("picked.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs((first + second).c_str(), f);
    std::fclose(f);
    UserDataDefinition d = Definition();
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", "picked.txt");
    g_userDataDefinitions = {d};
    g_userDataRecords[0].present = true;
    g_userDataRecords[0].records.resize(2);
    g_userDataEnabledCount = 1;
    g_plottedUserData[0] = PlottedUserDataEntry{.x = 100, .y = 100, .fileIndex = 0, .recordIndex = 0, .fileOffset = 0};
    g_plottedUserData[1] = PlottedUserDataEntry{
        .x = 140, .y = 100, .fileIndex = 0, .recordIndex = 1, .fileOffset = static_cast<int32_t>(first.size())};
    g_plottedUserDataCount = 2;
    g_chartWidthPx = 800;
    g_chartHeightPx = 600;
    ASSERT_EQ(PickNearestUserDataObject(ChartState.plotLeft + 139, ChartState.plotTop + 101), 1);
    std::vector<std::string> lines = BoxLines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Obj 2     ");
    EXPECT_EQ(lines[7], "Class: Ref");
    EXPECT_EQ(PickNearestUserDataObject(ChartState.plotLeft + 400, ChartState.plotTop + 400), 0) << "nothing near";
    g_plottedUserData[1].fileOffset = 100000;
    EXPECT_EQ(PickNearestUserDataObject(ChartState.plotLeft + 139, ChartState.plotTop + 101), 0)
        << "a line that cannot be read back gives no box";
    g_userDataDefinitions.clear();
    g_userDataRecords[0] = UserDataTable{};
    g_plottedUserDataCount = 0;
    std::remove("picked.txt");
}

}  // namespace
