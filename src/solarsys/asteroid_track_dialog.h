// "Create Asteroid Track" (dialog 109; command 32812 and the hub's button):
// an asteroid of the selected element file by name or number, then the
// request fields shared with Create Comet Track; OK validates, remembers the
// request in g_trackDefaults and builds the track.
#pragma once

#include <QDialog>
#include <cstdint>

class CommandRegistry;

inline constexpr int32_t kCmdCreateAsteroidTrack = 32812;

class CCreateAsteroidTrackDlg : public QDialog {
public:
    explicit CCreateAsteroidTrackDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // 1 after the track was built (the dialog closes), 0 when refused.
    int32_t OnOK();
    int32_t OnCancel();
};

// The asteroid track dialog, or the track-limit message with 20 tracks.
void RunCreateAsteroidTrack(QWidget* parent);

void ConnectAsteroidTrackDialog(CommandRegistry& registry, QWidget* parent);
