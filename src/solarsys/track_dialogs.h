// "Create Comet Track" (32811, and the hub's button): a comet of comet.txt,
// the start, the step and the number of points; OK validates every field,
// remembers the request in g_trackDefaults and builds the track
// (BuildMinorBodyTrack), which centres the chart on its first point.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <string>

class CommandRegistry;

inline constexpr int32_t kCmdCreateCometTrack = 32811;
inline constexpr int32_t kCmdTrackOptionsLocateTrack = 32813;

class QVBoxLayout;

// --- the start date and time of a computation ---
// The track, re-dating and asteroid search dialogs ask for a start as year,
// month, day, hour and minute with a Local Time / UT choice, each dialog
// under its own control numbers.
struct StartFieldIds {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;   // the edits
    int32_t universalTime = 0;                                   // the UT radio button
};

// What the start fields must hold. Every dialog refuses a year, month or day
// that is not a number ("Invalid value for year.", "Invalid value for
// month.", "Invalid value for Starting Day."), a month outside 1 to 12 and a
// day outside 0 to 31, and an hour or minute that is not a number; a blank
// hour or minute is 0.
struct StartFieldRules {
    // Year 1900 to 2100, hour 0 to 23, minute 0 to 59; a re-dating passes
    // them on unchecked.
    bool checkRanges = true;
    // The day typed as a real number of at most 8 characters, refused unless
    // it is whole (a stored header keeps whole days).
    bool realDay = false;
};

// Reads and checks the five fields in their order into start (year, month,
// day, hour, minute); false after the message of the first refusal, with
// that field focused and selected.
[[nodiscard]] bool ReadStartFields(QDialog* dialog, const StartFieldIds& ids, const StartFieldRules& rules,
                                   int start[5]);
void FillStartFields(QDialog* dialog, const StartFieldIds& ids, const int start[5]);
// The start from the chart time (the computer clock when the chart follows
// it), or from the computer clock, in the time the dialog has chosen.
void FillStartFromChart(QDialog* dialog, const StartFieldIds& ids);
void FillStartFromClock(QDialog* dialog, const StartFieldIds& ids);
// The start from the chart's static time only: while the chart follows the
// computer clock there is none, and the user is told where to set one.
void FillStartFromStaticTime(QDialog* dialog, const StartFieldIds& ids);

// The start row of a search or track dialog, added to layout: the Year to
// Minute edits under their labels (each at most editWidth wide when it is
// above 0), then the Local Time (localTime) / UT choice and the Reference
// Time (1016) and System Clock (1015) buttons, which the caller connects.
struct StartTimeButtons {
    QPushButton* reference = nullptr;
    QPushButton* clock = nullptr;
};
StartTimeButtons AddStartFields(QDialog* dialog, QVBoxLayout* layout, const StartFieldIds& ids, int32_t localTime,
                                int32_t editWidth = 0);

// The request fields both track creation dialogs share (start 3501-3505,
// step 3506-3508, points 3509, Local Time 3510 / UT 3511, Reference Time
// 1016, System Clock 1015, OK and Cancel), added to a dialog's layout; the
// caller connects OK and Cancel.
void AddTrackRequestFields(QDialog* dialog, QVBoxLayout* layout);
// Fills them from g_trackDefaults.
void FillTrackRequestFields(QDialog* dialog);
// Validates the start, step and points in their order (message and focus at
// the first refusal); on success stores them in g_trackDefaults and returns
// the start (UT Julian date), the step in days and the point count.
[[nodiscard]] bool ReadTrackRequest(QDialog* dialog, double* startJd, double* stepDays, int32_t* pointCount);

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

// "Comet / Asteroid Tracks": list 1024 of the tracks; Locate 1026 (and a
// double-click), Remove 1027, Remove all 1025, Connect Track Points 3510.
// Set New Start Date 1250 (all: 1249) re-dates the track or every track;
// View Ephemeris 1248 (all: 1023) lists the points into ephem.txt.
class CCometAsteroidTracksDlg : public QDialog {
public:
    explicit CCometAsteroidTracksDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnLocate();
    void OnRemove();
    void OnRemoveAll();
    void OnConnectPoints();
    void OnRedate(bool all);
    int32_t OnClose();
    int32_t tracksChanged = 0;   // 1 when tracks were removed: the opener redraws
};

// The text of a track in the list: its TrackTitle (minor_body_tracks.h).
std::string TrackListText(int32_t slot);

// The comet track dialog, or the track-limit message with 20 tracks.
void RunCreateCometTrack(QWidget* parent);
// The track-limit message; false with 20 tracks loaded.
bool TrackRoomLeft();

void ConnectTrackDialogs(CommandRegistry& registry);
