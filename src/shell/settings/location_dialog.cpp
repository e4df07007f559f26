/*
 * Runs the dialog that sets the observing site, either from a file of named places or from typed
 * coordinates. Choosing a region refills the place list, choosing a place fills the fields, and OK
 * turns the fields into the view's site settings. Add New and Replace write to the place file at
 * once, so a later Cancel does not undo them. The fields hold unsigned angles with the hemisphere
 * in radio buttons; the view settings count longitude positive to the west, the file positive to
 * the east. After OK, the command saves the settings, recomputes and redraws.
 */
#include "shell/settings/location_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/instrument_files.h"
#include "settings/location_file.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/document_commands.h"
#include "shell/main_caption.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int kAngleChars = 19;    // characters an angle field is read from
constexpr int kOffsetChars = 9;    // characters the UT offset is read from
constexpr int32_t kDonePopupMs = 400;

// Place names sort as the list box sorted them: without regard to case.
bool PlaceNameBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Expects a list already in PlaceNameBefore order, as FillPlaces leaves it. The new name goes
// before the first entry that sorts after it, so it lands behind entries that differ only in case.
void InsertSorted(QComboBox* list, const QString& name)
{
    int at = 0;
    while (at < list->count() && !PlaceNameBefore(name, list->itemText(at)))
        ++at;
    list->insertItem(at, name);
}

// The text goes back to code page 1252 so that it can be compared byte for byte with the names in
// the file. An empty result means either no selection or an entry with an empty name; OnReplace
// checks the index to tell them apart.
std::string SelectedPlace(const QComboBox* list)
{
    return list->currentIndex() < 0 ? std::string() : UnicodeToCp1252(list->currentText());
}

std::string TrimmedSiteName()
{
    // The length is bounded because the fixed array need not end in a zero byte.
    std::string name(ViewParams.siteName, strnlen(ViewParams.siteName, kLocationNameMax + 1));
    // Without the unsigned cast, accented letters could be negative where char is signed and would
    // be cut off as blanks.
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ')
        name.pop_back();
    return name;
}

} // namespace

// Reads up to three numbers as degrees, minutes and seconds, with missing ones taken as zero.
// Signs are dropped because the hemisphere comes from the radio buttons: "-40 30" gives 40 * 3600
// + 30 * 60 = 145800. Minutes and seconds may exceed 59 and simply add up. False means that no
// usable number was found, and arcsec is then untouched.
bool ParseLocationAngle(const QString& text, int32_t* arcsec)
{
    const std::string bytes = UnicodeToCp1252(text.left(kAngleChars));
    double parts[3] = {0.0, 0.0, 0.0};
    const int n = std::sscanf(bytes.c_str(), "%lf %lf %lf", &parts[0], &parts[1], &parts[2]);
    if (n < 1)
        return false;
    // sscanf also accepts "inf" and "nan", which would spoil the sum.
    for (double& p : parts)
        if (!std::isfinite(p))
            return false;
    const double total = std::fabs(parts[0]) * 3600.0 + std::fabs(parts[1]) * 60.0 + std::fabs(parts[2]);
    constexpr int32_t kFarOut = 2000000000;   // far out of range; the caller refuses it
    // A huge but readable angle still counts as parsed, so the user is told that it is out of
    // range and not that it is invalid.
    if (FieldValueToInt(total, 0, kFarOut, arcsec) != kFieldIntOk)
        *arcsec = kFarOut;
    return true;
}

int32_t LocationArcsec(double degrees)
{
    // Beyond a full turn either way no angle means anything; the bound keeps
    // the conversion to an integer defined for any value.
    constexpr double kLimit = 1296000.0;   // arc seconds, 360 degrees
    double v = degrees * 3600.0;
    // The negated comparison is also true for NaN, which becomes 0 here.
    if (!(v >= -kLimit))
        v = std::isnan(v) ? 0.0 : -kLimit;
    else if (v > kLimit)
        v = kLimit;
    // The cast cuts toward zero, so half a unit is added away from zero first: -10.6 becomes -11.1
    // and then -11. Without rounding, an angle stored as seconds / 3600.0 could come back one
    // second short.
    return static_cast<int32_t>(v > 0.0 ? v + 0.5 : v - 0.5);
}

// Turns a file status into the number shown to the user, which depends on what was being done: a
// truncated file is 4 on opening but 17 when adding a place. Zero means that no message is shown;
// success and unlisted statuses give it too.
int32_t LocationErrorCode(LocationAction action, int32_t status)
{
    struct Row {
        LocationAction action;
        int32_t cannotOpen, truncated, bad, tooLong, writeFailed;
    };
    static const Row kRows[] = {
        {kLocationOpening, 1, 4, 5, 0, 0},
        {kLocationChoosingPlace, 0, 7, 8, 0, 0},
        {kLocationChoosingRegion, 9, 11, 12, 0, 0},
        {kLocationAddingPlace, 15, 17, 18, 20, 21},
        {kLocationReplacing, 6, 4, 5, 0, 2},
    };
    for (const Row& row : kRows) {
        if (row.action != action)
            continue;
        switch (status) {
        case kLocationCannotOpen: return row.cannotOpen;
        case kLocationTruncated: return row.truncated;
        case kLocationBadRecord: return row.bad;
        case kLocationTooLong: return row.tooLong;
        case kLocationWriteFailed: return row.writeFailed;
        default: return 0;
        }
    }
    return 0;
}

CSetLocationDlg::CSetLocationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Location"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Select Country or U.S. State"), this));
    regions_ = new QComboBox(this);
    // The numeric object names are control ids; those of the three edit fields are the ones
    // ReadLocationControls uses to send the focus to a faulty field.
    regions_->setObjectName(QStringLiteral("1103"));
    regions_->setMaxVisibleItems(20);
    layout->addWidget(regions_);
    layout->addWidget(new QLabel(QStringLiteral("Select Location"), this));
    places_ = new QComboBox(this);
    places_->setObjectName(QStringLiteral("1102"));
    places_->setMaxVisibleItems(20);
    layout->addWidget(places_);
    auto* fileRow = new QHBoxLayout();
    QPushButton* addNew = AddButton(fileRow, this, "Add New", 1096);
    QPushButton* replace = AddButton(fileRow, this, "Replace", 1137);
    fileRow->addStretch();
    layout->addLayout(fileRow);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Latitude"), this), 0, 0);
    latitude_ = new QLineEdit(this);
    latitude_->setObjectName(QStringLiteral("1134"));
    grid->addWidget(latitude_, 0, 1);
    auto* ns = new QHBoxLayout();
    north_ = AddRadioButton(this, ns, "North", 3500);
    south_ = AddRadioButton(this, ns, "South", 3501);
    grid->addLayout(ns, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Longitude"), this), 1, 0);
    longitude_ = new QLineEdit(this);
    longitude_->setObjectName(QStringLiteral("1135"));
    grid->addWidget(longitude_, 1, 1);
    auto* ew = new QHBoxLayout();
    east_ = AddRadioButton(this, ew, "East", 3600);
    west_ = AddRadioButton(this, ew, "West", 3601);
    grid->addLayout(ew, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Degrees, Minutes, Seconds"), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Difference from Universal Time"), this), 3, 0);
    offset_ = new QLineEdit(this);
    offset_->setObjectName(QStringLiteral("1101"));
    grid->addWidget(offset_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("(Hours,  Local Standard Time minus UT)"), this), 4, 1, 1, 2);
    layout->addLayout(grid);
    // The two radio pairs are independent of each other.
    auto* latGroup = new QButtonGroup(this);
    latGroup->addButton(north_);
    latGroup->addButton(south_);
    auto* lonGroup = new QButtonGroup(this);
    lonGroup->addButton(east_);
    lonGroup->addButton(west_);

    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(addNew, &QPushButton::clicked, this, [this] { OnAddNew(); });
    connect(replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the lists in code does not start these handlers.
    connect(regions_, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelchangeRegion(); });
    connect(places_, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelchangeLocation(); });
}

// Takes degrees with west positive and splits each angle into unsigned text and a radio button.
// Zero shows as North or West.
void CSetLocationDlg::ShowLocationControls(double latitude, double westLongitude, double utcOffset)
{
    const int32_t lat = LocationArcsec(latitude);
    const int32_t lon = LocationArcsec(westLongitude);
    // For 146566 this gives 40, then 2566 / 60 = 42, then 46. The sign must go to the radio
    // buttons, since an angle such as -0.5 degrees has no whole degree to carry it.
    auto dms = [](int32_t v) {
        const int32_t a = std::abs(v);
        char text[48];
        std::snprintf(text, sizeof text, "%0d  %0d  %0d", a / 3600, (a % 3600) / 60, a % 60);
        return QString::fromLatin1(text);
    };
    latitude_->setText(dms(lat));
    longitude_->setText(dms(lon));
    (lat < 0 ? south_ : north_)->setChecked(true);
    (lon >= 0 ? west_ : east_)->setChecked(true);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", utcOffset);
    offset_->setText(QString::fromLatin1(text));
}

// Checks the fields in turn and stops at the first bad one with a message and the focus on it. The
// outputs are written only when all three pass. The angles come back unsigned, and each caller
// applies the signs its target needs.
int32_t CSetLocationDlg::ReadLocationControls(int32_t* latitudeArcsec, int32_t* longitudeArcsec, float* utcOffset)
{
    int32_t lat = 0, lon = 0;
    if (!ParseLocationAngle(latitude_->text(), &lat)) {
        ShowMessageOk("Invalid value for Latitude.");
        FocusDlgItemSelectAll(this, 1134);
        return 0;
    }
    if (!ParseLocationAngle(longitude_->text(), &lon)) {
        ShowMessageOk("Invalid value for Longitude.");
        FocusDlgItemSelectAll(this, 1135);
        return 0;
    }
    // 90 degrees is 90 * 3600 = 324000 arc seconds. The upper bound is enough because parsing has
    // removed the sign; longitude below works alike with 180 * 3600 = 648000.
    if (lat > 324000) {
        ShowMessageOk("Latitude is out of range.\nValid range is -90 to 90.");
        FocusDlgItemSelectAll(this, 1134);
        return 0;
    }
    if (lon > 648000) {
        ShowMessageOk("Longitude is out of range.\nValid range is 0 to 180.");
        FocusDlgItemSelectAll(this, 1135);
        return 0;
    }
    double offset = 0.0;
    const std::string bytes = UnicodeToCp1252(offset_->text().left(kOffsetChars));
    // Only a leading number is needed, so "5.5 h" reads as 5.5.
    if (std::sscanf(bytes.c_str(), "%lf", &offset) != 1 || !std::isfinite(offset)) {
        ShowMessageOk("Invalid value for UT Time Difference.");
        FocusDlgItemSelectAll(this, 1101);
        return 0;
    }
    if (std::fabs(offset) > 12.0) {
        ShowMessageOk("UT Time Difference is out of range.");
        FocusDlgItemSelectAll(this, 1101);
        return 0;
    }
    *latitudeArcsec = lat;
    *longitudeArcsec = lon;
    *utcOffset = static_cast<float>(offset);
    return 1;
}

void CSetLocationDlg::ShowLoadError(int32_t code)
{
    if (code == 0)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "Error loading location data, error code = %d", code);
    ShowMessageOk(text);
}

// Reads the file afresh and lists the places of region_, which must be set beforehand. Whatever
// records came back are listed even if the read reported an error; the message follows.
int32_t CSetLocationDlg::FillPlaces(LocationAction action)
{
    places_->clear();
    std::vector<LocationRecord> records;
    const LocationFileStatus status = ReadLocationFile(kLocationFile, &records);
    std::vector<QString> names;
    for (const LocationRecord& r : records)
        if (r.region == region_)
            names.push_back(Cp1252ToUnicode(r.name));
    // The stable sort keeps names that differ only in case in file order.
    std::stable_sort(names.begin(), names.end(), PlaceNameBefore);
    for (const QString& n : names)
        places_->addItem(n);
    ShowLoadError(LocationErrorCode(action, status));
    return status;
}

// Looks for an exact, case-sensitive name within the current region and takes the first match. The
// status is set either way, so after a false result the caller can tell a failed read from a
// missing place.
bool CSetLocationDlg::FindPlace(const std::string& name, LocationRecord* record, int32_t* status)
{
    std::vector<LocationRecord> records;
    *status = ReadLocationFile(kLocationFile, &records);
    for (const LocationRecord& r : records) {
        if (r.region == region_ && r.name == name) {
            *record = r;
            return true;
        }
    }
    return false;
}

void CSetLocationDlg::ShowRecord(const LocationRecord& record)
{
    // A damaged place (a coordinate past its range, an offset that is not a
    // number of hours) is named and leaves the fields as they were.
    constexpr int32_t kMaxLatitude = 324000;    // arc seconds, 90 degrees
    constexpr int32_t kMaxLongitude = 648000;   // arc seconds, 180 degrees
    constexpr float kMaxOffset = 24.0f;         // hours
    // The test states what must hold, so a NaN offset, which fails every comparison, counts as
    // damaged.
    const bool sound = record.latitudeArcsec >= -kMaxLatitude && record.latitudeArcsec <= kMaxLatitude &&
                       record.longitudeArcsec >= -kMaxLongitude && record.longitudeArcsec <= kMaxLongitude &&
                       record.utcOffsetHours >= -kMaxOffset && record.utcOffsetHours <= kMaxOffset;
    if (!sound) {
        ShowMessageOk(FormatText("The place \"%s\" in %s is damaged: its coordinates or UT offset are out "
                                 "of range. The fields are left as they were.",
                                 record.name.c_str(), kLocationFile));
        return;
    }
    // West positive in the fields, east positive in the file.
    ShowLocationControls(record.latitudeArcsec / 3600.0, -static_cast<double>(record.longitudeArcsec) / 3600.0,
                         record.utcOffsetHours);
}

void CSetLocationDlg::OnInitDialog()
{
    // The saved region serves as an index into the list, so one out of range falls back to the
    // first. It must be settled before FillPlaces, which filters by it.
    region_ = GlobalParams.locationRegion;
    if (region_ < 0 || region_ >= kRegionCount)
        region_ = 0;
    // The fields start from the view's own site and not from a place record, so coordinates typed
    // earlier survive reopening.
    ShowLocationControls(ViewParams.siteLatitude, ViewParams.siteLongitude, ViewParams.utcOffsetHours);
    regions_->clear();
    for (const char* name : kRegionNames)
        regions_->addItem(Cp1252ToUnicode(name));
    regions_->setCurrentIndex(region_);
    (void)FillPlaces(kLocationOpening);
    // Only the site's own name is selected: a prefix match would pick an
    // unrelated place, and OK would then rename the site after it.
    const QString site = Cp1252ToUnicode(TrimmedSiteName());
    int found = -1;
    for (int i = 0; i < places_->count() && !site.isEmpty(); ++i) {
        if (QString::compare(places_->itemText(i), site, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    // If no name matched, this is -1 and nothing is selected. OK then leaves the site name alone.
    places_->setCurrentIndex(found);
}

void CSetLocationDlg::OnSelchangeRegion()
{
    const int selected = regions_->currentIndex();
    if (selected < 0 || selected >= kRegionCount)
        return;
    region_ = static_cast<int16_t>(selected);
    (void)FillPlaces(kLocationChoosingRegion);
    if (places_->count() == 0)
        return;   // a region without places leaves the fields as they were
    // The fields show the place that is selected, so that OK stores its name
    // with its own coordinates.
    places_->setCurrentIndex(0);
    // Setting the index in code does not emit activated, so the handler is called directly.
    OnSelchangeLocation();
}

// If the file was read without error but lacks the place, the code is 0 and no message appears.
void CSetLocationDlg::OnSelchangeLocation()
{
    const std::string name = SelectedPlace(places_);
    if (name.empty())
        return;
    LocationRecord record;
    int32_t status = kLocationOk;
    if (FindPlace(name, &record, &status))
        ShowRecord(record);
    else
        ShowLoadError(LocationErrorCode(kLocationChoosingPlace, status));
}

void CSetLocationDlg::OnAddNew()
{
    int32_t lat = 0, lon = 0;
    float offset = 0.0f;
    if (ReadLocationControls(&lat, &lon, &offset) == 0)
        return;
    CAddNewLocationDlg ask(this);
    if (RunModalDialog(ask) != kDialogOk)
        return;
    std::vector<LocationRecord> records;
    const LocationFileStatus read = ReadLocationFile(kLocationFile, &records);
    // Names must be unique only within a region, and the comparison respects case. The same name
    // may therefore exist in another region.
    for (const LocationRecord& r : records) {
        if (r.region == region_ && r.name == ask.name) {
            ShowMessageOk("Name already exists.  Use the Replace function to replace.");
            return;
        }
    }
    LocationRecord record;
    record.region = region_;
    record.latitudeArcsec = south_->isChecked() ? -lat : lat;
    // The file counts east as positive, so 74 0 21 West is stored as -266421. OnOK uses the
    // opposite sign for the view.
    record.longitudeArcsec = east_->isChecked() ? lon : -lon;
    record.utcOffsetHours = offset;
    record.name = ask.name;
    // A failed read blocks the append, since the duplicate check may not have seen the whole file;
    // its status is reported instead.
    const LocationFileStatus status = read != kLocationOk ? read : AppendLocationRecord(kLocationFile, record);
    if (status != kLocationOk) {
        ShowLoadError(LocationErrorCode(kLocationAddingPlace, status));
        return;
    }
    const QString shown = Cp1252ToUnicode(record.name);
    // The list is updated in place without rereading the file, then the new entry is selected so
    // that OK would take its name.
    InsertSorted(places_, shown);
    places_->setCurrentIndex(places_->findText(shown, Qt::MatchExactly));
    ShowTimedPopup(this, "Done", kDonePopupMs, 0, 0);
}

void CSetLocationDlg::OnReplace()
{
    const std::string name = SelectedPlace(places_);
    if (places_->currentIndex() < 0) {
        ShowMessageOk("A valid location entry has not been selected.\nCannot perform the 'Replace' function.");
        return;
    }
    char question[96];
    std::snprintf(question, sizeof question, "Replace %s?", name.c_str());
    if (ShowMessage(question, kButtonsYesNo) != kAnswerYes)
        return;
    int32_t status = kLocationOk;
    // An entry can be selected and still have an empty name. The -1 marks that case apart from the
    // file statuses and becomes code 7 below.
    if (name.empty()) {
        status = -1;
    } else {
        LocationRecord record;
        if (!FindPlace(name, &record, &status))
            return;   // not found: nothing changes and nothing is shown
        int32_t lat = 0, lon = 0;
        float offset = 0.0f;
        if (ReadLocationControls(&lat, &lon, &offset) == 0)
            return;
        // Region and name pick out the record; only its coordinates and offset are replaced, with
        // east positive as in OnAddNew.
        status = ReplaceLocationCoordinates(kLocationFile, region_, name, south_->isChecked() ? -lat : lat,
                                            east_->isChecked() ? lon : -lon, offset);
    }
    if (status == kLocationOk) {
        ShowTimedPopup(this, "Done", kDonePopupMs, 0, 0);
        return;
    }
    const int32_t code = status == -1 ? 7 : LocationErrorCode(kLocationReplacing, status);
    if (code == 0)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "Error modifying Location File, error code = %d", code);
    ShowMessageOk(text);
}

// Nothing is stored until every field has passed. On bad input the dialog stays open and 0 is
// returned.
int32_t CSetLocationDlg::OnOK()
{
    int32_t lat = 0, lon = 0;
    float offset = 0.0f;
    if (ReadLocationControls(&lat, &lon, &offset) == 0)
        return 0;
    ViewParams.siteLatitude = (south_->isChecked() ? -lat : lat) / 3600.0;
    ViewParams.siteLongitude = (east_->isChecked() ? -lon : lon) / 3600.0;
    if (places_->currentIndex() >= 0) {
        // A longer name can only come from a file written elsewhere: it is cut.
        const std::string name = SelectedPlace(places_).substr(0, kLocationNameMax);
        // Clearing the whole array first keeps the tail of a longer old name from showing behind a
        // shorter one.
        std::memset(ViewParams.siteName, 0, sizeof ViewParams.siteName);
        std::memcpy(ViewParams.siteName, name.data(), name.size());
    }
    // Until here the chosen region lived only in the dialog, so Cancel leaves the saved one
    // unchanged.
    GlobalParams.locationRegion = region_;
    // A static clock read in local time keeps its local reading.
    if (ViewParams.usePcClock == 0 && ViewParams.dateEntryInUt == 0)
        ViewParams.chartJd += (static_cast<double>(ViewParams.utcOffsetHours) - offset) / 24.0;
    // The new offset must be stored after the clock shift, which needs the old one. Going from -5
    // to -8 adds (-5 + 8) / 24 = 0.125 day: 20:00 local was 01:00 UT and is now 04:00 UT.
    ViewParams.utcOffsetHours = offset;
    done(kDialogOk);
    return kDialogOk;
}

CAddNewLocationDlg::CAddNewLocationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add New Location"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Type the name of the new location"), this));
    layout->addWidget(new QLabel(QStringLiteral("(28 characters maximum)"), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("3600"));
    edit_->setMaxLength(kLocationNameMax);
    layout->addWidget(edit_);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

int32_t CAddNewLocationDlg::OnOK()
{
    std::string text = UnicodeToCp1252(edit_->text().left(kLocationNameMax));
    if (text.empty()) {
        ShowMessageOk("Location name cannot be blank.");
        return 0;
    }
    // Trailing blanks and control characters are cut just as TrimmedSiteName cuts them; otherwise
    // the name would not match the site when the dialog is next opened. Leading blanks stay.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    if (text.empty()) {
        // Only blanks: nothing could ever find the record again.
        ShowMessageOk("Location name cannot be blank.");
        return 0;
    }
    // Set only for an accepted name; OnAddNew reads it after the dialog has returned OK.
    name = text;
    done(kDialogOk);
    return kDialogOk;
}

void OnSetLocation()
{
    CSetLocationDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // OnOK has already updated the settings in memory, so these calls write out the new site.
    SaveViewHeaderOrTell();
    SaveGlobalParamsOrTell();
    g_chartMovedForScope = 1;
    ChartState.zenithUpRecompute = 1;
    CloseInfoWindows();
    // The recomputation comes before the redraw so that the chart is drawn for the new site and
    // time.
    RecomputeSolarSystem();
    RedrawChart();
    UpdateMainCaption();
}
