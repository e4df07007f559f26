// The observing-list options dialog.
#include "deepsky/object_list_options.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kBlankLineBox = 3500;
constexpr int32_t kAlternatesBox = 3501;

}  // namespace

CObservingListOptionsDlg::CObservingListOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Observing List Options");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named(new QCheckBox("Blank line between entries"), kBlankLineBox));
    layout->addWidget(Named(new QCheckBox("Show alternate designations"), kAlternatesBox));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
    OnInitDialog();
}

void CObservingListOptionsDlg::OnInitDialog()
{
    SetControlChecked(this, kBlankLineBox, GlobalParams.obsListOption != 0);
    SetControlChecked(this, kAlternatesBox, GlobalParams.obsListShowAlternates != 0);
}

void CObservingListOptionsDlg::OnOK()
{
    GlobalParams.obsListOption = IsControlChecked(this, kBlankLineBox) ? 1 : 0;
    GlobalParams.obsListShowAlternates = IsControlChecked(this, kAlternatesBox) ? 1 : 0;
    done(kDialogOk);
}

void RunObservingListOptions(QWidget* parent)
{
    CObservingListOptionsDlg dialog(parent);
    (void)RunModalDialog(dialog);
}
