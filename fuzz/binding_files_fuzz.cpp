// The user's binding files and the place list: a hot-key file, a context-menu
// file and a command-window file through their decoders, and locations.dat
// through its record parser and the file reader.
//
// File 0. Selector bits 0-1: 0 hot keys, 1 context menu, 2 command window,
// 3 locations.dat.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "settings/location_file.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "shell/hot_keys.h"

int FuzzBindingFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    const std::vector<uint8_t>& bytes = in.files[0];
    switch (in.selector & 3) {
    case 0:
        (void)DecodeHotKeyBytes(bytes.data(), bytes.size());
        break;
    case 1:
        (void)DecodeContextMenuBytes(bytes.data(), bytes.size());
        break;
    case 2:
        (void)DecodeCommandWindowBytes(bytes.data(), bytes.size());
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
        break;
    }
    }
    return 0;
}
