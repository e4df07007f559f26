// The user data dialogs.
#include "deepsky/user_data_dialogs.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "deepsky/dialog_numbers.h"
#include "deepsky/user_data_import.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/defaults.h"
#include "settings/stored_paths.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

namespace {

constexpr int32_t kRulerChars = 100;
constexpr int32_t kPageColumns = 50;
constexpr int32_t kLastPage = 4;
constexpr int32_t kNumberChars = 9;       // characters read of a number field
constexpr int32_t kLabelChars = 29;       // characters kept of a label
// Named in the messages that refuse a data file name the .UDD cannot hold.
constexpr const char* kDefinitionFileText = "a user data definition (.UDD) file";
constexpr int32_t kDialogStaysOpen = 0;
constexpr int32_t kTextFileKind = 0;      // "Text Files (*.TXT)", "All Files (*.*)"
constexpr int32_t kDefinitionKind = 16;   // "User Data Def (*.UDD)"

const char* const kFieldNames[kUserDataFieldCount] = {
    "RA hrs",  "RA min",   "RA sec",   "Dec deg",   "Dec min",     "Dec sec", "Mag 1",   "Mag 2",
    "Maj Axis", "Min Axis", "Pos Angle", "Designation", "Data 1", "Data 2",  "Data 3",  "Data 4",
    "Data 5",  "Data 6",   "Data 7",   "Data 8",    "Data 9",      "Data 10"};

const char* const kMultiplierNames[5] = {"Mag Multiplier", "Mag Multiplier", "Size Multiplier",
                                         "Size Multiplier", "Position Angle Multiplier"};

void Message(const std::string& text) { (void)ShowMessage(text, kButtonsOk); }

void Reject(QWidget* dialog, int32_t control, const std::string& text)
{
    Message(text);
    FocusDlgItemSelectAll(dialog, control);
}

// The first maxChars characters of an edit, as Windows-1252 bytes.
std::string FieldText(const QLineEdit* edit, int32_t maxChars)
{
    return UnicodeToCp1252(edit->text()).substr(0, static_cast<size_t>(maxChars));
}

// The data file name typed or browsed, as the file system's own bytes (the
// name is opened with them; the .UDD writer turns it into Windows-1252).
std::string FileNameText(const QLineEdit* edit) { return UnicodeToPath(edit->text()); }

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// A whole number at the start of the text, as the C scanner reads it.
bool ScanInt(const std::string& text, int32_t* value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const long v = std::strtol(start, &end, 10);
    if (end == start || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// A number that a definition file can keep: finite (a multiplier or
// equinox the reader would refuse is refused here).
bool ScanFloat(const std::string& text, float* value)
{
    float v = 0.0f;
    if (!ScanDialogNumber(text, &v) || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QLabel* MonoLabel(QWidget* parent, int32_t id)
{
    auto* label = Named(new QLabel(parent), id);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

std::string UserDataRuler(int32_t page)
{
    page = std::clamp(page, 0, kLastPage);
    const int32_t firstColumn = kPageColumns * page + 1;
    std::string ruler(kRulerChars, '.');
    for (int32_t i = 0; i < kRulerChars; ++i) {
        const int32_t column = firstColumn + i;
        if (column % 10 == 5)
            ruler[static_cast<size_t>(i)] = '+';
        if (column % 10 == 0) {
            const std::string number = std::to_string(column / 10);
            for (size_t k = 0; k < number.size(); ++k) {
                const int32_t at = i - static_cast<int32_t>(number.size() - 1 - k);
                if (at >= 0)
                    ruler[static_cast<size_t>(at)] = number[k];
            }
        }
    }
    if (page == 0)
        ruler[0] = '|';
    return ruler;
}

CUserDataDefinitionDlg::CUserDataDefinitionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("User Data Definition"));
    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Multiplier"), this), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Label"), this), 0, 5);
    for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
        const int row = i + 1;
        grid->addWidget(new QLabel(QString::fromLatin1(kFieldNames[i]), this), row, 0);
        grid->addWidget(Named(new QLineEdit(this), kUddStartEdit + i), row, 1);
        grid->addWidget(Named(new QLineEdit(this), kUddEndEdit + i), row, 2);
        if (i >= kUdMag1 && i <= kUdPositionAngle) {
            grid->addWidget(new QLabel(QStringLiteral("X"), this), row, 3);
            grid->addWidget(Named(new QLineEdit(this), kUddMultiplierEdit + i - kUdMag1), row, 4);
        }
        if (i >= kUdData1)
            grid->addWidget(Named(new QLineEdit(this), kUddLabelEdit + i - kUdData1), row, 5);
    }
    layout->addLayout(grid);

    auto* options = new QGridLayout();
    types_ = Named(new QComboBox(this), kUddTypeList);
    units_ = Named(new QComboBox(this), kUddUnitsList);
    options->addWidget(new QLabel(QStringLiteral("Data Type"), this), 0, 0);
    options->addWidget(types_, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Size Units"), this), 0, 2);
    options->addWidget(units_, 0, 3);
    options->addWidget(new QLabel(QStringLiteral("Equinox"), this), 0, 4);
    options->addWidget(Named(new QLineEdit(this), kUddEquinoxEdit), 0, 5);
    options->addWidget(new QLabel(QStringLiteral("File Records To Read *"), this), 1, 0);
    options->addWidget(new QLabel(QStringLiteral("First"), this), 1, 1);
    options->addWidget(Named(new QLineEdit(this), kUddFirstEdit), 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Last"), this), 1, 3);
    options->addWidget(Named(new QLineEdit(this), kUddLastEdit), 1, 4);
    options->addWidget(new QLabel(QStringLiteral("* Leave \"Last\" blank to read entire remaining file."), this),
                       2, 0, 1, 6);
    options->addWidget(new QLabel(QStringLiteral("File Name"), this), 3, 0);
    options->addWidget(Named(new QLineEdit(this), kUddFileNameEdit), 3, 1, 1, 4);
    auto* browseData = Named(new QPushButton(QStringLiteral("Browse"), this), kUddBrowseData);
    browseData->setAutoDefault(false);
    options->addWidget(browseData, 3, 5);
    options->addWidget(new QLabel(QStringLiteral("Import UDD"), this), 4, 0);
    auto* browseDefinition = Named(new QPushButton(QStringLiteral("Browse"), this), kUddBrowseDefinition);
    browseDefinition->setAutoDefault(false);
    options->addWidget(browseDefinition, 4, 1);
    layout->addLayout(options);

    ruler_ = MonoLabel(this, kUddRuler);
    preview1_ = MonoLabel(this, kUddPreviewLine1);
    preview2_ = MonoLabel(this, kUddPreviewLine2);
    layout->addWidget(ruler_);
    layout->addWidget(preview1_);
    layout->addWidget(preview2_);
    auto* arrows = new QHBoxLayout();
    struct Arrow {
        int32_t id;
        Qt::ArrowType type;
        void (CUserDataDefinitionDlg::*handler)();
    };
    const Arrow arrowRows[] = {{kUddArrowLeft, Qt::LeftArrow, &CUserDataDefinitionDlg::OnArrowLeft},
                               {kUddArrowRight, Qt::RightArrow, &CUserDataDefinitionDlg::OnArrowRight},
                               {kUddArrowUp, Qt::UpArrow, &CUserDataDefinitionDlg::OnArrowUp},
                               {kUddArrowDown, Qt::DownArrow, &CUserDataDefinitionDlg::OnArrowDown}};
    for (const Arrow& a : arrowRows) {
        auto* button = Named(new QToolButton(this), a.id);
        button->setArrowType(a.type);
        arrows->addWidget(button);
        const auto handler = a.handler;
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    QPushButton* refresh = AddNonDefaultButton(this, arrows, "Refresh", kUddRefresh);
    arrows->addStretch();
    layout->addLayout(arrows);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);

    connect(browseData, &QPushButton::clicked, this, [this] { OnBrowseDataFile(); });
    connect(browseDefinition, &QPushButton::clicked, this, [this] { OnImportDefinition(); });
    connect(refresh, &QPushButton::clicked, this, [this] { ShowPreview(); });
}

QLineEdit* CUserDataDefinitionDlg::edit(int32_t id) const
{
    return findChild<QLineEdit*>(QString::number(id));
}

void CUserDataDefinitionDlg::OnInitDialog()
{
    types_->clear();
    for (const char* name : kUserDataTypeNames)
        types_->addItem(QString::fromLatin1(name));
    types_->setCurrentIndex(0);
    units_->clear();
    for (const char* name : kUserDataSizeUnitNames)
        units_->addItem(QString::fromLatin1(name));
    units_->setCurrentIndex(0);
    edit(kUddEquinoxEdit)->setText(QStringLiteral("2000.0"));
    columnPage = 0;
    previewShown = 0;
    lineOffset = 0;
    previewFirstRecord = 0;
    longestPreviewLine = 0;
}

void CUserDataDefinitionDlg::OnBrowseDataFile()
{
    char path[kShellPathLength] = {};
    if (ShowFileDialog(this, path, "Data Files", kTextFileKind, g_openFileFlags) == 0)
        return;
    edit(kUddFileNameEdit)->setText(PathToUnicode(path));
    ShowPreview();
}

void CUserDataDefinitionDlg::OnImportDefinition()
{
    // The definitions live in the program folder: start there.
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string() + "/";
    std::snprintf(g_startDirectory, sizeof g_startDirectory, "%s", here.c_str());
    char path[kShellPathLength] = {};
    if (ShowFileDialog(this, path, "User Data Definition Files", kDefinitionKind, g_openFileFlags) == 0)
        return;
    UserDataDefinition d;
    switch (ReadUserDataDefinitionFile(path, &d)) {
    case kUddOk:
        FillFromDefinition(d);
        return;
    case kUddCannotOpen:
        Message(FormatText("Error opening file %s.", PathToCp1252Text(path).c_str()));
        return;
    default:
        Message(FormatText("Error reading file %s", PathToCp1252Text(path).c_str()));
        return;
    }
}

void CUserDataDefinitionDlg::FillFromDefinition(const UserDataDefinition& d)
{
    char text[64];
    types_->setCurrentIndex(d.dataTypeIndex);
    units_->setCurrentIndex(d.sizeUnits);
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(d.equinox));
    edit(kUddEquinoxEdit)->setText(QString::fromLatin1(text));
    // Line numbers from a file may be as large as an int holds: shown from 1
    // without overflowing.
    edit(kUddFirstEdit)->setText(QString::number(static_cast<qint64>(d.firstRecord) + 1));
    edit(kUddLastEdit)->setText(QString::number(static_cast<qint64>(d.lastRecord) + 1));
    for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
        if (d.columnStart[i] < 0)
            continue;
        edit(kUddStartEdit + i)->setText(QString::number(d.columnStart[i] + 1));
        edit(kUddEndEdit + i)->setText(QString::number(d.columnStart[i] + d.columnLength[i]));
    }
    for (int32_t i = 0; i < kUserDataLabelCount; ++i)
        edit(kUddLabelEdit + i)->setText(Cp1252ToUnicode(d.fieldLabels[i]));
    const float multipliers[5] = {d.magMultiplier1, d.magMultiplier2, d.majorAxisMultiplier, d.minorAxisMultiplier,
                                  d.positionAngleMultiplier};
    for (int32_t i = 0; i < 5; ++i) {
        if (!(multipliers[i] > 0.0f))
            continue;
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(multipliers[i]));
        edit(kUddMultiplierEdit + i)->setText(QString::fromLatin1(text));
    }
    if (IsBlank(FileNameText(edit(kUddFileNameEdit))))
        edit(kUddFileNameEdit)->setText(PathToUnicode(d.dataFilePath));
}

void CUserDataDefinitionDlg::ShowPreview()
{
    const std::string name = FileNameText(edit(kUddFileNameEdit));
    std::FILE* f = OpenUserDataFile(name.c_str());
    if (f == nullptr) {
        Message(FormatText("Error opening file %s.", PathToCp1252Text(name).c_str()));
        return;
    }
    const std::string first = FieldText(edit(kUddFirstEdit), kNumberChars);
    int32_t n = 0;
    if (IsBlank(first)) {
        previewFirstRecord = 0;
    } else if (ScanInt(first, &n) && n >= 0) {
        previewFirstRecord = std::max(n - 1, 0);
    } else {
        std::fclose(f);
        Reject(this, kUddFirstEdit, "Invalid value for First Record");
        return;
    }
    ruler_->setText(QString::fromLatin1(UserDataRuler(columnPage).c_str()));
    LineReader reader(f);
    std::string line;
    const int64_t skip = static_cast<int64_t>(previewFirstRecord) + lineOffset;
    bool ended = false;
    for (int64_t i = 0; i < skip && !ended; ++i)
        ended = !reader.ReadLine(&line);
    std::string lines[2];
    int32_t got = 0;
    while (!ended && got < 2 && reader.ReadLine(&lines[got]))
        ++got;
    std::fclose(f);
    if (got == 0)
        return;
    longestPreviewLine = static_cast<int32_t>(std::max(lines[0].size(), got > 1 ? lines[1].size() : size_t{0}));
    const size_t from = static_cast<size_t>(kPageColumns * columnPage);
    auto part = [from](const std::string& l) {
        return from < l.size() ? Cp1252ToUnicode(l.substr(from, kRulerChars)) : QString();
    };
    preview1_->setText(part(lines[0]));
    preview2_->setText(got > 1 ? part(lines[1]) : QString());
    previewShown = 1;
}

void CUserDataDefinitionDlg::OnArrowLeft()
{
    if (previewShown != 1)
        return;
    if (columnPage > 0)
        --columnPage;
    ShowPreview();
}

void CUserDataDefinitionDlg::OnArrowRight()
{
    if (previewShown != 1)
        return;
    if (columnPage < kLastPage && kPageColumns * columnPage < longestPreviewLine)
        ++columnPage;
    ShowPreview();
}

void CUserDataDefinitionDlg::OnArrowUp()
{
    if (previewShown != 1)
        return;
    // lineOffset counts from the first record, so it can go back to 0.
    if (lineOffset > 0)
        --lineOffset;
    ShowPreview();
}

void CUserDataDefinitionDlg::OnArrowDown()
{
    if (previewShown != 1)
        return;
    ++lineOffset;
    ShowPreview();
}

int32_t CUserDataDefinitionDlg::OnOK()
{
    UserDataDefinition d;
    // 1. The data file.
    const std::string path = FileNameText(edit(kUddFileNameEdit));
    if (IsBlank(path)) {
        Reject(this, kUddFileNameEdit, "File Name field cannot be blank.");
        return kDialogStaysOpen;
    }
    // The .UDD keeps the name as Windows-1252 text in 259 bytes: a name it
    // cannot hold is refused here rather than stored as something else.
    const std::string refusal = PathStoreRefusal(path, kUserDataPathBytes - 1, kDefinitionFileText);
    if (!refusal.empty()) {
        Reject(this, kUddFileNameEdit, refusal);
        return kDialogStaysOpen;
    }
    // 2. Type and unit.
    d.dataTypeIndex = std::max(types_->currentIndex(), 0);
    d.styleIndex = kUserDataTypeStyles[d.dataTypeIndex];
    d.sizeUnits = std::max(units_->currentIndex(), 0);
    // 3. Equinox.
    const std::string equinox = FieldText(edit(kUddEquinoxEdit), kNumberChars);
    d.equinox = 2000.0f;
    if (!IsBlank(equinox)) {
        if (!ScanDialogNumber(equinox, &d.equinox)) {
            Reject(this, kUddEquinoxEdit, "Invalid value for Equinox.");
            return kDialogStaysOpen;
        }
        if (!(d.equinox >= kUserDataEquinoxMin && d.equinox <= kUserDataEquinoxMax)) {
            Reject(this, kUddEquinoxEdit,
                   FormatText("Equinox is out of range.\nValid range is %.1f to %.1f.",
                              static_cast<double>(kUserDataEquinoxMin), static_cast<double>(kUserDataEquinoxMax)));
            return kDialogStaysOpen;
        }
    }
    // 4, 5. The lines to read: First is a line number from 1, Last the
    // number of objects read from there.
    int32_t value = 0;
    const std::string first = FieldText(edit(kUddFirstEdit), kNumberChars);
    if (IsBlank(first)) {
        d.firstRecord = -1;
    } else if (ScanInt(first, &value) && value >= 0) {
        d.firstRecord = value - 1;
    } else {
        Reject(this, kUddFirstEdit, "Invalid value for First Record");
        return kDialogStaysOpen;
    }
    const std::string last = FieldText(edit(kUddLastEdit), kNumberChars);
    if (IsBlank(last)) {
        d.lastRecord = -1;
    } else if (ScanInt(last, &value) && value >= 0) {
        d.lastRecord = value - 1;
    } else {
        Reject(this, kUddLastEdit, "Invalid value for Last Record");
        return kDialogStaysOpen;
    }
    // 6.
    if (d.firstRecord >= 0 && d.lastRecord >= 0 && d.firstRecord > d.lastRecord) {
        Reject(this, kUddLastEdit, "First Record number is greater that Last Record number.");
        return kDialogStaysOpen;
    }
    // 7. The columns.
    for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
        const std::string start = FieldText(edit(kUddStartEdit + i), kNumberChars);
        if (IsBlank(start)) {
            d.columnStart[i] = -1;
            d.columnLength[i] = -1;
            continue;
        }
        int32_t startColumn = 0;
        int32_t endColumn = 0;
        if (!ScanInt(start, &startColumn)) {
            Reject(this, kUddStartEdit + i, "Invalid value for Start Column");
            return kDialogStaysOpen;
        }
        const std::string end = FieldText(edit(kUddEndEdit + i), kNumberChars);
        if (IsBlank(end) || !ScanInt(end, &endColumn) || endColumn > kUserDataColumnLimit) {
            Reject(this, kUddEndEdit + i, "Invalid value for End Column");
            return kDialogStaysOpen;
        }
        if (startColumn < 1 || endColumn < startColumn) {
            Reject(this, kUddEndEdit + i, "End Column is less than Start Column.");
            return kDialogStaysOpen;
        }
        d.columnStart[i] = startColumn - 1;
        d.columnLength[i] = endColumn - d.columnStart[i];
        if (i == kUdDesignation && d.columnLength[i] > kUserDataDesignationChars)
            d.columnLength[i] = kUserDataDesignationChars;
    }
    // 8. The labels.
    for (int32_t i = 0; i < kUserDataLabelCount; ++i) {
        std::string label = FieldText(edit(kUddLabelEdit + i), kLabelChars);
        while (!label.empty() && label.back() == ' ')
            label.pop_back();
        std::snprintf(d.fieldLabels[i], kUserDataLabelBytes, "%s", label.c_str());
    }
    // 9. The multipliers.
    float* multipliers[5] = {&d.magMultiplier1, &d.magMultiplier2, &d.majorAxisMultiplier,
                             &d.minorAxisMultiplier, &d.positionAngleMultiplier};
    for (int32_t i = 0; i < 5; ++i) {
        const std::string text = FieldText(edit(kUddMultiplierEdit + i), kNumberChars);
        *multipliers[i] = -1.0f;
        if (!IsBlank(text) && !ScanFloat(text, multipliers[i])) {
            Reject(this, kUddMultiplierEdit + i, std::string("Invalid value for ") + kMultiplierNames[i]);
            return kDialogStaysOpen;
        }
    }
    // 10. A position needs both coordinates.
    if (!d.HasField(kUdRaHours) && !d.HasField(kUdRaMinutes) && !d.HasField(kUdRaSeconds)) {
        Message("At least one RA field must be defined.");
        return kDialogStaysOpen;
    }
    if (!d.HasField(kUdDecDegrees) && !d.HasField(kUdDecMinutes) && !d.HasField(kUdDecSeconds)) {
        Message("At least one Dec field must be defined.");
        return kDialogStaysOpen;
    }
    // 11. The definition file, named after the data file.
    d.enabled = 1;
    d.recordCount = 0;
    d.version = kUserDataVersion;
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", path.c_str());
    std::string name = DefinitionNameForDataFile(path);
    std::snprintf(d.definitionFileName, sizeof d.definitionFileName, "%s", name.c_str());
    // A definition file of that name in any letter case is the one replaced;
    // when it describes another data file, the user decides.
    const std::string existing = FindFileNoCase(".", name);
    if (!existing.empty()) {
        name = std::filesystem::path(existing).filename().string();
        UserDataDefinition old;
        if (ReadUserDataDefinitionFile(existing, &old) == kUddOk &&
            NormalizeStoredPath(old.dataFilePath) != NormalizeStoredPath(d.dataFilePath)) {
            const std::string question = PathToCp1252Text(name) + " already describes the data file " +
                                         PathToCp1252Text(old.dataFilePath) + ".\nReplace it with the definition of " +
                                         PathToCp1252Text(path) + "?";
            if (ShowMessage(question, kButtonsYesNo) != kAnswerYes) {
                FocusDlgItemSelectAll(this, kUddFileNameEdit);
                return kDialogStaysOpen;
            }
        }
    }
    switch (WriteUserDataDefinitionFile(name, d)) {
    case kUddOk:
        break;
    case kUddCannotOpen:
    case kUddBadName:
        Message(FormatText("Error creating file %s", PathToCp1252Text(name).c_str()));
        return kDialogStaysOpen;
    default:
        Message(FormatText("Error writing file %s", PathToCp1252Text(name).c_str()));
        return kDialogStaysOpen;
    }
    saved = d;
    saved.loadedFrom = name;
    savedFileName = name;
    done(kDialogOk);
    return kDialogOk;
}

CUserDataFilesDlg::CUserDataFilesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("User Data Files"));
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(this), kUddFilesList);
    layout->addWidget(list_);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CUserDataFilesDlg::OnInitDialog()
{
    list_->clear();
    for (int32_t i = 0; i < g_userDataDefinitionCount && i < static_cast<int32_t>(g_userDataDefinitions.size());
         ++i) {
        const UserDataDefinition& d = g_userDataDefinitions[static_cast<size_t>(i)];
        auto* item = new QListWidgetItem(PathToUnicode(d.dataFilePath), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(d.enabled == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

int32_t CUserDataFilesDlg::OnOK()
{
    for (int32_t i = 0; i < list_->count() && i < static_cast<int32_t>(g_userDataDefinitions.size()); ++i) {
        UserDataDefinition& d = g_userDataDefinitions[static_cast<size_t>(i)];
        d.enabled = list_->item(i)->checkState() == Qt::Checked ? 1 : 0;
        if (d.enabled == 0 && i < kUserDataMaxDefinitions)
            g_userDataRecords[i] = UserDataTable{};
    }
    CountEnabledUserData();
    (void)ImportUserDataFiles();
    done(kDialogOk);
    return kDialogOk;
}
