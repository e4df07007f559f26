/*
 * Builds the survey-image dialogs in code and moves values between their controls and the
 * program's global settings. A constructor only creates and connects the controls, so OnInitDialog
 * must run before the dialog is shown, to load the globals into them. Controls are found again by
 * number, through the object name given at creation. OnOK checks the fields, stores them and ends
 * the dialog, or returns 0 after a message and leaves it open. The adjustment sliders are the
 * exception: they write brightness and contrast as they move and have the chart redrawn. Both
 * option dialogs share the star-colour and bitmap-copy functions.
 */
#include "images/image_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/render_pass.h"
#include "chart/survey_image_painter.h"
#include "images/realsky_plates.h"
#include "platform/atomic_file.h"
#include "platform/dialog_controls.h"
#include "platform/file_dialogs.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/custom_colours.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/stored_paths.h"
#include "settings/style_tables.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kBrightnessSlider = 1220;
constexpr int32_t kContrastSlider = 1221;
constexpr int32_t kBrightnessText = 1227;
constexpr int32_t kContrastText = 1228;
constexpr int32_t kBrightnessStepEdit = 1229;
constexpr int32_t kContrastStepEdit = 1230;
constexpr int32_t kDefaultButton = 1051;
// Must stay different from kMaxContrast: OnSliderMoved tells the two sliders apart by their
// maximum alone.
constexpr int kMaxBrightness = 100;
constexpr int kMaxContrast = 120;
constexpr int kMinStep = 1;
constexpr int kMaxStep = 20;

// The range is symmetric, so 0, the unadjusted setting, sits in the middle. Both callers choose a
// tick that gives ten intervals: 200 / 20 for brightness and 240 / 24 for contrast.
QSlider* MakeSlider(QDialog* dialog, int32_t id, int range, int tick)
{
    auto* s = new QSlider(Qt::Horizontal, dialog);
    s->setObjectName(QString::number(id));
    s->setRange(-range, range);
    s->setTickInterval(tick);
    s->setTickPosition(QSlider::TicksBelow);
    s->setPageStep(5);
    return s;
}

// Reads an increment; false after showing why it is refused.
bool ReadStep(QDialog* dialog, int32_t id, int32_t* value)
{
    auto* edit = FindControl<QLineEdit>(dialog, id);
    // A missing field is read as empty text, so it takes the same path through ReadFieldInt as a
    // blank one.
    const std::string text = edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
    int32_t v = 0;
    const char* message = nullptr;
    // Declared outside the branches because message may point into it when the box is shown.
    char range[80];
    const FieldIntResult read = ReadFieldInt(text, kMinStep, kMaxStep, &v);
    if (read == kFieldIntUnreadable) {
        message = "Invalid value.";
    } else if (read == kFieldIntOutOfRange) {
        std::snprintf(range, sizeof range, "Value is out of range.\nValid range is %d to %d.", kMinStep, kMaxStep);
        message = range;
    }
    // The message comes first and the focus after it, so that the user returns to the refused
    // field with its text selected and can type over it. The caller's value is left untouched.
    if (message != nullptr) {
        (void)ShowMessage(message, kButtonsOk, kIconWarning);
        if (edit != nullptr) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    *value = v;
    return true;
}

}  // namespace

// Creates the controls without values. Setting a slider from code while its thumb is not held
// emits none of the three signals connected here, so OnInitDialog can fill the sliders without
// causing a redraw.
CImageAdjustmentDlg::CImageAdjustmentDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Image Adjustment"));
    auto* layout = new QVBoxLayout(this);
    const struct {
        const char* caption;
        int32_t slider, text, range, tick;
    } rows[] = {{"Brightness", kBrightnessSlider, kBrightnessText, kMaxBrightness, 20},
                {"Contrast", kContrastSlider, kContrastText, kMaxContrast, 24}};
    for (const auto& r : rows) {
        auto* line = new QHBoxLayout();
        line->addWidget(new QLabel(QString::fromLatin1(r.caption), this));
        QSlider* slider = MakeSlider(this, r.slider, r.range, r.tick);
        line->addWidget(slider, 1);
        auto* value = new QLabel(this);
        value->setObjectName(QString::number(r.text));
        value->setMinimumWidth(40);
        line->addWidget(value);
        layout->addLayout(line);
        // Redraw when the thumb is let go or moved by keys and clicks; a drag
        // only updates the number.
        connect(slider, &QSlider::sliderMoved, this, [this, slider](int v) { OnSliderMoved(slider, v, kRedrawNever); });
        // The redraw is unconditional here because the drag has already stored the value: at
        // release the setting equals the slider, and a test for a change would find none.
        connect(slider, &QSlider::sliderReleased, this,
                [this, slider] { OnSliderMoved(slider, slider->value(), kRedrawAlways); });
        // Qt emits actionTriggered before it updates value(), so the new place of the thumb must
        // be read from sliderPosition(). With value() the setting would lag one step behind each
        // key press or click.
        connect(slider, &QSlider::actionTriggered, this, [this, slider](int action) {
            // A drag also arrives as the SliderMove action. It is left out because sliderMoved
            // handles it, and handling it here would redraw the chart throughout the drag.
            if (action != QAbstractSlider::SliderMove)
                OnSliderMoved(slider, slider->sliderPosition(), kRedrawIfChanged);
        });
    }
    const struct {
        const char* caption;
        int32_t id;
    } steps[] = {{"Brightness hot-key increment", kBrightnessStepEdit}, {"Contrast hot-key increment", kContrastStepEdit}};
    for (const auto& s : steps) {
        auto* line = new QHBoxLayout();
        line->addWidget(new QLabel(QString::fromLatin1(s.caption), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(s.id));
        // Two characters would hold the largest increment, 20. Four still let through text such as
        // 1e10, so ReadStep has to check the range.
        edit->setMaxLength(4);
        line->addWidget(edit);
        layout->addLayout(line);
    }
    auto* buttons = new QHBoxLayout();
    auto* def = new QPushButton(QStringLiteral("Default"), this);
    def->setObjectName(QString::number(kDefaultButton));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the one with the focus. Default and Cancel opt out so that Enter keeps meaning OK.
    def->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(def);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(def, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
}

// Copies the globals into the controls. OnDefault calls it too, so it must stay repeatable. It
// reloads the increments as well, replacing text typed there but not yet accepted with OK.
void CImageAdjustmentDlg::OnInitDialog()
{
    if (auto* s = FindControl<QSlider>(this, kBrightnessSlider))
        s->setValue(g_skyImageBrightness);
    if (auto* s = FindControl<QSlider>(this, kContrastSlider))
        s->setValue(g_skyImageContrast);
    if (auto* t = FindControl<QLabel>(this, kBrightnessText))
        t->setText(QString::number(g_skyImageBrightness));
    if (auto* t = FindControl<QLabel>(this, kContrastText))
        t->setText(QString::number(g_skyImageContrast));
    if (auto* e = FindControl<QLineEdit>(this, kBrightnessStepEdit))
        e->setText(QString::number(ViewParams.imageBrightnessStep));
    if (auto* e = FindControl<QLineEdit>(this, kContrastStepEdit))
        e->setText(QString::number(ViewParams.imageContrastStep));
}

// Stores a slider's value, updates the number beside it and redraws as the rule says. The value is
// clamped first, so a direct call cannot push a setting out of range: 500 for contrast becomes
// 120, and -130 for brightness becomes -100.
void CImageAdjustmentDlg::OnSliderMoved(QSlider* slider, int value, RedrawRule rule)
{
    if (slider == nullptr)
        return;
    const bool contrast = slider->maximum() == kMaxContrast;
    // A reference, so that the assignment below writes straight to the global setting.
    int32_t& setting = contrast ? g_skyImageContrast : g_skyImageBrightness;
    const int32_t limit = contrast ? kMaxContrast : kMaxBrightness;
    value = value < -limit ? -limit : (value > limit ? limit : value);
    // Compared after clamping and before storing. At the end of the range, a key press that asks
    // for more gives the same value again and causes no redraw under kRedrawIfChanged.
    const bool changed = setting != value;
    setting = value;
    if (auto* t = FindControl<QLabel>(this, contrast ? kContrastText : kBrightnessText))
        t->setText(QString::number(value));
    if (rule == kRedrawAlways || (rule == kRedrawIfChanged && changed))
        RedrawChart();
}

void CImageAdjustmentDlg::OnDefault()
{
    // The globals are zeroed first because OnInitDialog reads them to set the sliders and numbers.
    // The redraw comes last, once both settings have their new values.
    g_skyImageBrightness = 0;
    g_skyImageContrast = 0;
    OnInitDialog();
    RedrawChart();
}

int32_t CImageAdjustmentDlg::OnOK()
{
    // Both increments are read into locals before either is stored, so a bad contrast increment
    // does not leave a new brightness increment behind. The || stops at the first refusal, so the
    // user sees one message at a time.
    int32_t brightnessStep = 0, contrastStep = 0;
    if (!ReadStep(this, kBrightnessStepEdit, &brightnessStep) || !ReadStep(this, kContrastStepEdit, &contrastStep))
        return 0;
    ViewParams.imageBrightnessStep = brightnessStep;
    ViewParams.imageContrastStep = contrastStep;
    done(kDialogOk);
    return kDialogOk;
}

// Only ends the dialog. The increments were never stored, while brightness and contrast keep the
// values the sliders last wrote unless the caller restores them.
int32_t CImageAdjustmentDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- star colour and bitmap copy ---

namespace {

// The colour chooser, run through RunModalDialog (so tests answer it) with
// the custom colours it holds.
bool ChooseWithQt(COLORREF initial, COLORREF* chosen)
{
    QColorDialog dialog(QColor(ColourRed(initial), ColourGreen(initial), ColourBlue(initial)));
    // Qt's own chooser shows the custom colours set through QColorDialog::setCustomColor, which
    // SetStarColourOverImages fills in beforehand.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Color"));
    if (RunModalDialog(dialog) != kDialogOk)
        return false;
    // Read only after OK, so that *chosen keeps its old value on Cancel. The colour goes back as
    // red, green and blue; alpha is dropped.
    const QColor c = dialog.currentColor();
    *chosen = PaletteRgb(static_cast<uint32_t>(c.red()), static_cast<uint32_t>(c.green()),
                         static_cast<uint32_t>(c.blue()));
    return true;
}

constexpr size_t kCopyBlock = 32700;

}  // namespace

// SetStarColourOverImages calls the chooser through this pointer, so a test can put in a function
// that answers at once without showing a dialog.
bool (*g_chooseStarColour)(COLORREF initial, COLORREF* chosen) = ChooseWithQt;

void SetStarColourOverImages(bool offerCustomColours)
{
    // The question is asked only in night vision, where the bright palette would be unwelcome. Any
    // answer but Yes returns before the custom colours are read or the chooser opens.
    if (ViewParams.nightVision != 0 &&
        ShowMessage("Caution:  A full-color palette will be displayed!\nDo you wish to continue?", kButtonsYesNo,
                    kIconWarning) != kAnswerYes)
        return;
    // Only the active set changes here: the command that runs the dialog
    // keeps the colour in the saved set of the mode on OK and puts the old
    // colour back on Cancel.
    // The custom colours saved by the colour buttons are offered; the file
    // is only read here, never written.
    if (offerCustomColours && ReadCustomColours() == 1)
        for (int i = 0; i < kCustomColourCount; ++i)
            QColorDialog::setCustomColor(i, QColor(ColourRed(g_customColours[i]), ColourGreen(g_customColours[i]),
                                                   ColourBlue(g_customColours[i])));
    // The answer goes into a local first, so a cancelled chooser leaves the active colour as it
    // was. The present colour is passed in as the starting choice.
    COLORREF chosen = 0;
    if (!g_chooseStarColour(StyleSet.colours[kStyleSetActive][kColourStarOverImage], &chosen))
        return;
    StyleSet.colours[kStyleSetActive][kColourStarOverImage] = chosen;
}

// Asks for a name, opens the screen bitmap, then copies it through AtomicFileWriter. Each failure
// after the name is chosen ends in one message; cancelling the file dialog ends silently.
void SaveSurveyBitmapAs()
{
    FileDialogRequest request;
    request.mode = kFileDialogSave;
    request.title = "Save RealSky bitmap file.";
    request.filters = {{"Bitmap (*.BMP)", "*.bmp"}};
    request.forcedExtensions = {".bmp"};   // the replace question names the file really written
    request.overwritePrompt = true;
    const FileDialogAnswer answer = RunFileDialog(request);
    if (!answer.accepted)
        return;
    // The source is opened before the writer, so a missing bitmap is reported without any work on
    // the target file.
    std::FILE* in = OpenFileForReading(kScreenImageFile);
    if (in == nullptr) {
        (void)ShowMessage("Bitmap file rs$tmp.bmp not found.", kButtonsOk, kIconError);
        return;
    }
    std::string target = answer.path;
    // The size is tested first because size() - 4 is unsigned and would wrap for a shorter name,
    // making substr throw. The comparison ignores case: SKY.BMP stays as it is, while sky becomes
    // sky.bmp.
    if (target.size() < 4 || QString::fromStdString(target.substr(target.size() - 4)).toLower() != ".bmp")
        target += ".bmp";
    // The copy replaces the user's file only once it is whole.
    AtomicFileWriter writer(target);
    std::FILE* out = writer.Open();
    // Composed before the first check because the failure to open and the failure to copy both
    // show it. snprintf cuts a very long path to fit the buffer.
    char text[400];
    std::snprintf(text, sizeof text, "Error creating bitmap file %s.", target.c_str());
    if (out == nullptr) {
        std::fclose(in);
        (void)ShowMessage(text, kButtonsOk, kIconError);
        return;
    }
    std::vector<char> block(kCopyBlock);
    bool failed = false;
    // Copies block by block until fread returns 0 or a write falls short. A file of 70000 bytes
    // goes in reads of 32700, 32700 and 4600, and each write must accept exactly the count just
    // read.
    for (size_t n; !failed && (n = std::fread(block.data(), 1, block.size(), in)) > 0;)
        failed = std::fwrite(block.data(), 1, n, out) != n;
    // fread returns 0 both at the end of the file and on a read error, so ferror has to tell them
    // apart, and it must be asked before the file is closed.
    failed = std::ferror(in) != 0 || failed;
    std::fclose(in);
    // Commit puts the copy in place of the target, and the || keeps it from being called after a
    // failed copy. A failed commit is reported with the same message.
    if (failed || writer.Commit() != kWriteOk)
        (void)ShowMessage(text, kButtonsOk, kIconError);
}

// --- shared control helpers ---

namespace {

// Shows why a field is refused, then selects its text for retyping. The caller still has to return
// 0 to keep the dialog open. A null edit gets the message alone.
void Reject(QLineEdit* edit, const char* message)
{
    (void)ShowMessage(message, kButtonsOk, kIconWarning);
    if (edit != nullptr) {
        edit->setFocus();
        edit->selectAll();
    }
}

constexpr int32_t kReadHardDrive = 3500;
constexpr int32_t kUseCd = 3501;
constexpr int32_t kSameCdDrive = 3502;
constexpr int32_t kHideDsoSymbols = 3504;
constexpr int32_t kShowAltPlates = 3506;
constexpr int32_t kRealSkyRadio = 3510;
constexpr int32_t kDssRadio = 3511;
constexpr int32_t kDriveEdit = 3600;
constexpr int32_t kDriveFolderEdit = 3601;
constexpr int32_t kPathEdit = 3602;
constexpr int32_t kDriveBrowseButton = 1095;
constexpr int32_t kBrowseButton = 1092;
constexpr int32_t kStarColourButton = 1093;
constexpr int32_t kSaveBitmapButton = 1094;
// The same number as kDriveEdit, and the radios that follow reuse the next ones. This works
// because the numbers are looked up inside one dialog, and no dialog holds both sets.
constexpr int32_t kSurveyFirstRadio = 3600;
// Also the length of the name table in CImageOptionsDlg and the bound for g_dssSurveyIndex, which
// runs from 0 to 7.
constexpr int32_t kSurveyButtons = 8;
constexpr int32_t kPlateList = 1000;

// "Set Star Color" and "Save As Bitmap File", in a row of both option
// dialogs; the RealSky / DSS Options' chooser offers the saved custom colours.
void AddImageFileButtons(QDialog* d, QBoxLayout* layout, bool offerCustomColours)
{
    auto* row = new QHBoxLayout();
    // The flag is captured by value because the click comes long after this function has returned.
    // The dialog is the connection's context, so the connection ends with it.
    QObject::connect(AddNonDefaultButton(d, row, "Set Star Color", kStarColourButton), &QPushButton::clicked, d,
                     [offerCustomColours] { SetStarColourOverImages(offerCustomColours); });
    QObject::connect(AddNonDefaultButton(d, row, "Save As Bitmap File", kSaveBitmapButton), &QPushButton::clicked,
                     d, [] { SaveSurveyBitmapAs(); });
    layout->addLayout(row);
}

}  // namespace

// --- RealSky / DSS Options ---

CRealSkyDssOptionsDlg::CRealSkyDssOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("RealSky / DSS Options"));
    auto* layout = new QVBoxLayout(this);
    auto* source = new QHBoxLayout();
    for (const auto& [text, id] : {std::pair{"RealSky", kRealSkyRadio}, std::pair{"DSS", kDssRadio}})
        AddRadioButton(this, source, text, id);
    layout->addLayout(source);
    AddCheckBox(this, layout, "Read data from hard drive", kReadHardDrive);
    AddCheckBox(this, layout, "Use CD-ROM if HD data is not found", kUseCd);
    AddCheckBox(this, layout, "Same CD-ROM drive is used for both RealSky/DSS and Orvantis", kSameCdDrive);
    AddCheckBox(this, layout, "Hide DSO Symbols", kHideDsoSymbols);
    layout->addWidget(new QLabel(QStringLiteral("(Labels will still be plotted)"), this));
    AddCheckBox(this, layout, "Show Choice for Overlapping Plates", kShowAltPlates);
    auto* drive = new QHBoxLayout();
    drive->addWidget(new QLabel(QStringLiteral("CD-ROM drive"), this));
    auto* driveEdit = new QLineEdit(this);
    driveEdit->setObjectName(QString::number(kDriveEdit));
    // One character, because the setting holds a single letter and OnOK stores only the first.
    driveEdit->setMaxLength(1);
    driveEdit->setMaximumWidth(driveEdit->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 8);
    drive->addWidget(driveEdit);
    // A drive letter stands for the folder its disc is mounted at.
    drive->addWidget(new QLabel(QStringLiteral("mounted at"), this));
    auto* driveFolder = new QLineEdit(this);
    driveFolder->setObjectName(QString::number(kDriveFolderEdit));
    driveFolder->setMaxLength(kStoredPathLength - 2);
    drive->addWidget(driveFolder, 1);
    connect(AddNonDefaultButton(this, drive, "Browse", kDriveBrowseButton), &QPushButton::clicked, this,
            [this] { OnBrowseDriveFolder(); });
    layout->addLayout(drive);
    auto* path = new QHBoxLayout();
    auto* pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QString::number(kPathEdit));
    // Leaves room for the separator OnOK may add: a path of kStoredPathLength - 2 plain characters
    // grows to kStoredPathLength - 1, the limit passed to PathStoreRefusal.
    pathEdit->setMaxLength(kStoredPathLength - 2);
    path->addWidget(pathEdit, 1);
    connect(AddNonDefaultButton(this, path, "Browse", kBrowseButton), &QPushButton::clicked, this,
            [this] { OnBrowse(); });
    layout->addLayout(path);
    AddImageFileButtons(this, layout, true);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CRealSkyDssOptionsDlg::OnInitDialog()
{
    SetControlChecked(this, kReadHardDrive, GlobalParams.realSkyReadHardDrive != 0);
    SetControlChecked(this, kUseCd, GlobalParams.realSkyUseCd != 0);
    SetControlChecked(this, kSameCdDrive, GlobalParams.dssSameCdDrive != 0);
    SetControlChecked(this, kHideDsoSymbols, GlobalParams.realSkyHideDsoSymbols != 0);
    SetControlChecked(this, kShowAltPlates, GlobalParams.dssShowAltPlates != 0);
    // Mode 2 selects DSS and any other value falls back to RealSky, so one of the two radios is
    // checked whatever the global holds. OnOK writes back 2 or 1.
    SetControlChecked(this, g_plateSourceMode == 2 ? kDssRadio : kRealSkyRadio, true);
    if (auto* e = FindControl<QLineEdit>(this, kDriveEdit))
        e->setText(QString(QChar::fromLatin1(GlobalParams.dssCdDrive)));
    if (auto* e = FindControl<QLineEdit>(this, kPathEdit))
        e->setText(PathToUnicode(g_realSkyDiskPath));
    // The folder is looked up by the stored letter, once, when the dialog is filled. Typing
    // another letter does not reload this field.
    if (auto* e = FindControl<QLineEdit>(this, kDriveFolderEdit))
        e->setText(PathToUnicode(DriveFolder(GlobalParams.dssCdDrive)));
}

// The browser starts from the text now in the field. The answer goes only into the field and is
// stored by OnOK, so Cancel still discards it; a cancelled browser leaves the text alone.
void CRealSkyDssOptionsDlg::OnBrowseDriveFolder()
{
    auto* edit = FindControl<QLineEdit>(this, kDriveFolderEdit);
    // The browser answers with the folder's path (its bytes); the field
    // shows the folder's own name.
    const FolderDialogAnswer answer =
        RunFolderDialog("Select Folder", edit != nullptr ? UnicodeToPath(edit->text()) : std::string());
    if (answer.accepted && edit != nullptr)
        edit->setText(PathToUnicode(answer.folder));
}

void CRealSkyDssOptionsDlg::OnBrowse()
{
    auto* edit = FindControl<QLineEdit>(this, kPathEdit);
    const FolderDialogAnswer answer =
        RunFolderDialog("Select Folder", edit != nullptr ? UnicodeToPath(edit->text()) : std::string());
    if (answer.accepted && edit != nullptr)
        edit->setText(PathToUnicode(answer.folder));
}

int32_t CRealSkyDssOptionsDlg::OnOK()
{
    auto* driveEdit = FindControl<QLineEdit>(this, kDriveEdit);
    const std::string drive = driveEdit != nullptr ? UnicodeToCp1252(driveEdit->text()) : std::string();
    // The letter must exist before drive[0] is taken below, and this check stands ahead of the
    // first assignment to a setting.
    if (drive.empty()) {
        Reject(driveEdit, "Field cannot be blank.");
        return 0;
    }
    auto* pathEdit = FindControl<QLineEdit>(this, kPathEdit);
    std::string path = pathEdit != nullptr ? UnicodeToPath(pathEdit->text()) : std::string();
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    // The plates' folder is kept in global.ovp, whose text is Windows-1252: a
    // path it cannot hold is refused before anything is stored.
    const std::string refusal = PathStoreRefusal(path, kStoredPathLength - 1, kGlobalFileName);
    if (!refusal.empty()) {
        Reject(pathEdit, refusal.c_str());
        return 0;
    }
    GlobalParams.dssCdDrive = drive[0];
    // The folder of the drive is kept in the profile (global.ovp holds the
    // letter only); written when it or the letter changed.
    auto* folderEdit = FindControl<QLineEdit>(this, kDriveFolderEdit);
    const std::string folder = folderEdit != nullptr ? UnicodeToPath(folderEdit->text()) : std::string();
    // DriveFolder is asked with the letter just stored. After a change from F to G with the same
    // folder text, the comparison is against G's folder, so the text is saved for G if it differs.
    // A failed save warns but does not stop OnOK.
    if (folder != DriveFolder(GlobalParams.dssCdDrive) && !SetDriveFolder(GlobalParams.dssCdDrive, folder))
        (void)ShowMessage("The CD-ROM drive's folder could not be saved.", kButtonsOk, kIconWarning);
    g_plateSourceMode = IsControlChecked(this, kDssRadio) ? 2 : 1;
    if (!path.empty()) {
        // Tries the folder by creating a file in it and removing it again. A failure only warns
        // and the path is still stored, since a folder that refuses new files may still be
        // readable.
        const std::string probe = LocalPathFromStored(path) + "/tvn.tvn";
        if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
            std::fclose(f);
            std::remove(probe.c_str());
        } else {
            (void)ShowMessage("Hard Drive path specified may not be valid.", kButtonsOk, kIconWarning);
        }
    }
    std::snprintf(g_realSkyDiskPath, sizeof g_realSkyDiskPath, "%s", path.c_str());
    GlobalParams.realSkyReadHardDrive = IsControlChecked(this, kReadHardDrive) ? 1 : 0;
    GlobalParams.realSkyUseCd = IsControlChecked(this, kUseCd) ? 1 : 0;
    GlobalParams.dssSameCdDrive = IsControlChecked(this, kSameCdDrive) ? 1 : 0;
    GlobalParams.realSkyHideDsoSymbols = IsControlChecked(this, kHideDsoSymbols) ? 1 : 0;
    GlobalParams.dssShowAltPlates = IsControlChecked(this, kShowAltPlates) ? 1 : 0;
    // Reading from the hard drive needs a folder. The return keeps the dialog open and comes
    // before WriteGlobalParams, so this combination is not written to the file from here.
    if (GlobalParams.realSkyReadHardDrive != 0 && path.empty()) {
        Reject(pathEdit, "You have chosen to read RealSky data from a hard drive,\n"
                         "but a valid path has not been specified.  ");
        return 0;
    }
    (void)WriteGlobalParams();
    done(kDialogOk);
    return kDialogOk;
}

int32_t CRealSkyDssOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Image Options ---

CImageOptionsDlg::CImageOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Image Options"));
    auto* layout = new QVBoxLayout(this);
    // The order matters: a name's place in the table is both the value of g_dssSurveyIndex and the
    // offset of its radio from kSurveyFirstRadio. Moving an entry would change what a stored index
    // means.
    static const char* const kNames[kSurveyButtons] = {"POSS2/UKSTU Red", "POSS2/UKSTU Blue", "POSS2/UKSTU IR",
                                                      "POSS1 Red",       "POSS1 Blue",      "Quick-V",
                                                      "HST Phase2 (GSC 2)", "HST Phase2 (GSC 1)"};
    for (int i = 0; i < kSurveyButtons; ++i)
        AddRadioButton(this, layout, kNames[i], kSurveyFirstRadio + i);
    AddImageFileButtons(this, layout, false);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CImageOptionsDlg::OnInitDialog()
{
    // The clamped index is written back to the global, not just used for display. A stored 8
    // becomes 7 and a negative one becomes 0, so the number below always names an existing radio.
    g_dssSurveyIndex = std::clamp(g_dssSurveyIndex, 0, kSurveyButtons - 1);
    SetControlChecked(this, kSurveyFirstRadio + g_dssSurveyIndex, true);
}

int32_t CImageOptionsDlg::OnOK()
{
    // The loop index of the checked radio becomes the survey index. If none is checked, the
    // earlier index stays.
    for (int i = 0; i < kSurveyButtons; ++i)
        if (IsControlChecked(this, kSurveyFirstRadio + i))
            g_dssSurveyIndex = i;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CImageOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Select RealSky Plate ---

CSelectRealSkyPlateDlg::CSelectRealSkyPlateDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select RealSky Plate"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kPlateList));
    layout->addWidget(list);
    auto* row = new QHBoxLayout();
    row->addStretch();
    // OK is the only button. Closing the window another way does not pass through OnOK, so the
    // selected plate stays as it was.
    QPushButton* ok = AddButton(row, this, "OK", kDialogOk);
    ok->setDefault(true);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

void CSelectRealSkyPlateDlg::OnInitDialog()
{
    auto* list = FindControl<QListWidget>(this, kPlateList);
    if (list == nullptr)
        return;
    // Emptied first so that a second call does not list the plates twice.
    list->clear();
    // Rows are added in the order of g_plateCandidates and must stay so, because OnOK uses the row
    // number as an index into it. Sorting the list would select the wrong plate.
    for (const PlateCandidate& c : g_plateCandidates) {
        char line[40];
        std::snprintf(line, sizeof line, "%s  %d", c.name, c.cd);
        list->addItem(Cp1252ToUnicode(line));
    }
    // Set after the rows exist, since a row cannot be made current in an empty list.
    list->setCurrentRow(g_selectedPlate);
}

int32_t CSelectRealSkyPlateDlg::OnOK()
{
    auto* list = FindControl<QListWidget>(this, kPlateList);
    const int row = list != nullptr ? list->currentRow() : -1;
    // currentRow() is -1 when nothing is selected, and the upper bound guards the index into the
    // candidates. Outside that range nothing is stored, yet the dialog still closes with OK.
    if (row >= 0 && row < static_cast<int>(g_plateCandidates.size())) {
        g_selectedPlate = row;
        // Copies exactly seven bytes and ends the name itself at index 7, so the setting needs
        // room for at least eight and each candidate name must have seven readable bytes.
        std::memcpy(GlobalParams.realSkyPlateName, g_plateCandidates[static_cast<size_t>(row)].name, 7);
        GlobalParams.realSkyPlateName[7] = '\0';
        (void)WriteGlobalParams();
    }
    done(kDialogOk);
    return kDialogOk;
}
