// "Compute Sun / Moon / Planet Tracks" (dialog 153, the hub's "Create Planet
// Tracks"): the start, and for the Sun, the Moon and the planets a step
// (days and hours) and a number of points. OK stores everything in
// g_planetTrackParams, the Local Time / UT choice included, and nothing
// before every field has passed; the hub then writes planets.trk.
#pragma once

#include <QDialog>
#include <cstdint>

class CComputeSunMoonPlanetTracksDlg : public QDialog {
public:
    explicit CComputeSunMoonPlanetTracksDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnReferenceTime();
    void OnSystemClock();
    int32_t OnOK();   // kDialogOk, or 0 when a field was refused
    int32_t OnCancel();
};

// The hub's button: the dialog, then planets.trk computed after OK. True when written.
bool RunComputePlanetTracks(QWidget* parent);
