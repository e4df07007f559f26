// The SolarSys hub ("Compute / Select Solar System Objects"), "Locate Solar
// System Object" and the one centring routine every solar-system locate
// uses.
//
// Both dialogs are built, initialised with OnInitDialog and run through
// RunModalDialog; controls carry their numbers as object names. The hub's
// check boxes are stored on OK only; its buttons act at once.
#pragma once

#include <QDialog>
#include <cstdint>

class CommandRegistry;

inline constexpr int32_t kCmdSelectComputeObjects = 32805;
inline constexpr int32_t kCmdLocateSolarSystemObject = 33142;
inline constexpr int32_t kSolarSystemDataBoxKind = 6;

// Centres the chart on ra (seconds of time) and dec (arc seconds): the
// chart moved for the telescope, the data boxes closed, the centre and its
// copies set, Zenith Up recomputed, the chart redrawn; then the solar-system
// data box opens for the object at the middle of the plot (when that box is
// connected).
void CenterOnSolarSystemObject(float ra, int32_t dec);

// Sends a frame command (solarsys/solar_command_ids.h) up through
// g_chartHooks.sendMainFrameCommand; nothing when that hook is not connected.
void SendSolarFrameCommand(int32_t commandId);

class CComputeSelectSolarSystemObjectsDlg : public QDialog {
public:
    explicit CComputeSelectSolarSystemObjectsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnPlanets();
    void OnAllTracks(bool checked);
    void OnComputePositions();
    void OnComputeAsteroids();
    int32_t OnOK();
    int32_t OnCancel();
};

// Left list 3500 (the 43 bodies), right list 3502 (planet tracks), Locate
// 3501 and 3503, Locate Comet 3504. A locate closes the dialog with OK after centring.
class CLocateSolarSystemObjectDlg : public QDialog {
public:
    explicit CLocateSolarSystemObjectDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnLocateBody();
    int32_t OnLocateTrack();
    int32_t OnLocateComet();
    int32_t OnOK();
    int32_t OnCancel();
    int32_t cometActivationChanged = 0;
};

// Connects the hub (32805) and Locate Solar System Object (33142); frame,
// the main frame, is the dialogs' parent (null in tests), and the hub's OK
// refreshes the solar-system toolbar when it is set.
void ConnectSolarSystemDialogs(CommandRegistry& registry, QWidget* frame);
