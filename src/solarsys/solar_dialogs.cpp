/*
 * Builds two modal dialogs: one edits the solar-system display switches and starts computations,
 * the other centres the chart on a chosen body, track or comet. Controls are looked up by number,
 * so a constructor has to create them before OnInitDialog or a handler asks for them. The command
 * handlers at the end create a dialog on the stack, fill it, run it, then redraw the chart or tick
 * menu items. The body, track and comet locates share one path: get a position, turn on the
 * matching switch in ViewParams, centre the chart, close with OK.
 */
#include "solarsys/solar_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>

#include "chart/field_navigation.h"
#include "chart/render_pass.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_dialogs.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/asteroid_track_dialog.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/ephemeris_listings.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/planet_track_dialog.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_command_ids.h"
#include "solarsys/subset_dialogs.h"
#include "solarsys/track_dialogs.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

// Handed to the planet, comet and asteroid computations alike, so the hub's buttons pass no date
// of their own.
constexpr double kCurrentTime = -1.0;
constexpr uint32_t kDonePopupMs = 500;
constexpr int32_t kCentreOfScreen = 0;
// A handler that returns this has not called done(), so the modal loop keeps running. The tests
// compare it with a literal 0.
constexpr int32_t kLocateKeptOpen = 0;   // the dialog stays open

const char kNotAvailable[] = "Data for this object is not available.";
// Fills the track list when there is no track file. OnLocateTrack recognises that state by the
// number of rows, not by this text.
const char kNoTracks[] = "No Tracks Defined";

// Hub controls.
enum : int32_t {
    kAllTracks = 3400,
    kNoneTracks = 3401,
    kSun = 3500,
    kMoon = 3501,
    kPlanets = 3502,
    kSatellites = 3503,
    kComputePositions = 3504,
    kPlanetEphemerides = 3505,
    kComets = 3506,
    kCometEphemerides = 3507,
    kAsteroids = 3508,
    kComputeAsteroids = 3509,
    kSelectAsteroidFile = 3510,
    kSetDateTime = 3511,
    // First of a run of ids, one for each track body: body 5, Jupiter, gets 3515 + 5 = 3520. The
    // run has to end before 3525, so more than ten track bodies would need new numbers.
    kFirstTrack = 3515,
    kCreatePlanetTracks = 3525,
    kTrackEphemerides = 3526,
    kShowTracks = 3527,
    kCreateCometTrack = 3528,
    kConnectTrackPoints = 3529,
    kCreateAsteroidTrack = 3530,
    kConnectPlanetPoints = 3532,
};

// Locate controls.
enum : int32_t {
    // These values overlap the hub's on purpose of lookup only: DialogControl searches within the
    // dialog it is given, so 3500 is the Sun box in the hub and the body list here.
    kBodyList = 3500,
    kLocateBody = 3501,
    kTrackList = 3502,
    kLocateTrack = 3503,
    kLocateComet = 3504,
    kLocateAsteroid = 3505,
    kListAsteroids = 3506,
    kMinorTracks = 3507,
};

// Stores the number as the object name, which is how DialogControl finds the list later. The
// parent owns the widget through Qt's object tree, so callers never delete it.
QListWidget* NamedList(QWidget* parent, int32_t id)
{
    auto* w = new QListWidget(parent);
    w->setObjectName(QString::number(id));
    return w;
}

// A template because OnOK and OnCancel are plain members of the two dialog classes, not part of
// QDialog. Without Cancel the single button reads Close but still has the id kDialogOk and runs
// OnOK.
template <class Dialog>
void AddCloseRow(Dialog* dialog, QBoxLayout* layout, bool withCancel)
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    auto* ok = Named<QPushButton>(dialog, kDialogOk, withCancel ? "OK" : "Close");
    ok->setDefault(true);
    row->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnOK(); });
    if (withCancel) {
        auto* cancel = Named<QPushButton>(dialog, kDialogCancel, "Cancel");
        // Buttons in a QDialog are auto-default, so a focused Cancel would otherwise take the
        // Enter key away from OK.
        cancel->setAutoDefault(false);
        row->addWidget(cancel);
        QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnCancel(); });
    }
    layout->addLayout(row);
}

// One entry of the Single Points column. The order of the entries decides the grid rows, and the
// buttons beside them rely on it.
struct CheckRow {
    int32_t id;
    const char* text;
};

}  // namespace

void CenterOnSolarSystemObject(float ra, int32_t dec)
{
    // The centre has to be set before FinishMove, whose redraw flag draws the chart at the new
    // place. The data box comes last, because the same call closes open boxes.
    SetChartCentre(ra, dec);
    FinishMove(kMoveScope | kMoveCloseBoxes | kMoveZenithUp | kMoveRedraw);
    // The + 1 rounds an odd sum up: plot edges 10 and 809 give (10 + 809 + 1) / 2 = 410, where
    // plain integer division would give 409.
    if (g_shellHooks.showDataBox != nullptr)
        g_shellHooks.showDataBox(kSolarSystemDataBoxKind, (ChartState.plotLeft + ChartState.plotRight + 1) / 2,
                                 (ChartState.plotTop + ChartState.plotBottom + 1) / 2);
}

void SendSolarFrameCommand(int32_t commandId)
{
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(commandId, 0);
}

// --- the hub ---

CComputeSelectSolarSystemObjectsDlg::CComputeSelectSolarSystemObjectsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Compute / Select Solar System Objects"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    // The label takes row 0 and the six boxes rows 1 to 6. The buttons in column 1 use literal
    // rows that match: 1 beside Sun, 2 beside Moon, 5 beside Comets, 6 beside Asteroids. A new box
    // in the list means moving those numbers too.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Single Points"), this), row++, 0);
    for (CheckRow c : {CheckRow{kSun, "Sun"}, {kMoon, "Moon"}, {kPlanets, "Planets"}, {kSatellites, "Satellites"},
                       {kComets, "Comets"}, {kAsteroids, "Asteroids"}})
        grid->addWidget(Named<QCheckBox>(this, c.id, c.text), row++, 0);
    auto* compute = Named<QPushButton>(this, kComputePositions, "Compute Positions");
    // Carries the same caption as the button above. Only the row tells the user them apart: this
    // one sits beside Asteroids, the other covers planets and comets.
    auto* computeAsteroids = Named<QPushButton>(this, kComputeAsteroids, "Compute Positions");
    grid->addWidget(compute, 1, 1);
    grid->addWidget(Named<QPushButton>(this, kPlanetEphemerides, "Planet Ephemerides"), 2, 1);
    grid->addWidget(Named<QPushButton>(this, kCometEphemerides, "Comet Ephemerides"), 5, 1);
    grid->addWidget(computeAsteroids, 6, 1);
    auto* selectFile = Named<QPushButton>(this, kSelectAsteroidFile, "Select Asteroid File");
    grid->addWidget(selectFile, 7, 1);
    auto* setDateTime = Named<QPushButton>(this, kSetDateTime, "Set Date/Time");
    grid->addWidget(setDateTime, 8, 1);

    // Counts on past the body boxes, so the controls under them move down by themselves if
    // kPlanetTrackBodies grows.
    int trackRow = 0;
    grid->addWidget(new QLabel(QStringLiteral("Tracks"), this), trackRow++, 2);
    for (int32_t body = 0; body < kPlanetTrackBodies; ++body)
        grid->addWidget(Named<QCheckBox>(this, kFirstTrack + body, kSolarBodyNames[body]), trackRow++, 2);
    auto* all = Named<QPushButton>(this, kAllTracks, "All");
    auto* none = Named<QPushButton>(this, kNoneTracks, "None");
    grid->addWidget(all, 1, 3);
    grid->addWidget(none, 2, 3);
    grid->addWidget(Named<QCheckBox>(this, kConnectPlanetPoints, "Connect Planet Points"), trackRow++, 2);
    auto* planetTracks = Named<QPushButton>(this, kCreatePlanetTracks, "Create Planet Tracks");
    grid->addWidget(planetTracks, trackRow++, 2);
    grid->addWidget(Named<QPushButton>(this, kTrackEphemerides, "Planet Ephemerides"), trackRow++, 2);
    // Qt shows && as one ampersand; a single & would turn the next character into a shortcut key.
    grid->addWidget(Named<QCheckBox>(this, kShowTracks, "Comet && Asteroid Tracks"), trackRow++, 2);
    grid->addWidget(Named<QCheckBox>(this, kConnectTrackPoints, "Connect Track Points"), trackRow++, 2);
    auto* cometTrack = Named<QPushButton>(this, kCreateCometTrack, "Create Comet Track");
    grid->addWidget(cometTrack, trackRow++, 2);
    auto* asteroidTrack = Named<QPushButton>(this, kCreateAsteroidTrack, "Create Asteroid Track");
    grid->addWidget(asteroidTrack, trackRow++, 2);
    layout->addLayout(grid);
    AddCloseRow(this, layout, true);

    // The clicked signal comes from a click, not from setChecked, so filling the boxes does not
    // run this handler; OnInitDialog calls OnPlanets itself.
    QObject::connect(qobject_cast<QCheckBox*>(DialogControl(this, kPlanets)), &QCheckBox::clicked, this,
                     [this] { OnPlanets(); });
    QObject::connect(all, &QPushButton::clicked, this, [this] { OnAllTracks(true); });
    QObject::connect(none, &QPushButton::clicked, this, [this] { OnAllTracks(false); });
    QObject::connect(compute, &QPushButton::clicked, this, [this] { OnComputePositions(); });
    QObject::connect(cometTrack, &QPushButton::clicked, this, [this] { RunCreateCometTrack(this); });
    // The chart's own Set Date / Time: the view's time stored, the solar system recomputed, the chart redrawn.
    QObject::connect(setDateTime, &QPushButton::clicked, this, [] { SendSolarFrameCommand(kCmdFrameSetDateTime); });
    QObject::connect(selectFile, &QPushButton::clicked, this, [this] { (void)RunSelectOrFilterAsteroidFile(this); });
    QObject::connect(planetTracks, &QPushButton::clicked, this, [this] { (void)RunComputePlanetTracks(this); });
    QObject::connect(asteroidTrack, &QPushButton::clicked, this, [this] { RunCreateAsteroidTrack(this); });
    QObject::connect(computeAsteroids, &QPushButton::clicked, this, [this] { OnComputeAsteroids(); });
    const struct {
        int32_t id;
        bool (*write)();
    } listings[] = {{kPlanetEphemerides, WriteSolarSystemEphemeris},
                    {kCometEphemerides, WriteCometEphemeris},
                    {kTrackEphemerides, WritePlanetTrackEphemeris}};
    // The function pointer is captured by value because the table and the loop variable are gone
    // once the constructor returns, long before a click.
    for (const auto& listing : listings)
        QObject::connect(qobject_cast<QPushButton*>(DialogControl(this, listing.id)), &QPushButton::clicked, this,
                         [write = listing.write] { (void)write(); });
}

// Has to run between construction and the modal loop. Without it OnOK would write the boxes'
// initial states over the settings in ViewParams.
void CComputeSelectSolarSystemObjectsDlg::OnInitDialog()
{
    SetControlChecked(this, kSun, ViewParams.sunSelected != 0);
    SetControlChecked(this, kMoon, ViewParams.moonSelected != 0);
    SetControlChecked(this, kPlanets, ViewParams.ssShowPlanets != 0);
    SetControlChecked(this, kSatellites, ViewParams.ssShowSatellites != 0);
    SetControlChecked(this, kComets, ViewParams.ssShowComets != 0);
    SetControlChecked(this, kAsteroids, ViewParams.ssShowAsteroids != 0);
    for (int32_t body = 0; body < kPlanetTrackBodies; ++body)
        SetControlChecked(this, kFirstTrack + body, ViewParams.planetTrackFlags[body] != 0);
    SetControlChecked(this, kConnectPlanetPoints, ViewParams.connectPlanetTrackPoints != 0);
    SetControlChecked(this, kShowTracks, ViewParams.showTracks != 0);
    SetControlChecked(this, kConnectTrackPoints, ViewParams.connectTrackPoints != 0);
    OnPlanets();
}

// Disables the Satellites box without unticking it, so its tick survives switching Planets off and
// on, and OnOK stores it as it stands.
void CComputeSelectSolarSystemObjectsDlg::OnPlanets()
{
    if (QWidget* satellites = DialogControl(this, kSatellites))
        satellites->setEnabled(IsControlChecked(this, kPlanets));
}

// Changes the boxes only. The flags reach ViewParams in OnOK, so Cancel still drops an All or
// None.
void CComputeSelectSolarSystemObjectsDlg::OnAllTracks(bool checked)
{
    for (int32_t body = 0; body < kPlanetTrackBodies; ++body)
        SetControlChecked(this, kFirstTrack + body, checked);
}

// Works on the stored positions at once and does not redraw. The command handler redraws when the
// hub closes, so new positions show even after Cancel.
void CComputeSelectSolarSystemObjectsDlg::OnComputePositions()
{
    ComputePlanetPositions(kCurrentTime, 0, 0);
    ComputeCometPositions(kCurrentTime, 0, 0);
    ShowTimedPopup(this, "Done", kDonePopupMs, kCentreOfScreen, kCentreOfScreen);
}

void CComputeSelectSolarSystemObjectsDlg::OnComputeAsteroids()
{
    (void)ComputeAsteroidPositionsFile(-1, kCurrentTime);
}

// Writes each switch as 0 or 1 before calling done(), because the command handler reads ViewParams
// for the menu ticks as soon as the modal run returns. The result is also returned, which lets a
// scripted test step pass it on.
int32_t CComputeSelectSolarSystemObjectsDlg::OnOK()
{
    ViewParams.sunSelected = IsControlChecked(this, kSun) ? 1 : 0;
    ViewParams.moonSelected = IsControlChecked(this, kMoon) ? 1 : 0;
    ViewParams.ssShowPlanets = IsControlChecked(this, kPlanets) ? 1 : 0;
    ViewParams.ssShowSatellites = IsControlChecked(this, kSatellites) ? 1 : 0;
    ViewParams.ssShowComets = IsControlChecked(this, kComets) ? 1 : 0;
    ViewParams.ssShowAsteroids = IsControlChecked(this, kAsteroids) ? 1 : 0;
    for (int32_t body = 0; body < kPlanetTrackBodies; ++body)
        ViewParams.planetTrackFlags[body] = IsControlChecked(this, kFirstTrack + body) ? 1 : 0;
    ViewParams.connectPlanetTrackPoints = IsControlChecked(this, kConnectPlanetPoints) ? 1 : 0;
    ViewParams.showTracks = IsControlChecked(this, kShowTracks) ? 1 : 0;
    ViewParams.connectTrackPoints = IsControlChecked(this, kConnectTrackPoints) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

// Leaves the switches in ViewParams as they were, but undoes nothing the hub's buttons have
// already computed.
int32_t CComputeSelectSolarSystemObjectsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Locate Solar System Object ---

CLocateSolarSystemObjectDlg::CLocateSolarSystemObjectDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Locate Solar System Object"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Single Point"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Track"), this), 0, 1);
    // Row numbers in both lists serve directly as body indexes, so the lists must stay unsorted.
    auto* bodies = NamedList(this, kBodyList);
    auto* tracks = NamedList(this, kTrackList);
    grid->addWidget(bodies, 1, 0);
    grid->addWidget(tracks, 1, 1);
    auto* locateBody = Named<QPushButton>(this, kLocateBody, "Locate");
    auto* locateTrack = Named<QPushButton>(this, kLocateTrack, "Locate");
    grid->addWidget(locateBody, 2, 0);
    grid->addWidget(locateTrack, 2, 1);
    layout->addLayout(grid);
    auto* minor = new QHBoxLayout();
    auto* locateComet = Named<QPushButton>(this, kLocateComet, "Locate Comet");
    minor->addWidget(locateComet);
    auto* locateAsteroid = Named<QPushButton>(this, kLocateAsteroid, "Locate Asteroid");
    auto* listAsteroids = Named<QPushButton>(this, kListAsteroids, "List / Locate Asteroid");
    minor->addWidget(locateAsteroid);
    minor->addWidget(listAsteroids);
    auto* minorTracks = Named<QPushButton>(this, kMinorTracks, "Comet/Astrd Track");
    minor->addWidget(minorTracks);
    layout->addLayout(minor);
    AddCloseRow(this, layout, false);

    QObject::connect(locateBody, &QPushButton::clicked, this, [this] { (void)OnLocateBody(); });
    QObject::connect(locateTrack, &QPushButton::clicked, this, [this] { (void)OnLocateTrack(); });
    QObject::connect(locateComet, &QPushButton::clicked, this, [this] { (void)OnLocateComet(); });
    // Nothing is centred or switched on here, unlike the comet path; a true result just closes
    // this dialog with OK.
    QObject::connect(locateAsteroid, &QPushButton::clicked, this, [this] {
        if (RunLocateAsteroidByName(this))
            done(kDialogOk);
    });
    QObject::connect(listAsteroids, &QPushButton::clicked, this, [this] {
        if (RunListLocateAsteroids(this))
            done(kDialogOk);
    });
    QObject::connect(minorTracks, &QPushButton::clicked, this, [this] {
        // With no tracks the user gets a message instead of an empty dialog.
        if (g_minorBodyTracks.empty()) {
            ShowMessageOk("No comet/asteroid tracks have been defined.\nExecute a 'Create Track' function.");
            return;
        }
        CCometAsteroidTracksDlg tracks(this);
        tracks.OnInitDialog();
        (void)RunModalDialog(tracks);
        // The Locate dialog stays open behind the track dialog, so a change is redrawn now and not
        // when Locate closes.
        if (tracks.tracksChanged != 0)
            RedrawChart();
    });
    // A double click first makes the item current, so the handler can read currentRow just as the
    // Locate button does.
    QObject::connect(bodies, &QListWidget::itemDoubleClicked, this, [this] { (void)OnLocateBody(); });
    QObject::connect(tracks, &QListWidget::itemDoubleClicked, this, [this] { (void)OnLocateTrack(); });
}

// Clears both lists before filling them, so a repeated call does not double the rows.
void CLocateSolarSystemObjectDlg::OnInitDialog()
{
    auto* bodies = qobject_cast<QListWidget*>(DialogControl(this, kBodyList));
    bodies->clear();
    for (int32_t body = 0; body < kSolarBodyCount; ++body)
        bodies->addItem(QString::fromLatin1(kSolarBodyNames[body]));
    bodies->setCurrentRow(0);
    auto* tracks = qobject_cast<QListWidget*>(DialogControl(this, kTrackList));
    tracks->clear();
    // The track names are listed only if the track file is found in the current folder. Otherwise
    // the list holds one placeholder row, which can be selected but not located.
    if (!FindFileNoCase(".", kPlanetTracksFileName).empty()) {
        for (int32_t body = 0; body < kPlanetTrackBodies; ++body)
            tracks->addItem(QString::fromLatin1(kSolarBodyNames[body]));
    } else {
        tracks->addItem(QString::fromLatin1(kNoTracks));
    }
    tracks->setCurrentRow(0);
}

int32_t CLocateSolarSystemObjectDlg::OnLocateBody()
{
    auto* bodies = qobject_cast<QListWidget*>(DialogControl(this, kBodyList));
    const int32_t body = bodies != nullptr ? bodies->currentRow() : -1;
    // currentRow is -1 when nothing is selected, for instance in a list that was never filled.
    if (body < 0 || body >= kSolarBodyCount)
        return kLocateKeptOpen;
    const SolarBodyRecord& r = g_solarBodies[body];
    // A negative right ascension marks a body without a computed position. The test comes before
    // any switch is changed, so a refused locate leaves chart and settings alone.
    if (r.ra < 0.0f) {
        ShowMessageOk(kNotAvailable);
        return kLocateKeptOpen;
    }
    // The planet test has only an upper bound, so the Sun and the Moon must be picked out before
    // it. Jupiter, index 5, falls through to ssShowPlanets, and a satellite reaches the last
    // branch.
    if (body == kBodySun)
        ViewParams.sunSelected = 1;
    else if (body == kBodyMoon)
        ViewParams.moonSelected = 1;
    else if (body < kComputedBodyCount)
        ViewParams.ssShowPlanets = 1;
    else
        ViewParams.ssShowSatellites = 1;
    // The switch is set before this call because the redraw happens inside it.
    CenterOnSolarSystemObject(r.ra, r.dec);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CLocateSolarSystemObjectDlg::OnLocateTrack()
{
    auto* tracks = qobject_cast<QListWidget*>(DialogControl(this, kTrackList));
    const int32_t body = tracks != nullptr ? tracks->currentRow() : -1;
    // A list of any other length is the placeholder list. Its one row is row 0, which would
    // otherwise pass as the first body.
    if (body < 0 || body >= kPlanetTrackBodies || tracks->count() != kPlanetTrackBodies)
        return kLocateKeptOpen;
    float ra = 0.0f;
    int32_t dec = 0;
    // Zero means no point was read for this body; the dialog then stays open and no flag changes.
    if (ReadPlanetTrackPoint(body, &ra, &dec) == 0)
        return kLocateKeptOpen;
    ViewParams.planetTrackFlags[body] = 1;
    CenterOnSolarSystemObject(ra, dec);
    done(kDialogOk);
    return kDialogOk;
}

// When no comet is located, the list's change mark is kept for the command handler, which redraws
// after the dialog closes. A successful locate needs no mark, since centring redraws the chart
// anyway.
int32_t CLocateSolarSystemObjectDlg::OnLocateComet()
{
    float ra = 0.0f;
    int32_t dec = 0;
    int32_t changed = 0;
    if (!RunCometListForLocate(this, &ra, &dec, &changed)) {
        cometActivationChanged = changed;
        return kLocateKeptOpen;
    }
    ViewParams.ssShowComets = 1;
    // The tick is set here because the Locate command's handler, unlike the hub's, updates no menu
    // items.
    CheckMainMenuItem(kCmdShowComets, 1);
    CenterOnSolarSystemObject(ra, dec);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CLocateSolarSystemObjectDlg::OnOK()
{
    done(kDialogOk);
    return kDialogOk;
}

// No button of this dialog is connected to it, but AddCloseRow's body is compiled for both dialog
// types and needs the member.
int32_t CLocateSolarSystemObjectDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

void ConnectSolarSystemDialogs(CommandRegistry& r, QWidget* frame)
{
    // The lambda outlives this call, so it holds a copy of the frame pointer; the frame has to
    // live as long as the command can be dispatched.
    r.Connect(kCmdSelectComputeObjects, [frame] {
        CComputeSelectSolarSystemObjectsDlg dialog(frame);
        dialog.OnInitDialog();
        // Cancel leaves the switches unchanged, so menu ticks and toolbar need updating only after
        // OK.
        if (RunModalDialog(dialog) == kDialogOk) {
            CheckMainMenuItem(kCmdShowComets, ViewParams.ssShowComets);
            CheckMainMenuItem(kCmdShowAsteroids, ViewParams.ssShowAsteroids);
            CheckMainMenuItem(kCmdShowTracks, ViewParams.showTracks);
            if (frame != nullptr)
                SendSolarFrameCommand(kCmdFrameRefreshSolarSystemToolbar);
        }
        // Runs after Cancel too, because the hub's buttons may have computed new positions or
        // tracks.
        RedrawChart();
    });
    r.Connect(kCmdLocateSolarSystemObject, [frame] {
        CLocateSolarSystemObjectDlg dialog(frame);
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
        // A successful locate has already redrawn the chart, so only a change of active comets
        // calls for another pass.
        if (dialog.cometActivationChanged != 0)
            RedrawChart();
    });
}
