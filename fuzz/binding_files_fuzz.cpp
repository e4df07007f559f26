// The user's binding files and the place list: a hot-key file, a context-menu
// file and a command-window file through their decoders and then as the
// program loads and applies them at start-up (the hot keys installed, the
// chart's context menu filled, the command window shown), and locations.dat
// through its record parser, the file reader and the Set Location dialog
// (every region and place of the file chosen, then OK).
//
// File 0. Selector bits 0-1: 0 hot keys, 1 context menu, 2 command window,
// 3 locations.dat.
#include <QComboBox>
#include <QMenu>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "settings/defaults.h"
#include "settings/location_file.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "shell/hot_keys.h"
#include "shell/settings/location_dialog.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

constexpr int kMaxPlacesChosen = 64;   // enough to reach every path of the choice

void ChooseEveryPlace(const std::vector<LocationRecord>& records)
{
    CSetLocationDlg dialog;
    dialog.OnInitDialog();
    std::set<int16_t> regions;
    for (const LocationRecord& r : records)
        if (r.region >= 0 && r.region < kRegionCount)
            regions.insert(r.region);
    int chosen = 0;
    for (int16_t region : regions) {
        dialog.regionList()->setCurrentIndex(region);
        dialog.OnSelchangeRegion();
        for (int i = 0; i < dialog.placeList()->count() && chosen < kMaxPlacesChosen; ++i, ++chosen) {
            dialog.placeList()->setCurrentIndex(i);
            dialog.OnSelchangeLocation();
        }
    }
    (void)dialog.OnOK();
}

} // namespace

int FuzzBindingFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    const std::vector<uint8_t>& bytes = in.files[0];
    ResetGlobalsForTest();
    ConnectShellHooks();
    switch (in.selector & 3) {
    case 0:
        (void)DecodeHotKeyBytes(bytes.data(), bytes.size());
        PutFuzzFile(kDefaultHotKeyFile, bytes, true);
        LoadHotKeys();
        break;
    case 1: {
        (void)DecodeContextMenuBytes(bytes.data(), bytes.size());
        PutFuzzFile(kDefaultContextFile, bytes, true);
        SetBindingDefaults();
        QMenu menu;
        (void)FillChartContextMenu(menu);
        break;
    }
    case 2:
        (void)DecodeCommandWindowBytes(bytes.data(), bytes.size());
        PutFuzzFile(kDefaultCommandWindowFile, bytes, true);
        SetBindingDefaults();
        (void)ShowCommandWindow();
        OnShowCommandWindow();   // closes it again
        break;
    default: {
        std::vector<LocationRecord> records;
        (void)ParseLocationRecords(bytes, &records);
        PutFuzzFile("locations.dat", bytes, true);
        records.clear();
        (void)ReadLocationFile("locations.dat", &records);
        std::vector<uint8_t> again;
        for (const LocationRecord& r : records)
            (void)EncodeLocationRecord(r, &again);
        ChooseEveryPlace(records);
        break;
    }
    }
    g_shellHooks = ShellHooksRecord{};
    return 0;
}
