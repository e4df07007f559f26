// Label catalogue priority: for five object classes an ordered list of
// catalogues decides which of an object's designations becomes its primary
// designation, and so its chart label. The lists are kept in
// "DSOLabelOrder.bin"; the rebuild rewrites dsodata.bin and dsodesigs.bin so
// that every object's primary is its highest-ranked designation.
//
// DSOLabelOrder.bin, 520 bytes, little-endian:
//   offset  size  type        field
//   0       4     int32       version, 500000
//   4       128   int32[32]   galaxy order
//   132     84    int32[21]   globular cluster order
//   216     104   int32[26]   open cluster order
//   320     144   int32[36]   planetary nebula order
//   464     56    int32[14]   bright nebula order
// An order list holds indexes into its class's catalogue table, entry 0 the
// highest priority; a list that is not a permutation of 0..N-1 is replaced by
// the table order.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "deepsky/designation_codec.h"

class QListWidget;
class QRadioButton;

// Classes in file order.
enum LabelPriorityClass : int32_t {
    kLabelClassGalaxy = 0,
    kLabelClassGlobular = 1,
    kLabelClassOpenCluster = 2,
    kLabelClassPlanetary = 3,
    kLabelClassBrightNebula = 4,
    kLabelClassCount = 5,
};

inline constexpr int32_t kLabelOrderVersion = 500000;
inline constexpr int32_t kLabelOrderFileBytes = 520;
inline constexpr int32_t kLabelOrderMaxEntries = 36;
inline constexpr char kLabelOrderFileName[] = "DSOLabelOrder.bin";
// Primary designations of catalogue 156 and above are never replaced.
inline constexpr int32_t kFirstUnrankedCatalogue = 156;

struct LabelCatalogueEntry {
    int32_t catalogue;   // catalogue number (byte 0 of a PackedDesignation)
    char name[18];       // shown in the priority dialog
};

// Entries of each class's catalogue table (32, 21, 26, 36, 14).
int32_t LabelClassSize(int32_t labelClass);
const LabelCatalogueEntry* LabelCatalogueTable(int32_t labelClass);
// "Galaxy", "Globular Cluster", "Open Cluster", "Planetary Nebula", "Bright Nebula".
const char* LabelClassTypeName(int32_t labelClass);
// The class of an object type, or -1 when the type has none.
int32_t LabelClassOfType(int32_t type);

// The order lists (g_galaxyLabelOrder, ... by class).
extern int32_t g_galaxyLabelOrder[32];
extern int32_t g_globularLabelOrder[21];
extern int32_t g_openClusterLabelOrder[26];
extern int32_t g_planetaryLabelOrder[36];
extern int32_t g_brightNebulaLabelOrder[14];
int32_t* LabelOrder(int32_t labelClass);
// Puts every order list into table order.
void SetDefaultLabelOrders();

enum LabelOrderFileStatus : int32_t {
    kLabelOrderOk = 0,
    kLabelOrderCannotOpen = 1,
    kLabelOrderShort = 2,        // reader: a list cut short
    kLabelOrderWriteFailed = 3,  // writer: not written or not replaced
    kLabelOrderBadVersion = 4,
};

// Reads DSOLabelOrder.bin into the order lists; lists not read whole, or not
// permutations, keep or get the table order.
[[nodiscard]] LabelOrderFileStatus ReadDsoLabelOrder();
// Writes the five lists atomically.
[[nodiscard]] LabelOrderFileStatus WriteDsoLabelOrder();
// The file's bytes for the current lists, and the reading of such bytes
// (shared by the reader and the tests).
std::vector<uint8_t> EncodeDsoLabelOrder();
[[nodiscard]] LabelOrderFileStatus DecodeDsoLabelOrder(const std::vector<uint8_t>& bytes);

// Catalogue numbers of each class in priority order.
struct LabelPriorityLists {
    std::vector<int32_t> byClass[kLabelClassCount];
};
LabelPriorityLists CurrentLabelPriorityLists();
LabelPriorityLists DefaultLabelPriorityLists();

// The entry of designations (count entries of 7 bytes) to swap with the
// primary of a 59-byte dsodata.bin record, or -1 for none: the first priority
// entry that the primary or an alternate matches decides. Records without
// alternates, with a primary of catalogue 156 or above, of a type without a
// class, or whose alternates reach past the table are left alone.
int64_t FindDesignationToPromote(const uint8_t* record, const uint8_t* designations, uint32_t count,
                                 const LabelPriorityLists& lists);

// A primary designation that changed: from, to.
using DesignationSwap = std::pair<PackedDesignation, PackedDesignation>;

// Applies the priority to recordCount records of 59 bytes in place, swapping
// each promoted alternate with its record's primary. Returns the number of
// records changed; swaps (when given) receives each change.
int32_t ApplyLabelPriority(uint8_t* records, int64_t recordCount, uint8_t* designations, uint32_t count,
                           const LabelPriorityLists& lists, std::vector<DesignationSwap>* swaps);

enum RebuildStatus : int32_t {
    kRebuildOk = 0,
    kRebuildCannotOpen = 1,   // a file could not be opened or created, or no memory
    kRebuildShortRead = 2,
    kRebuildWriteFailed = 3,  // a temporary file could not be written, or a rename failed
};

// Rewrites dsodata.bin and dsodesigs.bin in the program folder with the
// current priority lists. The new files are written beside the old ones and
// renamed over them one at a time; the old pair is kept until both renames
// succeeded, and the first is put back when the second fails, so the folder
// always holds a matching pair. On success the primary table is reloaded
// with its catalogue, drawn, label and list flags, moved labels follow their
// objects' new designations, the chart is redrawn and DSOLabelOrder.bin is
// written (a failure of that write is reported). Every failure leaves all
// three files as they were and reports "An error occurred.\nLabels will not
// be modified.".
[[nodiscard]] RebuildStatus RebuildDsoLabelDesignations();

// "Set Catalog Priority for Labeling DSOs".
class CSetCatalogPriorityForLabelingDsosDlg : public QDialog {
public:
    explicit CSetCatalogPriorityForLabelingDsosDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();       // "Modify DSO File"
    int32_t OnCancel();   // asks; kDialogCancel when answered Yes, else 0
    void OnSelectClass(int32_t labelClass);
    void OnMoveUp();
    void OnMoveDown();
    void OnMoveToTop();
    void OnMoveToBottom();
    void OnResetToDefault();
    void OnHelp();
    void reject() override;   // Esc and the close box ask like Cancel

    QListWidget* list() const { return list_; }
    const std::vector<int32_t>& workingOrder() const { return working_; }

private:
    void FillList(int32_t highlighted);
    void Move(int32_t from, int32_t to, bool swap);
    int32_t class_ = kLabelClassGalaxy;
    std::vector<int32_t> working_;
    QListWidget* list_ = nullptr;
    QRadioButton* classButtons_[kLabelClassCount] = {};
};

// "Setting Catalog Priority for Labeling DSOs": the help text and Close.
class CSettingCatalogPriorityForLabelingDsosDlg : public QDialog {
public:
    explicit CSettingCatalogPriorityForLabelingDsosDlg(QWidget* parent = nullptr);
};
