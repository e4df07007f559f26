#include "solarsys/subset_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/defaults.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/asteroid_subset.h"
#include "solarsys/comet_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

enum : int32_t {
    kFirst = 3500,
    kEntire = 3501,
    kCount = 3502,
    kFileName = 3503,
    kSelectFile = 3504,
    kCreateSubset = 3505,
};

constexpr int32_t kAsteroidFileKind = 11;
constexpr int32_t kMaxSubsetCount = 999999;
constexpr size_t kLongestShownPath = 30;
constexpr int32_t kListSlotsCleared = 11;   // slots 0-10 of the remembered list selections
constexpr double kCurrentTime = -1.0;

void ShowCaption(QWidget* d, const std::string& path)
{
    if (auto* label = qobject_cast<QLabel*>(DialogControl(d, kFileName)))
        label->setText(PathToUnicode(ElementFileCaption(path)));   // a path: the file system's bytes
}

void SelectElementFile(const std::string& path)
{
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", path.c_str());
    (void)IdentifySelectedAsteroidFile(g_asteroidElementPath);
}

}  // namespace

std::string ElementFileCaption(const std::string& path)
{
    if (path.empty())
        return "No File Selected";
    if (path.size() <= kLongestShownPath)
        return path;
    return std::filesystem::path(path).filename().string();
}

CAsteroidElementsSelectionDlg::CAsteroidElementsSelectionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Asteroid Elements Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* first = Named(new QRadioButton(QStringLiteral("First"), this), kFirst);
    auto* count = Named(new QLineEdit(this), kCount);
    count->setMaximumWidth(80);
    auto* entire = Named(new QRadioButton(QStringLiteral("Entire Element File"), this), kEntire);
    auto* group = new QButtonGroup(this);
    group->addButton(first);
    group->addButton(entire);
    row->addWidget(first);
    row->addWidget(count);
    row->addWidget(entire);
    layout->addLayout(row);
    layout->addWidget(Named(new QLabel(this), kFileName));
    auto* buttons = new QHBoxLayout();
    QPushButton* select = AddNonDefaultButton(this, buttons, "Select Element File", kSelectFile);
    QPushButton* subset = AddNonDefaultButton(this, buttons, "Create Filtered Subset", kCreateSubset);
    layout->addLayout(buttons);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
    QObject::connect(first, &QRadioButton::clicked, this, [this] { OnMode(); });
    QObject::connect(entire, &QRadioButton::clicked, this, [this] { OnMode(); });
    QObject::connect(select, &QPushButton::clicked, this, [this] { (void)OnSelectElementFile(); });
    QObject::connect(subset, &QPushButton::clicked, this, [this] { OnCreateFilteredSubset(); });
}

void CAsteroidElementsSelectionDlg::OnInitDialog()
{
    path = g_asteroidElementPath;
    subsetCount = ViewParams.asteroidFileSubsetCount;
    subsetMode = ViewParams.asteroidFileSubsetMode;
    qobject_cast<QLineEdit*>(DialogControl(this, kCount))->setText(QString::number(subsetCount));
    SetControlChecked(this, subsetMode == 0 ? kFirst : kEntire, true);
    ShowCaption(this, path);
    OnMode();
}

void CAsteroidElementsSelectionDlg::OnMode()
{
    DialogControl(this, kCount)->setEnabled(IsControlChecked(this, kFirst));
}

bool CAsteroidElementsSelectionDlg::OnSelectElementFile()
{
    char chosen[kStoredPathLength + 1] = {};
    std::snprintf(chosen, sizeof chosen, "%s", path.c_str());
    if (ShowFileDialog(this, chosen, "Asteroid Files", kAsteroidFileKind, g_openFileFlags) == 0)
        return false;
    return ChooseElementFile(chosen);
}

bool CAsteroidElementsSelectionDlg::ChooseElementFile(const std::string& chosen)
{
    int32_t layout = 0;
    int32_t count = 0;
    uint32_t length = 0;
    char end[4] = {};
    const AsteroidFileStatus status = IdentifyAsteroidElementFile(chosen.c_str(), &layout, &count, &length, end);
    if (status != kAsteroidFileOk) {
        ShowMessageOk(AsteroidFileMessage(status, chosen.c_str()));
        return false;
    }
    path = chosen;
    ShowCaption(this, path);
    return true;
}

int32_t CAsteroidElementsSelectionDlg::OnOK()
{
    const QString text = qobject_cast<QLineEdit*>(DialogControl(this, kCount))->text().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        ShowMessageOk("Invalid value.");
        FocusDlgItemSelectAll(this, kCount);
        return 0;
    }
    if (value < 0 || value > kMaxSubsetCount) {
        char message[96];
        std::snprintf(message, sizeof message, "Value is out of range.\nValid range is %d to %d.", 0, kMaxSubsetCount);
        ShowMessageOk(message);
        FocusDlgItemSelectAll(this, kCount);
        return 0;
    }
    subsetCount = value;
    subsetMode = IsControlChecked(this, kEntire) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CAsteroidElementsSelectionDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

CRecomputeAsteroidPositionsDlg::CRecomputeAsteroidPositionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Recompute Asteroid Positions?"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Compute the asteroid positions for the new selection now?"), this));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever, "Yes", "No");
}

int32_t CRecomputeAsteroidPositionsDlg::OnOK()
{
    done(kDialogOk);
    return kDialogOk;
}

int32_t CRecomputeAsteroidPositionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

bool RunSelectOrFilterAsteroidFile(QWidget* parent)
{
    std::string oldPath = g_asteroidElementPath;
    int32_t oldCount = ViewParams.asteroidFileSubsetCount;
    int32_t oldMode = ViewParams.asteroidFileSubsetMode;
    CAsteroidElementsSelectionDlg selection(parent);
    selection.OnInitDialog();
    const int32_t answer = RunModalDialog(selection);
    if (selection.subsetSelected) {
        // The subset is selected and computed already: it is what a later No goes back to.
        oldPath = g_asteroidElementPath;
        oldCount = ViewParams.asteroidFileSubsetCount;
        oldMode = ViewParams.asteroidFileSubsetMode;
    }
    if (answer != kDialogOk)
        return selection.subsetSelected;
    // Whole paths are compared: a new file whose path begins with the old one is a change.
    if (selection.path == oldPath && selection.subsetCount == oldCount && selection.subsetMode == oldMode)
        return false;
    for (int32_t slot = 0; slot < kListSlotsCleared && slot < kListSlots; ++slot)
        g_listSelection[slot] = 0;
    SelectElementFile(selection.path);
    ViewParams.asteroidFileSubsetCount = selection.subsetCount;
    ViewParams.asteroidFileSubsetMode = selection.subsetMode;
    CRecomputeAsteroidPositionsDlg recompute(parent);
    if (RunModalDialog(recompute) != kDialogOk) {
        SelectElementFile(oldPath);
        ViewParams.asteroidFileSubsetCount = oldCount;
        ViewParams.asteroidFileSubsetMode = oldMode;
        return false;
    }
    (void)ComputeAsteroidPositionsFile(-1, kCurrentTime);
    RedrawChart();
    return true;
}

void ConnectSubsetDialogs(CommandRegistry& r, QWidget* parent)
{
    r.Connect(kCmdSelectOrFilterAsteroidFile, [parent] { (void)RunSelectOrFilterAsteroidFile(parent); });
}

// --- Create Asteroid File Subset ---

namespace {

enum : int32_t {
    kInputName = 3600,
    kBrowseInput = 3601,
    kOutputName = 3602,
    kBrowseOutput = 3603,
    kIgnoreCodes = 3613,
    kFirstCodeBox = 3620,
    kCreateFile = 1000,
};

// The ranges: minimum and maximum fields, Ignore box, the remembered texts and
// flag, and the unreadable message.
struct RangeControls {
    int32_t minimum, maximum, ignore;
    char* minText;
    char* maxText;
    int32_t* ignored;
    const char* label;
    const char* invalid;
};

std::vector<RangeControls> Ranges()
{
    return {{3604, 3605, 3606, ViewParams.asteroidSubsetAxisMinText, ViewParams.asteroidSubsetAxisMaxText,
             &ViewParams.asteroidSubsetIgnoreAxis, "Semimajor Axis (a)", "Invalid value for Semimajor Axis."},
            {3607, 3608, 3609, ViewParams.asteroidSubsetEccMinText, ViewParams.asteroidSubsetEccMaxText,
             &ViewParams.asteroidSubsetIgnoreEcc, "Eccentricity (e)", "Invalid value for Eccentricity."},
            {3610, 3611, 3612, ViewParams.asteroidSubsetInclMinText, ViewParams.asteroidSubsetInclMaxText,
             &ViewParams.asteroidSubsetIgnoreIncl, "Inclination (i)", "Invalid value for Inclination."}};
}

// The 23 code boxes in their order, with the byte and bit each sets.
struct CodeBox {
    const char* text;
    uint8_t* bits;
    int bit;
};

std::vector<CodeBox> CodeBoxes()
{
    std::vector<CodeBox> boxes;
    const char* crossers[5] = {"ECAs", "Perih < 1.0167 AU", "Amors", "Mars", "Outer Planet"};
    for (int k = 0; k < 5; ++k)
        boxes.push_back({crossers[k], &ViewParams.cometFilterFlags, k});
    const char* critical[7] = {"1", "2", "3", "4", "5", "6", "7"};
    for (int k = 0; k < 7; ++k)
        boxes.push_back({critical[k], &ViewParams.cometFlagsA, k});
    const char* program[6] = {"5", "6", "7", "8", "9", "10"};
    for (int k = 0; k < 6; ++k)
        boxes.push_back({program[k], &ViewParams.cometFlagsC, k});
    const char* survey[5] = {"PLS", "T-2", "T-3", "UCAS", "T-1"};
    for (int k = 0; k < 5; ++k)
        boxes.push_back({survey[k], &ViewParams.cometFlagsB, k});
    return boxes;
}

constexpr size_t kLongestShownInput = 35;

QString FieldText(QWidget* d, int32_t id)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    return e != nullptr ? e->text().trimmed() : QString();
}

std::string UpperExtension(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

CCreateAsteroidFileSubsetDlg::CCreateAsteroidFileSubsetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create Asteroid File Subset"));
    auto* layout = new QVBoxLayout(this);
    auto* files = new QGridLayout();
    files->addWidget(new QLabel(QStringLiteral("Input file"), this), 0, 0);
    files->addWidget(Named(new QLabel(this), kInputName), 0, 1);
    auto* browseIn = Named(new QPushButton(QStringLiteral("Browse"), this), kBrowseInput);
    files->addWidget(browseIn, 0, 2);
    files->addWidget(new QLabel(QStringLiteral("Output file"), this), 1, 0);
    files->addWidget(Named(new QLineEdit(this), kOutputName), 1, 1);
    auto* browseOut = Named(new QPushButton(QStringLiteral("Browse"), this), kBrowseOutput);
    files->addWidget(browseOut, 1, 2);
    layout->addLayout(files);
    auto* ranges = new QGridLayout();
    int row = 0;
    for (const RangeControls& r : Ranges()) {
        ranges->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0);
        ranges->addWidget(Named(new QLineEdit(this), r.minimum), row, 1);
        ranges->addWidget(Named(new QLineEdit(this), r.maximum), row, 2);
        auto* ignore = Named(new QCheckBox(QStringLiteral("Ignore"), this), r.ignore);
        ranges->addWidget(ignore, row, 3);
        QObject::connect(ignore, &QCheckBox::clicked, this, [this] { OnIgnore(); });
        ++row;
    }
    layout->addLayout(ranges);
    auto* codes = new QGridLayout();
    auto* ignoreCodes = Named(new QCheckBox(QStringLiteral("Ignore"), this), kIgnoreCodes);
    codes->addWidget(ignoreCodes, 0, 0);
    QObject::connect(ignoreCodes, &QCheckBox::clicked, this, [this] { OnIgnore(); });
    const std::vector<CodeBox> boxes = CodeBoxes();
    for (size_t k = 0; k < boxes.size(); ++k)
        codes->addWidget(Named(new QCheckBox(QString::fromLatin1(boxes[k].text), this),
                               kFirstCodeBox + static_cast<int32_t>(k)),
                         1 + static_cast<int>(k) / 6, static_cast<int>(k) % 6);
    layout->addLayout(codes);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    QPushButton* create = AddButton(buttons, this, "Create File", kCreateFile);
    QPushButton* cancel = AddButton(buttons, this, "Cancel", kDialogCancel);
    create->setDefault(true);
    layout->addLayout(buttons);
    QObject::connect(create, &QPushButton::clicked, this, [this] { (void)OnCreateFile(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
    QObject::connect(browseIn, &QPushButton::clicked, this, [this] { OnBrowseInput(); });
    QObject::connect(browseOut, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
}

void CCreateAsteroidFileSubsetDlg::OnInitDialog()
{
    input = g_asteroidElementPath;
    if (auto* label = qobject_cast<QLabel*>(DialogControl(this, kInputName)))
        label->setText(Cp1252ToUnicode(input.size() > kLongestShownInput
                                           ? std::filesystem::path(input).filename().string()
                                           : input));
    for (const RangeControls& r : Ranges()) {
        qobject_cast<QLineEdit*>(DialogControl(this, r.minimum))->setText(Cp1252ToUnicode(r.minText));
        qobject_cast<QLineEdit*>(DialogControl(this, r.maximum))->setText(Cp1252ToUnicode(r.maxText));
        SetControlChecked(this, r.ignore, *r.ignored != 0);
    }
    SetControlChecked(this, kIgnoreCodes, ViewParams.cometShowAll == 0);
    const std::vector<CodeBox> boxes = CodeBoxes();
    for (size_t k = 0; k < boxes.size(); ++k)
        SetControlChecked(this, kFirstCodeBox + static_cast<int32_t>(k), (*boxes[k].bits & (1u << boxes[k].bit)) != 0);
    OnIgnore();
}

void CCreateAsteroidFileSubsetDlg::OnIgnore()
{
    for (const RangeControls& r : Ranges()) {
        const bool on = !IsControlChecked(this, r.ignore);
        DialogControl(this, r.minimum)->setEnabled(on);
        DialogControl(this, r.maximum)->setEnabled(on);
    }
    const bool codes = !IsControlChecked(this, kIgnoreCodes);
    for (int32_t k = 0; k < static_cast<int32_t>(CodeBoxes().size()); ++k)
        DialogControl(this, kFirstCodeBox + k)->setEnabled(codes);
}

void CCreateAsteroidFileSubsetDlg::OnBrowseInput()
{
    char chosen[kStoredPathLength + 1] = {};
    std::snprintf(chosen, sizeof chosen, "%s", input.c_str());
    if (ShowFileDialog(this, chosen, "Asteroid Files", kAsteroidFileKind, g_openFileFlags) == 0)
        return;
    int32_t layout = 0, count = 0;
    uint32_t length = 0;
    char end[4] = {};
    const AsteroidFileStatus status = IdentifyAsteroidElementFile(chosen, &layout, &count, &length, end);
    if (status != kAsteroidFileOk) {
        ShowMessageOk(AsteroidFileMessage(status, chosen));
        return;
    }
    input = chosen;
    if (auto* label = qobject_cast<QLabel*>(DialogControl(this, kInputName)))
        label->setText(PathToUnicode(ElementFileCaption(input)));
}

void CCreateAsteroidFileSubsetDlg::OnBrowseOutput()
{
    char chosen[kStoredPathLength + 1] = {};
    std::snprintf(chosen, sizeof chosen, "%s", UnicodeToCp1252(FieldText(this, kOutputName)).c_str());
    if (ShowFileDialog(this, chosen, "Asteroid Files", kAsteroidFileKind, 0) == 0)
        return;
    qobject_cast<QLineEdit*>(DialogControl(this, kOutputName))->setText(Cp1252ToUnicode(chosen));
}

int32_t CCreateAsteroidFileSubsetDlg::OnCreateFile()
{
    const std::string output = UnicodeToCp1252(FieldText(this, kOutputName)).substr(0, kStoredPathLength - 1);
    int32_t layout = 0, count = 0;
    uint32_t length = 0;
    char end[4] = {};
    const AsteroidFileStatus status = IdentifyAsteroidElementFile(input.c_str(), &layout, &count, &length, end);
    if (status != kAsteroidFileOk) {
        ShowMessageOk(AsteroidFileMessage(status, input.c_str()));
        return 0;
    }
    if (UpperExtension(output) != (layout == 1 ? ".MPC" : ".LWL")) {
        ShowMessageOk("Input and output files do not have the same file extension.");
        FocusDlgItemSelectAll(this, kOutputName);
        return 0;
    }
    if (std::filesystem::exists(output)) {
        char question[600];
        std::snprintf(question, sizeof question, "File %s already exists.\nOverwrite this file?", output.c_str());
        if (!AskYesNo(question))
            return 0;
    }
    // The ranges are read before anything is stored.
    AsteroidSubsetFilter filter;
    double values[6] = {};
    const std::vector<RangeControls> ranges = Ranges();
    for (size_t k = 0; k < ranges.size(); ++k) {
        if (IsControlChecked(this, ranges[k].ignore))
            continue;
        for (int side = 0; side < 2; ++side) {
            const int32_t id = side == 0 ? ranges[k].minimum : ranges[k].maximum;
            bool ok = false;
            values[2 * k + static_cast<size_t>(side)] = FieldText(this, id).toDouble(&ok);
            if (!ok) {
                ShowMessageOk(ranges[k].invalid);
                FocusDlgItemSelectAll(this, id);
                return 0;
            }
        }
    }
    ViewParams.cometShowAll = IsControlChecked(this, kIgnoreCodes) ? 0 : 1;
    for (const RangeControls& r : ranges) {
        *r.ignored = IsControlChecked(this, r.ignore) ? 1 : 0;
        std::snprintf(r.minText, 17, "%s", UnicodeToCp1252(FieldText(this, r.minimum)).c_str());
        std::snprintf(r.maxText, 17, "%s", UnicodeToCp1252(FieldText(this, r.maximum)).c_str());
    }
    const std::vector<CodeBox> boxes = CodeBoxes();
    for (const CodeBox& b : boxes)
        *b.bits = 0;
    for (size_t k = 0; k < boxes.size(); ++k)
        if (IsControlChecked(this, kFirstCodeBox + static_cast<int32_t>(k)))
            *boxes[k].bits = static_cast<uint8_t>(*boxes[k].bits | (1u << boxes[k].bit));
    filter.useA = ViewParams.asteroidSubsetIgnoreAxis == 0;
    filter.useE = ViewParams.asteroidSubsetIgnoreEcc == 0;
    filter.useI = ViewParams.asteroidSubsetIgnoreIncl == 0;
    filter.aMin = values[0];
    filter.aMax = values[1];
    filter.eMin = values[2];
    filter.eMax = values[3];
    filter.iMin = values[4];
    filter.iMax = values[5];
    filter.useCodes = ViewParams.cometShowAll != 0;
    filter.planetCrosserBits = ViewParams.cometFilterFlags;
    filter.criticalBits = ViewParams.cometFlagsA;
    filter.programBits = ViewParams.cometFlagsC;
    filter.surveyBits = ViewParams.cometFlagsB;
    const int32_t written = WriteAsteroidElementSubset(input, output, filter);
    if (written < 0)
        return 0;
    CAsteroidSubsetResultsDlg results(written, this);
    if (RunModalDialog(results) == kDialogOk) {
        const AsteroidFileStatus made = IdentifyAsteroidElementFile(output.c_str(), &layout, &count, &length, end);
        if (made != kAsteroidFileOk) {
            ShowMessageOk(AsteroidFileMessage(made, output.c_str()));
        } else {
            SelectElementFile(output);
            for (int32_t slot = 0; slot < kListSlotsCleared && slot < kListSlots; ++slot)
                g_listSelection[slot] = 0;
            (void)ComputeAsteroidPositionsFile(-1, kCurrentTime);
            RedrawChart();
            outputSelected = true;
        }
    }
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCreateAsteroidFileSubsetDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

CAsteroidSubsetResultsDlg::CAsteroidSubsetResultsDlg(int32_t count, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Asteroid Subset Results"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::number(count), this));
    layout->addWidget(new QLabel(QStringLiteral("asteroids satisfied the select criteria."), this));
    layout->addWidget(new QLabel(QStringLiteral("Do you wish to make the output file the active asteroid file?"), this));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever, "Yes", "No");
}

int32_t CAsteroidSubsetResultsDlg::OnOK()
{
    done(kDialogOk);
    return kDialogOk;
}

int32_t CAsteroidSubsetResultsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

bool RunCreateAsteroidFileSubset(QWidget* parent)
{
    CCreateAsteroidFileSubsetDlg dialog(parent);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
    return dialog.outputSelected;
}

void CAsteroidElementsSelectionDlg::OnCreateFilteredSubset()
{
    if (!RunCreateAsteroidFileSubset(this))
        return;
    subsetSelected = true;
    path = g_asteroidElementPath;
    ShowCaption(this, path);
}
