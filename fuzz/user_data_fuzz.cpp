// A user data definition (.UDD) and its text data file: scanned, imported,
// drawn on the screen and a recording of the printer, the data box of each
// drawn object (picked where it stands), looked up by name, the dialog
// filled from it, and written back at exit.
//
// File 0 the definition, file 1 the data file. Selector bit 0 points the
// definition at the data file (so the import reads it whatever path the
// definition holds); bit 1 switches it on.
#include <QImage>
#include <algorithm>
#include <cstring>
#include <string>

#include "deepsky/user_data_dialogs.h"
#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_file.h"
#include "deepsky/user_data_import.h"
#include "fuzz_support.h"
#include "objinfo/pickers.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr size_t kPathAt = 4;
constexpr size_t kEnabledAt = 556;
constexpr char kDataName[] = "fzuser.txt";
constexpr int32_t kBoxesPicked = 16;   // data boxes opened per chart

}  // namespace

int FuzzUserData(const uint8_t* data, size_t size)
{
    FuzzInput in = UnpackFuzzInput(data, size, 2);
    std::vector<uint8_t>& udd = in.files[0];
    if ((in.selector & 1) != 0 && udd.size() >= static_cast<size_t>(kUserDataDefinitionBytes)) {
        std::memset(udd.data() + kPathAt, 0, kUserDataPathBytes);
        std::memcpy(udd.data() + kPathAt, kDataName, sizeof kDataName);
    }
    if ((in.selector & 2) != 0 && udd.size() >= static_cast<size_t>(kUserDataDefinitionBytes))
        std::memcpy(udd.data() + kEnabledAt, "\1\0\0\0", 4);
    RemoveFuzzFiles({"fzuser.udd", "fzuser.udd.bad", kDataName});
    PutFuzzFile("fzuser.udd", udd, true);
    PutFuzzFile(kDataName, in.files[1], true);

    ResetGlobalsForTest();
    ScanUserDataDefinitions();
    (void)ImportUserDataFiles();
    float centreRa = 0.0f;
    int32_t centreDec = 0;
    if (g_userDataDefinitionCount > 0 && !g_userDataRecords[0].records.empty()) {
        const UserDataRecord& first = g_userDataRecords[0].records.front();
        centreRa = static_cast<float>(first.ra / 100.0);
        centreDec = first.dec / 10;
        float ra = 0.0f;
        int32_t dec = 0;
        (void)FindUserDataObjectByName(first.designation, 0, &ra, &dec);
    }
    for (float field : {3600.0f, 72000.0f}) {
        if (!LayOutFuzzChart(centreRa, centreDec, field))
            continue;
        ScanUserDataDefinitions();
        (void)ImportUserDataFiles();
        QImage image(401, 301, QImage::Format_RGB32);
        DeviceContext screen(&image);
        DrawRecording recording;
        DeviceContext printer(&recording, 1);
        g_plottedUserDataCount = 0;
        for (int32_t i = 0; i < g_userDataDefinitionCount; ++i)
            DrawUserDataObjects(&screen, 0, i);
        // The data box of the objects drawn, picked where they stand: each
        // line read again from the data file at its offset.
        const int32_t plotted = std::min(g_plottedUserDataCount, kBoxesPicked);
        for (int32_t k = 0; k < plotted; ++k)
            (void)PickNearestUserDataObject(g_plottedUserData[k].x + ChartState.plotLeft,
                                            g_plottedUserData[k].y + ChartState.plotTop);
        for (int32_t i = 0; i < g_userDataDefinitionCount; ++i)
            DrawUserDataObjects(&printer, 1, i);
    }
    if (!g_userDataDefinitions.empty()) {
        CUserDataDefinitionDlg dialog;
        dialog.OnInitDialog();
        dialog.FillFromDefinition(g_userDataDefinitions.front());
    }
    WriteUserDataDefinitions();
    RemoveFuzzFiles({"fzuser.udd", kDataName});
    return 0;
}
