// The Database Utility's list filter: the rule by which an object of the
// primary database or the auxiliary file is listed, the reader of an RA / Dec
// pair of edit fields, and the three filter dialogs of the window's
// "Filters" menu ("Set Filter Parameters", "Select Object Types", "Select
// Constellations"; the catalogues use the catalogue filter dialog in its list
// mode).
//
// The settings are the globals of settings/stored_settings.h, stored in
// dbinit.ovp (WriteDbInitDefaults): g_dsoListMagMin/Max (tenths),
// g_dsoListSizeMin/Max (in g_dsoListSizeUnit), g_dsoFilterRaMin/Max (0.01 s),
// g_dsoListDecMin/Max (0.1"), g_dsoListIncludeUnknownMag,
// g_dsoListIncludeUnknownSize, g_dsoFilterIgnore[0-3] (Ignore RA, Dec,
// magnitude, size), g_dsoListTypeOn, g_dsoListCatalogueOn (1 = listed),
// g_dsoConstFilter. g_dsoListSizeUnit is not stored: every start begins with
// arc minutes.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// Unit of the size limits: 0 arc minutes, 1 arc seconds.
extern int32_t g_dsoListSizeUnit;
// 1 once a filter dialog of the Database Utility was closed with OK; cleared
// when the window opens, read when it closes.
extern int32_t g_dbUtilFiltersChanged;

// Ignore flags in g_dsoFilterIgnore.
enum DsoListIgnoreRow : int32_t {
    kIgnoreRa = 0,
    kIgnoreDec = 1,
    kIgnoreMag = 2,
    kIgnoreSize = 3,
};

// A snapshot of the list filter settings, so the predicate is pure.
struct DsoListFilter {
    int32_t magMin = 0, magMax = 200;   // tenths
    float sizeMinArcsec = 0.0f, sizeMaxArcsec = 0.0f;
    int32_t raMin = 0, raMax = 8640000;   // 0.01 s
    int32_t decMin = -3240000, decMax = 3240000;   // 0.1"
    bool ignoreRa = false, ignoreDec = false, ignoreMag = false, ignoreSize = false;
    bool includeUnknownMag = true, includeUnknownSize = true;
    bool typeOn[21] = {};
    bool catalogueTest = false;   // g_dsoListCatalogueFilterActive
    bool catalogueOn[157] = {};
    bool constellationOn[88] = {};
};

// The filter as the globals hold it now.
DsoListFilter CurrentDsoListFilter();

// What the filter reads of one object.
struct DsoListCandidate {
    int32_t type = 0;            // 0-31
    int32_t ra = 0;              // 0.01 s
    int32_t dec = 0;             // 0.1"
    int32_t magnitude = 0;       // tenths, 0 none
    int32_t majorAxis = 0;       // tenths of the unit, 0 none
    bool sizeInArcsec = false;   // type byte bit 1
    int32_t constellation = 127;
    // Catalogue numbers of every designation; only read when takesCatalogueTest.
    const uint8_t* catalogues = nullptr;
    int32_t catalogueCount = 0;
    bool takesCatalogueTest = false;   // objects of dsodata.bin in the primary list
};

// True when the object passes every test of the filter. Group markers (21)
// and types above 20 never pass; constellation 127 (none) and other indexes
// beyond the table pass the constellation test. All limits are inclusive; a
// high RA below the low one wraps through 0h.
[[nodiscard]] bool PassesDsoListFilter(const DsoListFilter& filter, const DsoListCandidate& object);

// An RA / Dec pair read from two field texts.
struct RaDecFields {
    float raH = 0, raM = 0, raS = 0;
    float decD = 0, decM = 0, decS = 0;
    int32_t decSign = 1;
};

// Right ascension in 0.01 s of time from hours, minutes and seconds:
// h x 360000 + m x 6000 + s x 100 + 0.005, truncated (worked in double).
[[nodiscard]] int32_t RaHundredthsOfSecond(double hours, double minutes, double seconds);
// Declination in 0.1 arc second from degrees, arc minutes and arc seconds:
// d x 36000 + m x 600 + s x 10 + 0.05, truncated, times sign (+1 or -1).
[[nodiscard]] int32_t DecTenthsOfArcsec(int32_t sign, double degrees, double arcMinutes, double arcSeconds);

// Which field a parse failed in and its message.
struct RaDecParseResult {
    bool ok = false;
    int32_t badField = 0;   // 0 RA, 1 Dec
    const char* message = nullptr;
};

// The pure part of ValidateRaDecFields: up to three numbers per field (two:
// seconds 0; one: minutes and seconds 0); the Dec text may start with
// -, s, S (south) or +, n, N (north) after leading blanks. A negative part
// ("12 -30 0", "-5 -30") is refused with its field's range message.
[[nodiscard]] RaDecParseResult ParseRaDecTexts(const std::string& raText, const std::string& decText,
                                               RaDecFields* out);

// Reads the edit fields named raId and decId of dialog; 1 when both are
// valid, 0 after it showed the message and focused the bad field with its
// text selected.
[[nodiscard]] int32_t ValidateRaDecFields(QDialog* dialog, int32_t raId, int32_t decId, float* raH,
                                          float* raM, float* raS, float* decD, float* decM, float* decS,
                                          int32_t* decSign);

// Shows text and focuses control id of dialog with its text selected.
void ReportFieldError(QDialog* dialog, int32_t id, const std::string& text);

// "Set Filter Parameters": magnitude, size, RA and Dec rows with Ignore
// boxes. Ignore boxes store their flag at once (the opener restores on
// Cancel). OnOK stores each value as read; 0 keeps the dialog open.
class CSetFilterParametersDlg : public QDialog {
public:
    explicit CSetFilterParametersDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnIgnore(int32_t row);   // kIgnoreRa ... kIgnoreSize
    int32_t OnOK();
    QLineEdit* edit(int32_t id) const;   // 3600-3607
    QCheckBox* check(int32_t id) const;  // 1019-1022, 3608, 3609

private:
    void EnableRows();
    QRadioButton* arcMin_ = nullptr;
    QRadioButton* arcSec_ = nullptr;
};

// "Select Object Types": boxes 3500-3520; OK stores g_dsoListTypeOn.
class CSelectObjectTypesDlg : public QDialog {
public:
    explicit CSelectObjectTypesDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnAll(bool on);   // "All ON" / "All OFF": flags and boxes at once
    int32_t OnOK();
    std::vector<QCheckBox*> boxes;
};

// "Select Constellations": boxes 3500-3587; OK stores g_dsoConstFilter.
class CSelectConstellationsDlg : public QDialog {
public:
    explicit CSelectConstellationsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnAll(bool on);   // the boxes only
    int32_t OnOK();
    std::vector<QCheckBox*> boxes;
};

// The four commands of the "Filters" menu; each restores what its dialog
// may have changed on Cancel and sets g_dbUtilFiltersChanged on OK.
void OnDbUtilLimits(QWidget* parent);
void OnDbUtilTypes(QWidget* parent);
void OnDbUtilCatalogs(QWidget* parent);
void OnDbUtilConstellation(QWidget* parent);
