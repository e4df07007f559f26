// The deep-sky label files: DSOLabelOrder.bin read by the priority dialog and
// then the rebuild of dsodata.bin and dsodesigs.bin with those lists (the
// records reloaded and the chart redrawn); the priority applied to raw
// records without a zone index; catalogs.txt through the catalogue filter
// dialog in both its modes.
//
// Files: 0 DSOLabelOrder.bin or catalogs.txt, 1 dsodata.bin (or the raw
// records), 2 dsodesigs.bin.
// Selector (mod 3): 0 the rebuild, 1 the raw records, 2 catalogs.txt.
// Bit 2: the filter dialog's list mode.
#include <vector>

#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_label_priority.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "fuzz_support.h"

int FuzzDsoLabels(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 3);
    RemoveFuzzFiles({kLabelOrderFileName, kDsoDataFileName, kDsoDesignationsFileName, "catalogs.txt"});
    if (!LayOutFuzzChart(0.0f, 0, 36000.0f))
        return 0;
    switch (in.selector % 3) {
    case 0: {
        PutFuzzFile(kLabelOrderFileName, in.files[0]);
        PutFuzzFile(kDsoDataFileName, in.files[1]);
        PutFuzzFile(kDsoDesignationsFileName, in.files[2]);
        (void)LoadDsoDataTable(0);
        CSetCatalogPriorityForLabelingDsosDlg dialog;
        dialog.OnInitDialog();
        (void)RebuildDsoLabelDesignations();
        break;
    }
    case 1: {
        SetDefaultLabelOrders();
        (void)DecodeDsoLabelOrder(in.files[0]);
        std::vector<uint8_t> records = in.files[1];
        std::vector<uint8_t> designations = in.files[2];
        const uint32_t count = static_cast<uint32_t>(designations.size() / kPackedDesignationSize);
        std::vector<DesignationSwap> swaps;
        (void)ApplyLabelPriority(records.data(), static_cast<int64_t>(records.size() / kDsoFileRecordSize),
                                 designations.data(), count, CurrentLabelPriorityLists(), &swaps);
        break;
    }
    default: {
        PutFuzzFile("catalogs.txt", in.files[0]);
        CCatalogFilterDlg dialog((in.selector & 4) != 0 ? CCatalogFilterDlg::kListMode
                                                        : CCatalogFilterDlg::kGeneralMode);
        dialog.OnInitDialog();
        dialog.OnAll(false);
        dialog.OnAll(true);
        (void)dialog.OnOK();
        break;
    }
    }
    FreeDsoTables();
    return 0;
}
