// The observing site: "Set Location" (dialog 134), which picks a named
// place of locations.dat by country or U.S. state or takes typed
// coordinates, and "Add New Location" (dialog 255).
//
// Controls carry their numbers as object names. The region and place lists
// only fill the fields; the site changes only through OK. Every action reads
// the file as it is on disk; additions and Replace rewrite it atomically.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;

// Reads up to three numbers (degrees, minutes, seconds) from the first 19
// characters of text and gives the magnitude in whole arc seconds
// (truncated; typed signs are ignored). False when there is no number.
[[nodiscard]] bool ParseLocationAngle(const QString& text, int32_t* arcsec);

// Whole arc seconds of an angle in degrees, halves rounded away from zero.
int32_t LocationArcsec(double degrees);

// The error codes shown in "Error loading location data, error code = %d"
// (or, for Replace, "Error modifying Location File, error code = %d").
enum LocationAction : int32_t {
    kLocationOpening = 0,
    kLocationChoosingPlace = 1,
    kLocationChoosingRegion = 2,
    kLocationAddingPlace = 3,
    kLocationReplacing = 4,
};
// 0 when the status is shown to nobody (a place chosen while the file
// cannot be read).
int32_t LocationErrorCode(LocationAction action, int32_t status);

class CSetLocationDlg : public QDialog {
public:
    explicit CSetLocationDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Validates the fields, stores the site, name and region; stays open
    // after a refused field.
    int32_t OnOK();
    void OnSelchangeRegion();
    void OnSelchangeLocation();
    void OnAddNew();
    void OnReplace();

    // Fills the coordinate fields and radio buttons (west-positive longitude).
    void ShowLocationControls(double latitude, double westLongitude, double utcOffset);
    // 1 when the three fields are valid (magnitudes in arc seconds; the
    // signs are the radio buttons'), else 0 after the message, with the bad
    // field focused and selected.
    int32_t ReadLocationControls(int32_t* latitudeArcsec, int32_t* longitudeArcsec, float* utcOffset);

    QComboBox* regionList() const { return regions_; }
    QComboBox* placeList() const { return places_; }
    int16_t region() const { return region_; }

private:
    // Lists the places of region_ sorted; 0 or a status of the file.
    int32_t FillPlaces(LocationAction action);
    bool FindPlace(const std::string& name, struct LocationRecord* record, int32_t* status);
    void ShowRecord(const struct LocationRecord& record);
    void ShowLoadError(int32_t code);

    QComboBox* regions_ = nullptr;   // 1103
    QComboBox* places_ = nullptr;    // 1102
    QLineEdit* latitude_ = nullptr;  // 1134
    QLineEdit* longitude_ = nullptr; // 1135
    QLineEdit* offset_ = nullptr;    // 1101
    QRadioButton* north_ = nullptr;  // 3500
    QRadioButton* south_ = nullptr;  // 3501
    QRadioButton* east_ = nullptr;   // 3600
    QRadioButton* west_ = nullptr;   // 3601
    int16_t region_ = 0;
};

class CAddNewLocationDlg : public QDialog {
public:
    explicit CAddNewLocationDlg(QWidget* parent = nullptr);
    // Takes at most 28 characters; a blank name keeps the dialog open.
    int32_t OnOK();
    QLineEdit* nameEdit() const { return edit_; }
    std::string name;   // Windows-1252, at most 28 characters, trailing blanks cut

private:
    QLineEdit* edit_ = nullptr;   // 3600
};

// "Set Location...": runs the dialog; after OK writes the view partially,
// recomputes the solar system for the new site, closes the data boxes and
// redraws. After Cancel nothing changes.
void OnSetLocation();
