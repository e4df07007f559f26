/*
 * Asks for an asteroid by name or number and for the times of a track, then has
 * BuildMinorBodyTrack build it. RunCreateAsteroidTrack first checks that there is room for another
 * track, fills the fields from g_trackDefaults through OnInitDialog and runs the dialog modally.
 * OnOK turns the typed text into an element record index, reads the request fields, stores the
 * request in g_trackDefaults and closes the dialog only on kTrackBuilt. On a refusal it returns 0
 * and the dialog stays open.
 */
#include "solarsys/asteroid_track_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "solarsys/asteroid_lookup.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/track_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kAsteroid = 3500;

// A long text is cut to fit the buffer: the fixed words take 20 of the 95 usable characters, so up
// to 75 characters of the text are shown.
void NotFound(QWidget* d, const std::string& text)
{
    char message[96];
    std::snprintf(message, sizeof message, "Asteroid %s not found.", text.c_str());
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, kAsteroid);
}

}  // namespace

CCreateAsteroidTrackDlg::CCreateAsteroidTrackDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create Asteroid Track"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Asteroid name or number"), this));
    auto* edit = Named(new QLineEdit(this), kAsteroid);
    edit->setMaxLength(kAsteroidNameChars);
    layout->addWidget(edit);
    AddTrackRequestFields(this, layout);
    QObject::connect(qobject_cast<QPushButton*>(DialogControl(this, kDialogOk)), &QPushButton::clicked, this,
                     [this] { (void)OnOK(); });
    QObject::connect(qobject_cast<QPushButton*>(DialogControl(this, kDialogCancel)), &QPushButton::clicked, this,
                     [this] { (void)OnCancel(); });
}

void CCreateAsteroidTrackDlg::OnInitDialog()
{
    const TrackDefaults& t = g_trackDefaults;
    // The number is offered only if the stored request was made by number and the number is
    // positive; otherwise the stored name is.
    const std::string text = t.asteroidByNumber != 0 && t.asteroidNumber > 0 ? std::to_string(t.asteroidNumber)
                                                                             : std::string(t.asteroidName);
    qobject_cast<QLineEdit*>(DialogControl(this, kAsteroid))->setText(Cp1252ToUnicode(text));
    FillTrackRequestFields(this);
}

int32_t CCreateAsteroidTrackDlg::OnOK()
{
    std::string text = UnicodeToCp1252(qobject_cast<QLineEdit*>(DialogControl(this, kAsteroid))->text());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    char name[kAsteroidNameChars + 1];
    int32_t number = 0;
    SplitAsteroidNameOrNumber(text.c_str(), name, &number);
    // Taken before the lookup, which gets &number and may write to it; the flag has to tell what
    // was typed.
    const bool byNumber = number > 0;
    // Input of blanks alone is empty by now and goes to the not-found message without a lookup.
    const int32_t index = text.empty() ? -1 : FindAsteroidElementRecord(name, &number);
    if (index < 0) {
        NotFound(this, text);
        return 0;
    }
    double startJd = 0.0;
    double stepDays = 0.0;
    int32_t points = 0;
    if (!ReadTrackRequest(this, &startJd, &stepDays, &points))
        return 0;
    // Stored before the build, so a request that the build refuses is still offered at the next
    // opening.
    TrackDefaults& t = g_trackDefaults;
    std::snprintf(t.asteroidName, sizeof t.asteroidName, "%s", name);
    t.asteroidNumber = number;
    t.asteroidByNumber = byNumber ? 1 : 0;
    const TrackBuildStatus status = BuildMinorBodyTrack(kMinorAsteroid, index, startJd, stepDays, points);
    if (status == kTrackNotFound) {
        NotFound(this, text);
        return 0;
    }
    // Called for the message it gives; that there is no room is already known here.
    if (status == kTrackNoRoom) {
        (void)TrackRoomLeft();
        return 0;
    }
    if (status != kTrackBuilt)
        return 0;   // the computation has said why
    done(kDialogOk);
    return 1;
}

int32_t CCreateAsteroidTrackDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

void RunCreateAsteroidTrack(QWidget* parent)
{
    if (!TrackRoomLeft())
        return;
    CCreateAsteroidTrackDlg dialog(parent);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

void ConnectAsteroidTrackDialog(CommandRegistry& r, QWidget* parent)
{
    r.Connect(kCmdCreateAsteroidTrack, [parent] { RunCreateAsteroidTrack(parent); });
}
