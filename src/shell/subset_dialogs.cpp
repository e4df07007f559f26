#include "shell/subset_dialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/defaults.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/comet_dialogs.h"
#include "shell/command_registry.h"
#include "shell/ui_helpers.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"

namespace {

enum : int32_t {
    kFirst = 3500,
    kEntire = 3501,
    kCount = 3502,
    kFileName = 3503,
    kSelectFile = 3504,
};

constexpr int32_t kAsteroidFileKind = 11;
constexpr int32_t kMaxSubsetCount = 999999;
constexpr size_t kLongestShownPath = 30;
constexpr int32_t kListSlotsCleared = 11;   // slots 0-10 of the remembered list selections
constexpr double kCurrentTime = -1.0;

void ShowCaption(QWidget* d, const std::string& path)
{
    if (auto* label = qobject_cast<QLabel*>(DialogControl(d, kFileName)))
        label->setText(Cp1252ToUnicode(ElementFileCaption(path)));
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
    layout->addLayout(buttons);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
    QObject::connect(first, &QRadioButton::clicked, this, [this] { OnMode(); });
    QObject::connect(entire, &QRadioButton::clicked, this, [this] { OnMode(); });
    QObject::connect(select, &QPushButton::clicked, this, [this] { (void)OnSelectElementFile(); });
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
    const std::string oldPath = g_asteroidElementPath;
    const int32_t oldCount = ViewParams.asteroidFileSubsetCount;
    const int32_t oldMode = ViewParams.asteroidFileSubsetMode;
    CAsteroidElementsSelectionDlg selection(parent);
    selection.OnInitDialog();
    if (RunModalDialog(selection) != kDialogOk)
        return false;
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
