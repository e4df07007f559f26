// "Create Comet Track" (32811, and the hub's button): a comet of comet.txt,
// the start, the step and the number of points; OK validates every field,
// remembers the request in g_trackDefaults and builds the track
// (BuildMinorBodyTrack), which centres the chart on its first point.
#pragma once

#include <QDialog>
#include <cstdint>

class CommandRegistry;

inline constexpr int32_t kCmdCreateCometTrack = 32811;

class CCreateCometTrackDlg : public QDialog {
public:
    explicit CCreateCometTrackDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnReferenceTime();
    void OnSystemClock();
    // 1 after the track was built (the dialog closes), 0 when refused.
    int32_t OnOK();
    int32_t OnCancel();
};

// The comet track dialog, or the track-limit message with 20 tracks.
void RunCreateCometTrack(QWidget* parent);

void ConnectTrackDialogs(CommandRegistry& registry);
