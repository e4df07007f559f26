// Deep-sky groups: clearing and restoring, and the group utilities dialog.
#include "deepsky/dso_groups.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

#include "chart/render_pass.h"
#include "deepsky/db_util_lists.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_modify_commands.h"
#include "deepsky/dso_modify_files.h"
#include "deepsky/dso_tables.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/zone_index.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"

namespace {

constexpr int32_t kGroupByte = 15;
constexpr int32_t kGroupListMode = 14;
constexpr const char* kGroupNames[6] = {"Herschel 400", "Herschel 400  II", "Herschel 2500",
                                         "User Group 1", "User Group 2", "User Group 3"};
constexpr const char* kListFiles[3] = {"her400.lis", "her400II.lis", "her2500.lis"};

DsoGroupResult Failed(DsoGroupStatus status, std::string file)
{
    DsoGroupResult r;
    r.status = status;
    r.file = std::move(file);
    return r;
}

bool ValidMask(uint32_t mask) { return mask != 0 && mask <= 32 && (mask & (mask - 1)) == 0; }

uint8_t GroupBit(uint32_t mask) { return static_cast<uint8_t>(mask << 2); }

// Runs change over byte 15 of every whole record of a file.
DsoEditStatus RewriteGroupBytes(const std::string& path, size_t header, size_t recordSize,
                                const std::function<void(size_t record, uint8_t& groupByte)>& change)
{
    return RewriteDsoFile(path, [&](std::vector<uint8_t>& bytes) {
        if (bytes.size() < header)
            return false;
        const size_t records = (bytes.size() - header) / recordSize;
        for (size_t n = 0; n < records; ++n)
            change(n, bytes[header + n * recordSize + kGroupByte]);
        return true;
    });
}

DsoGroupStatus StatusOf(DsoEditStatus s)
{
    switch (s) {
    case kDsoEditOk: return kGroupOk;
    case kDsoEditCannotOpen: return kGroupCannotOpen;
    case kDsoEditShort: return kGroupShort;
    default: return kGroupWriteFailed;
    }
}

// The progress window of a group change, the bar alone (a group change runs
// to its end): one step per file rewritten.
class GroupProgress {
public:
    explicit GroupProgress(int32_t files) : files_(files > 0 ? files : 1)
    {
        if (g_dsoHooks.barProgressOpen != nullptr)
            g_dsoHooks.barProgressOpen();
    }
    ~GroupProgress()
    {
        if (g_dsoHooks.barProgressClose != nullptr)
            g_dsoHooks.barProgressClose();
    }
    GroupProgress(const GroupProgress&) = delete;
    GroupProgress& operator=(const GroupProgress&) = delete;
    void FileDone()
    {
        ++done_;
        if (g_dsoHooks.barProgressSet != nullptr)
            g_dsoHooks.barProgressSet(static_cast<float>(done_) / static_cast<float>(files_));
    }

private:
    int32_t files_;
    int32_t done_ = 0;
};

// The auxiliary file when one is set and present ("" when none).
std::string PresentAuxFile()
{
    const std::string aux = AuxDsoFilePath();
    return !aux.empty() && access(aux.c_str(), F_OK) == 0 ? aux : std::string();
}

// The files a group change rewrites: dsodata.bin and those of macdata.bin
// and the auxiliary file that are present.
int32_t GroupFileCount() { return 1 + (MacDataFilePath().empty() ? 0 : 1) + (PresentAuxFile().empty() ? 0 : 1); }

// Clears the group in macdata.bin and the auxiliary file (those present),
// noting each file rewritten in result.
void ClearSecondaryFiles(uint8_t clear, GroupProgress& progress, DsoGroupResult* result)
{
    const std::string mac = MacDataFilePath();
    if (!mac.empty()) {
        const DsoEditStatus s = RewriteGroupBytes(mac, kZoneIndexBytes, kMacFileRecordSize,
                                                  [clear](size_t, uint8_t& g) { g &= clear; });
        if (s != kDsoEditOk) {
            result->status = StatusOf(s);
            result->file = "macdata.bin";
            return;
        }
        result->changed.push_back("macdata.bin");
        progress.FileDone();
        for (int32_t i = 0; g_macTable != nullptr && i < g_macCount; ++i)
            g_macTable[i].flags &= clear;
    }
    const std::string aux = PresentAuxFile();
    if (!aux.empty()) {
        const DsoEditStatus s = RewriteGroupBytes(aux, 0, kAuxFileRecordSize, [clear](size_t, uint8_t& g) { g &= clear; });
        if (s != kDsoEditOk) {
            result->status = StatusOf(s);
            result->file = aux;
            return;
        }
        result->changed.push_back(aux);
        progress.FileDone();
        for (int32_t i = 0; g_auxDsoTable != nullptr && i < g_auxDsoCount; ++i)
            g_auxDsoTable[i].base.flags &= clear;
    }
}

// The lookup key of a list line: its characters other than blanks, upper
// case, cut at 21 and padded with 0xFF.
void ListLineKey(const std::string& line, char key[21])
{
    std::memset(key, static_cast<char>(0xFF), 21);
    int32_t n = 0;
    for (const char c : line) {
        if (c == ' ' || c == '\t')
            continue;
        if (n == 21)
            break;
        key[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

} // namespace

DsoGroupResult ClearDsoGroupBit(uint32_t mask)
{
    if (!ValidMask(mask))
        return Failed(kGroupBadMask, {});
    const uint8_t clear = static_cast<uint8_t>(~GroupBit(mask));
    const std::string primary = DsoDataFilePath();
    if (primary.empty())
        return Failed(kGroupCannotOpen, "dsodata.bin");
    GroupProgress progress(GroupFileCount());
    const DsoEditStatus s = RewriteGroupBytes(primary, kZoneIndexBytes, kDsoFileRecordSize,
                                              [clear](size_t, uint8_t& g) { g &= clear; });
    if (s != kDsoEditOk)
        return Failed(StatusOf(s), "dsodata.bin");
    DsoGroupResult result;
    result.changed.push_back("dsodata.bin");
    progress.FileDone();
    for (int32_t i = 0; g_dsoTable != nullptr && i < g_dsoCount; ++i)
        g_dsoTable[i].flags &= clear;
    ClearSecondaryFiles(clear, progress, &result);
    return result;
}

DsoGroupResult RestoreHerschelGroup(uint32_t mask)
{
    if (mask != 1 && mask != 2 && mask != 4)
        return Failed(kGroupBadMask, {});
    const char* listName = kListFiles[mask == 1 ? 0 : mask == 2 ? 1 : 2];
    if (g_dsoTableLoaded == 0 || g_dsoTable == nullptr)
        return Failed(kGroupNoTable, "dsodata.bin");
    const std::string listPath = FindFileNoCase(".", listName);
    std::FILE* list = OpenFileForReading(listPath);
    if (list == nullptr)
        return Failed(kGroupNoListFile, listName);
    // The members first: nothing changes before the list was read.
    std::set<size_t> members;
    LineReader reader(list);
    std::string line;
    while (reader.ReadLine(&line)) {
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        char key[21];
        ListLineKey(line, key);
        int32_t record = -1;
        int32_t source = kSourcePrimary;
        if (FindDsoByDesignation(key, &record, &source) != 0 && source == kSourcePrimary && record >= 0)
            members.insert(static_cast<size_t>(record));
    }
    const bool readError = reader.error();
    std::fclose(list);
    if (readError)
        return Failed(kGroupNoListFile, listName);
    const uint8_t bit = GroupBit(mask);
    const uint8_t clear = static_cast<uint8_t>(~bit);
    const std::string primary = DsoDataFilePath();
    if (primary.empty())
        return Failed(kGroupCannotOpen, "dsodata.bin");
    GroupProgress progress(GroupFileCount());
    const DsoEditStatus s = RewriteGroupBytes(primary, kZoneIndexBytes, kDsoFileRecordSize,
                                              [&](size_t n, uint8_t& g) {
                                                  g &= clear;
                                                  if (members.count(n) != 0)
                                                      g |= bit;
                                              });
    if (s != kDsoEditOk)
        return Failed(StatusOf(s), "dsodata.bin");
    DsoGroupResult result;
    result.changed.push_back("dsodata.bin");
    progress.FileDone();
    for (int32_t i = 0; i < g_dsoCount; ++i) {
        g_dsoTable[i].flags &= clear;
        if (members.count(static_cast<size_t>(i)) != 0)
            g_dsoTable[i].flags |= bit;
    }
    ClearSecondaryFiles(clear, progress, &result);
    return result;
}

std::string DsoGroupFailureText(const DsoGroupResult& r)
{
    switch (r.status) {
    case kGroupOk: return {};
    case kGroupNoListFile: return "Error opening file " + PathToCp1252Text(r.file) + ".";
    case kGroupNoTable:
    case kGroupBadMask: {
        char text[64];
        std::snprintf(text, sizeof text, "Error %d.  Could not perform task.", r.status == kGroupBadMask ? 1 : 2);
        return text;
    }
    default: {
        char text[160];
        std::snprintf(text, sizeof text, "An error occurred (code %d) in %s.\n", static_cast<int>(r.status),
                      r.file.c_str());
        if (r.changed.empty())
            return std::string(text) + "The file was not changed.";
        // The files before the failing one were rewritten already.
        std::string changed;
        for (size_t i = 0; i < r.changed.size(); ++i)
            changed += (i == 0 ? "" : i + 1 == r.changed.size() ? " and " : ", ") + r.changed[i];
        return std::string(text) + "That file was not changed, but " + changed +
               (r.changed.size() == 1 ? " was." : " were.");
    }
    }
}

CDsoGroupUtilitiesDlg::CDsoGroupUtilitiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DSO Group Utilities"));
    // Modal to the window that opened it only: the Object List that "List
    // Objects" opens has a window of its own and must take input at once.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("List the objects in the\nGroup(s) selected below"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Delete  Group"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Restore Group to\nits default contents"), this), 0, 2);
    for (int32_t g = 0; g < 6; ++g) {
        auto* box = Named(new QCheckBox(QString::fromLatin1(kGroupNames[g]), this), 3700 + g);
        listBoxes.push_back(box);
        grid->addWidget(box, g + 1, 0);
        auto* del = Named(new QPushButton(QString::fromLatin1(g == 1 ? "Herschel 400 II" : kGroupNames[g]), this), 1329 + g);
        const uint32_t mask = 1u << g;
        connect(del, &QPushButton::clicked, this, [this, mask] { OnDelete(mask); });
        grid->addWidget(del, g + 1, 1);
        if (g < 3) {
            auto* restore = Named(new QPushButton(QString::fromLatin1(g == 1 ? "Herschel 400 II" : kGroupNames[g]), this), 1326 + g);
            connect(restore, &QPushButton::clicked, this, [this, mask] { OnRestore(mask); });
            grid->addWidget(restore, g + 1, 2);
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("Any changes you\nmay have made to\na Group will be lost."), this), 4, 2, 3, 1);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    auto* list = Named(new QPushButton(QStringLiteral("List Objects"), this), 1335);
    connect(list, &QPushButton::clicked, this, [this] { OnListObjects(); });
    row->addWidget(list);
    row->addStretch();
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), kDialogOk);
    connect(close, &QPushButton::clicked, this, [this] { done(kDialogOk); });
    row->addWidget(close);
    layout->addLayout(row);
}

namespace {

constexpr uint32_t kDonePopupMs = 800;

void AfterGroupChange(const DsoGroupResult& r)
{
    if (r.status != kGroupOk)
        (void)ShowMessage(DsoGroupFailureText(r), kButtonsOk, kIconWarning);
    UpdateDsoDrawnFlags(kTableAll, -1);
    RedrawChart();
    if (g_dsoHooks.showTimedPopup != nullptr)
        g_dsoHooks.showTimedPopup("Done", kDonePopupMs);
}

} // namespace

void CDsoGroupUtilitiesDlg::OnDelete(uint32_t mask) { AfterGroupChange(ClearDsoGroupBit(mask)); }

void CDsoGroupUtilitiesDlg::OnRestore(uint32_t mask)
{
    AfterGroupChange(RestoreHerschelGroup(mask));
}

void CDsoGroupUtilitiesDlg::OnListObjects()
{
    uint32_t mask = 0;
    for (int32_t g = 0; g < 6; ++g)
        if (listBoxes[g]->isChecked())
            mask |= 1u << g;
    if (mask == 0) {
        (void)ShowMessage("No Groups have been selected.", kButtonsOk);
        return;
    }
    g_dsoGroupListMask = mask;
    OpenObjectList(kGroupListMode);
}

void RunDsoGroupUtilities(QWidget* parent)
{
    CDsoGroupUtilitiesDlg dlg(parent);
    (void)RunModalDialog(dlg);
}
