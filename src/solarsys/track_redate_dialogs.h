// "Set New Starting Date/Time" (dialog 174) and the re-dating and listing
// buttons of "Comet / Asteroid Tracks": one track or all of them get new
// points from a new start (each keeps its spacing and number of points), and
// the track points are listed into ephem.txt.
#pragma once

#include <QDialog>
#include <cstdint>

class CSetNewStartingDateTimeDlg : public QDialog {
public:
    explicit CSetNewStartingDateTimeDlg(QWidget* parent = nullptr);
    // Shows start (year, month, day, hour, minute) and the Local Time / UT choice.
    void OnInitDialog(const int32_t start[5], int32_t useUt);
    void OnReferenceTime();
    void OnSystemClock();
    // Reads the fields into start / useUt and closes with OK; 0 when refused.
    int32_t OnOK();
    int32_t OnCancel();

    int32_t start[5] = {};
    int32_t useUt = 0;
};

// The re-dating of "Set New Start Date": slot, or -1 for all tracks. Runs the
// dialog with g_trackDefaults' start, stores the answer back and re-dates;
// true when the tracks changed.
bool RunRedateTracks(QWidget* parent, int32_t slot);
