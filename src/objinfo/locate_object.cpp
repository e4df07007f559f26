#include "objinfo/locate_object.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "chart/field_navigation.h"
#include "chart/render_pass.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"
#include "deepsky/user_data_import.h"
#include "images/thumbnails.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/data_win.h"
#include "objinfo/locate_double.h"
#include "objinfo/objinfo_globals.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "solarsys/solar_bodies.h"
#include "stars/double_star_files.h"
#include "ui/ui_helpers.h"

namespace {

const char* const kBodyNames[] = {
    "SUN",     "MOON",     "MERCURY",  "VENUS",     "MARS",    "JUPITER", "SATURN",   "URANUS",  "NEPTUNE",
    "PLUTO",   "DEIMOS",   "PHOBOS",   "IO",        "EUROPA",  "GANYMEDE", "CALLISTO", "ALMATHEA", "HIMALIA",
    "ELARA",   "PASIPHAE", "SINOPE",   "LYSITHEA",  "CARME",   "ANANKE",  "LEDA",     "THEBE",   "MIMAS",
    "ENCELADUS", "TETHYS", "DIONE",    "RHEA",      "TITAN",   "HYPERION", "IAPETUS", "PHOEBE",  "TRITON",
    "NEREID",  "ARIEL",    "UMBRIEL",  "TITANIA",   "OBERON",  "MIRANDA", "CHARON",
};
constexpr int32_t kBodyNameCount = static_cast<int32_t>(sizeof kBodyNames / sizeof kBodyNames[0]);

bool StartsWith(const uint8_t* name, const char* prefix)
{
    return std::memcmp(name, prefix, std::strlen(prefix)) == 0;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// "ADS" names: every digit of the normalised name, in order, as one number
// (so "ADS 5 AB" is ADS 5). False when there is no digit or the number
// exceeds any ADS number.
bool AdsNumberOf(const uint8_t* name, int32_t* number)
{
    int64_t n = 0;
    bool digit = false;
    for (int32_t i = 0; i < kNormalisedNameBytes; ++i) {
        if (!IsDigit(name[i]))
            continue;
        digit = true;
        n = n * 10 + (name[i] - '0');
        if (n > kAdsNumberMax)
            return false;
    }
    *number = static_cast<int32_t>(n);
    return digit;
}

// The first enabled user data definition holding an object of this exact
// name (as typed, case counts).
int32_t FindUserDataObject(const char* text, float* ra, int32_t* dec)
{
    if (g_userDataEnabledCount <= 0)
        return 0;
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(g_userDataDefinitions.size()), kUserDataMaxDefinitions);
    for (int32_t i = 0; i < count; ++i)
        if (g_userDataDefinitions[static_cast<size_t>(i)].enabled == 1 &&
            FindUserDataObjectByName(text, i, ra, dec) == 1)
            return 1;
    return 0;
}

// The resolver; *commonName is set when the names file gave the place (a
// star's or a deep-sky object's name: the file does not say which).
int32_t Resolve(const char* text, float* ra, int32_t* dec, int32_t* kind, bool* commonName)
{
    *commonName = false;
    uint8_t name[kNormalisedNameBytes];
    NormaliseObjectName(text, name);
    // Variable and double stars by their catalogue designations: a GCVS or
    // NSV name that finds nothing goes on to the next rows; an ADS name
    // that finds nothing ends the search.
    if (StartsWith(name, "VS") && g_haveGcvsData != 0 && LookupGcvsStar(name, ra, dec) == 1) {
        *kind = kBoxGcvs;
        return 1;
    }
    if (StartsWith(name, "NSV") && g_nsvFilePresent != 0 && LookupNsvStar(name, ra, dec) == 1) {
        *kind = kBoxNsv;
        return 1;
    }
    if (StartsWith(name, "ADS")) {
        int32_t ads = 0;
        if (!AdsNumberOf(name, &ads) || LookupAdsDoubleStar(ads, ra, dec) != 1)
            return 0;
        *kind = kBoxDouble;
        return 1;
    }
    // Star catalogue numbers: a digit after a known prefix that finds nothing
    // ends the search; letters after it go on to the names. GSC numbers are
    // looked up only while the GSC folder holds zone files; a GSC name that
    // finds nothing goes on.
    struct StarRule {
        const char* prefix;
        int32_t (*lookup)(const uint8_t*, float*, int32_t*);
        int32_t digitAt;   // -1: never ends the search
        bool gscZonesOnly;
    } static const kStarRules[] = {
        {"SAO", LookupSaoStar, 3, false},
        {"HD", LookupHdStar, 2, false},
        {"GSC", LookupGscStar, -1, true},
        {"PPM", LookupPpmStar, 3, false},
        {"HIP", LookupHipparcosStar, 3, false},
        {"TYC", LookupGscStar, 3, false},
    };
    for (const StarRule& rule : kStarRules) {
        if (!StartsWith(name, rule.prefix) || (rule.gscZonesOnly && g_gscRegionLayout != 0))
            continue;
        if (rule.lookup(name, ra, dec) == 1) {
            *kind = kBoxStar;
            return 1;
        }
        if (rule.digitAt >= 0 && IsDigit(name[rule.digitAt]))
            return 0;
    }
    if (LookupCommonName(name, ra, dec) == 1) {
        *kind = kBoxDso;   // the names file carries no kind; Locate finds out which object stands there
        *commonName = true;
        return 1;
    }
    if (ViewParams.showAuxiliaryDsos != 0 && ViewParams.auxDsoFile[0] != '\0') {
        char typed[kNormalisedNameBytes + 1] = {};
        std::memcpy(typed, name, kNormalisedNameBytes);
        for (char& c : typed)
            if (static_cast<uint8_t>(c) == kNamePad)
                c = '\0';
        int32_t index = 0;
        if (FindAuxDsoByDesignation(typed, &index) == 1 && g_auxDsoTable != nullptr && index >= 0 &&
            index < g_auxDsoCount) {
            const DsoRecord& r = g_auxDsoTable[index].base;
            *ra = static_cast<float>(r.ra) / 100.0f;
            *dec = r.dec >= 0 ? (r.dec + 5) / 10 : (r.dec - 5) / 10;
            *kind = kBoxDso;
            return 1;
        }
    }
    char field[21];
    std::memset(field, 0, sizeof field);
    std::snprintf(field, sizeof field, "%s", text);
    int32_t record = 0, source = 0;
    if (FindDsoByDesignation(field, &record, &source) == 1) {
        const bool mac = source == kSourceMac;
        const DsoRecord* r = nullptr;
        if (mac && g_macTable != nullptr && record >= 0 && record < g_macCount)
            r = &g_macTable[record];
        else if (!mac && g_dsoTable != nullptr && record >= 0 && record < g_dsoCount)
            r = &g_dsoTable[record];
        if (r != nullptr) {
            *ra = static_cast<float>(r->ra) / 100.0f;
            *dec = r->dec / 10;
            *kind = kBoxDso;
            LoadAutoThumbnail(record, mac ? kSourceMac : kSourcePrimary, r->identity);
            return 1;
        }
    }
    for (int32_t body = 0; body < kBodyNameCount && body < kSolarBodyCount; ++body) {
        const size_t n = std::strlen(kBodyNames[body]);
        if (std::memcmp(name, kBodyNames[body], n) != 0)
            continue;
        if (g_solarBodies[body].ra < 0.0f) {
            ShowMessageOk("Planet position has not been computed.");
            continue;
        }
        *ra = g_solarBodies[body].ra;
        *dec = g_solarBodies[body].dec;
        *kind = kBoxSolarSystem;
        if (body == 0)
            ViewParams.sunSelected = 1;
        else if (body == 1)
            ViewParams.moonSelected = 1;
        else if (body <= 9)
            ViewParams.ssShowPlanets = 1;
        else
            ViewParams.ssShowSatellites = 1;
        return 1;
    }
    char typed[kDesignationChars + 1] = {};
    std::snprintf(typed, sizeof typed, "%s", text);
    if (FindUserDataObject(typed, ra, dec) == 1) {
        *kind = kBoxUserData;
        return 1;
    }
    return 0;
}

} // namespace

// --- the resolver ---

int32_t ResolveObjectName(const char* text, float* ra, int32_t* dec, int32_t* kind)
{
    bool commonName = false;
    return Resolve(text, ra, dec, kind, &commonName);
}

// --- the command ---

void LocateObjectByName()
{
    CEnterObjectDesignationDlg dialog(nullptr);
    dialog.okButtonMode = 0;
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    float ra = 0.0f;
    int32_t dec = 0, kind = 0;
    bool commonName = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t found = Resolve(g_enteredDesignation, &ra, &dec, &kind, &commonName);
    QApplication::restoreOverrideCursor();
    // A name that was not found stays out of the history, where it would
    // only be offered again.
    if (found == 0) {
        ShowMessageOk(std::string(g_enteredDesignation) + " not found in database.");
        return;
    }
    AddToLocateHistory();
    SetChartCentre(ra, dec);
    g_gotoTargetRa = ra;
    g_gotoTargetDec = dec;
    FinishMove(kMoveAll);
    // The box of the located object only: a pick at the centre that finds
    // another object (the located one is not drawn at this field, or a
    // neighbour is nearer) opens none.
    const int32_t cx = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
    const int32_t cy = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
    if (commonName) {
        // A star's name or a deep-sky object's: the star at the place first,
        // since a cluster or nebula round a named star is near it too.
        if (ShowDataBoxOfObjectAt(kBoxStar, cx, cy, ra, dec) == 0)
            (void)ShowDataBoxOfObjectAt(kBoxDso, cx, cy, ra, dec);
        return;
    }
    if (kind < 0 || kind >= kBoxKindCount || kind == kBoxUsno)
        return;
    (void)ShowDataBoxOfObjectAt(kind, cx, cy, ra, dec);
}

void ConnectObjInfoCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdLocateObject, LocateObjectByName);
    registry.Connect(kCmdLocateDouble, LocateDoubleStar);
}
