/*
 * Trades positions with a drive program through two small text files and loads an observing list
 * into a Sky Commander. WriteSlewFile puts the chart centre out in degrees; ReadSlewOutFile checks
 * the first line of the answer and moves the chart there. The upload opens the link if needed,
 * turns list lines into commands with FormatUploadCommand and sends them one at a time through
 * SendUploadCommand, advancing when the device confirms. Port, reply buffer and busy flag are
 * shared with the other scope code, so the upload puts back what it changed.
 */
#include "scope/file_interface.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chart/field_navigation.h"
#include "platform/atomic_file.h"
#include "platform/cancel_probe.h"
#include "platform/event_guard.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

// Called through a pointer so that it can be replaced; null turns the cancel check off.
CancelRequest (*g_uploadCancelProbe)() = ProbeForCancel;

namespace {

constexpr const char* kSlewFile = "slew.dat";
constexpr const char* kSlewOutFile = "slew_out.dat";
constexpr size_t kSlewOutLineMax = 79;
constexpr size_t kUploadLineMax = 200;
// A list line must be longer than this: the coordinate fields take columns 61 to 80, counted from
// 0, and the Dec sign is read at 72.
constexpr size_t kHeaderLineMax = 80;
constexpr size_t kFieldsAt = 61;
constexpr size_t kFieldsWidth = 20;
constexpr size_t kDecSignAt = 72;

// Both files live in the program folder, whatever the current folder is.
std::string InProgramFolder(const char* name)
{
    // With no program folder known, the bare name resolves against the current folder.
    const std::string& folder = ProgramFolder();
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

// The progress window of an upload: its text and a Cancel button that the
// cancel probe watches.
class UploadProgress {
public:
    explicit UploadProgress(QWidget* parent)
    {
        dialog_ = new QDialog(parent);
        dialog_->setWindowTitle(QStringLiteral(" "));
        auto* layout = new QVBoxLayout(dialog_);
        label_ = new QLabel(dialog_);
        layout->addWidget(label_);
        cancel_ = new QPushButton(QStringLiteral("Cancel"), dialog_);
        layout->addWidget(cancel_);
        SetCount(0);
        // Without a parent the window stays hidden, but its widgets exist, so SetCount works
        // either way.
        if (CanShow())
            dialog_->show();
        SetCancelProbeButton(cancel_);
    }
    ~UploadProgress()
    {
        // The probe has to let go of the button before the dialog deletes it as a child; otherwise
        // it would hold a dangling pointer.
        SetCancelProbeButton(nullptr);
        delete dialog_;
    }
    void SetCount(int32_t count)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%d objects loaded", static_cast<int>(count));
        label_->setText(QString::fromLatin1(text));
    }

private:
    static bool CanShow() { return ScopeDialogParent() != nullptr; }
    QDialog* dialog_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Sends one object's command: up to three attempts, each waiting for the
// device's 'A'. true when stored.
bool SendUploadCommand(const std::string& command)
{
    // An attempt that gets no input pauses 200 ms, three times 50 ms and 50 ms more, so a silent
    // device costs about 1.2 seconds in pauses before false is returned.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::memset(g_scopeReply, 0, sizeof g_scopeReply);
        const int32_t n = SetScopeCommand(command.c_str());
        if (SendScopeCommand(3, n) != kScopeOk) {
            ScopePause(50);
            continue;
        }
        ScopePause(200);
        for (int check = 0; check < 3; ++check) {
            const ScopeStatus input = CheckScopeInput(1);
            if (input == kScopeNotQueued) {
                ScopePause(50);
                continue;
            }
            // A port error ends the checks and leads to a new attempt. Input without an 'A' uses
            // up one check and the loop looks again.
            if (input != kScopeOk)
                break;
            if (std::memchr(g_scopeReply, 'A', static_cast<size_t>(g_scopeReplyLength)) != nullptr)
                return true;
        }
        ScopePause(50);
    }
    return false;
}

} // namespace

std::string FormatSlewFile(float raSeconds, int32_t decArcsec)
{
    char text[96];
    // RA goes from seconds of time to degrees and Dec from arcseconds: 21600 and -37800 give "R
    // 90.000000" and "D -10.500000".
    std::snprintf(text, sizeof text, "R %.6f\nD %.6f\n", raSeconds * 360.0 / 86400.0, decArcsec / 3600.0);
    return text;
}

SlewOutStatus ParseSlewOutLine(const std::string& line, double* raDegrees, double* decDegrees)
{
    const std::string text = line.substr(0, kSlewOutLineMax);
    double ra = 0.0, dec = 0.0;
    // The 'R' must be the first character; text after the second number is ignored. The outputs
    // are written only when both ranges hold, and the negated tests also refuse a NaN, which
    // sscanf can read.
    if (std::sscanf(text.c_str(), "R %lf %lf", &ra, &dec) != 2)
        return kSlewOutBadFormat;
    if (!(ra >= 0.0 && ra <= 360.0))
        return kSlewOutBadRa;
    if (!(dec >= -90.0 && dec <= 90.0))
        return kSlewOutBadDec;
    *raDegrees = ra;
    *decDegrees = dec;
    return kSlewOutOk;
}

int32_t WriteSlewFile()
{
    const std::string text = FormatSlewFile(g_chartCentreRaPrev, g_lastCentreDec);
    // Replaced in one step: the drive program may read it at any moment.
    if (WriteFileAtomically(InProgramFolder(kSlewFile), std::vector<uint8_t>(text.begin(), text.end()), kScratch)
        != kWriteOk) {
        ScopeWarning("Error creating file \"slew.dat\"");
        return 0;
    }
    return 1;
}

int32_t ReadSlewOutFile()
{
    std::FILE* file = OpenFileForReading(InProgramFolder(kSlewOutFile));
    if (file == nullptr) {
        ScopeWarning("Error opening file \"slew_out.dat\"");
        return 0;
    }
    LineReader reader(file);
    std::string line;
    const bool read = reader.ReadLine(&line);
    std::fclose(file);
    if (!read) {
        ScopeWarning("Error reading file \"slew_out.dat\"");
        return 0;
    }
    double ra = 0.0, dec = 0.0;
    switch (ParseSlewOutLine(line, &ra, &dec)) {
    case kSlewOutBadFormat:
        ScopeWarning("File \"slew_out.dat\" has invalid format");
        return 0;
    case kSlewOutBadRa:
        ScopeWarning("File \"slew_out.dat\" has invalid RA");
        return 0;
    case kSlewOutBadDec:
        ScopeWarning("File \"slew_out.dat\" has invalid Dec");
        return 0;
    case kSlewOutOk:
        break;
    }
    float raSeconds = static_cast<float>(ra / 360.0 * 86400.0);
    // An RA of 360 degrees is allowed in the file and means 0 here; a value just below it can also
    // round up to 86400 as a float.
    if (raSeconds >= 86400.0f)
        raSeconds = 0.0f;
    const int32_t decArcsec = static_cast<int32_t>(std::trunc(dec * 3600.0));
    SetChartCentre(raSeconds, decArcsec);
    // Both flags are set before the redraw hook runs. A null hook skips the drawing alone, and the
    // new centre stays.
    ViewParams.fieldChangedFlag = 0;
    ChartState.zenithUpRecompute = 1;
    if (g_scopeHooks.redrawChart != nullptr)
        g_scopeHooks.redrawChart();
    return 1;
}

bool FormatUploadCommand(const std::string& line, int32_t entry, std::string* command)
{
    // The length check comes first because substr and the sign lookup below rely on those columns.
    // Headings and short lines are refused here or by the field count, and the upload passes over
    // them.
    if (line.size() <= kHeaderLineMax || entry < 1 || entry > kSkyCommanderSlots)
        return false;
    const std::string fields = line.substr(kFieldsAt, kFieldsWidth);
    int h = 0, m = 0, dd = 0, dm = 0, ds = 0;
    float s = 0.0f;
    if (std::sscanf(fields.c_str(), "%d%d%f%d%d%d", &h, &m, &s, &dd, &dm, &ds) != 6)
        return false;
    const double hours = h + m / 60.0 + s / 3600.0;
    if (!(hours >= 0.0 && hours <= 24.0))
        return false;
    // Size and sign are taken apart because "-00 30 00" reads as dd = 0 and would lose its minus;
    // the sign column restores -0.5.
    double degrees = std::abs(static_cast<double>(dd)) + dm / 60.0 + ds / 3600.0;
    if (line[kDecSignAt] == '-')
        degrees = -degrees;
    if (!(degrees >= -90.0 && degrees <= 90.0))
        return false;
    // Rounded before formatting so that the widths hold (23.9996 h is 00.000).
    double ra = std::round(hours * 1000.0) / 1000.0;
    if (ra >= 24.0)
        ra -= 24.0;
    const double dec = std::round(std::fabs(degrees) * 1000.0) / 1000.0;
    char text[48];
    // Entry 1 at 18 36 56.3 and +38 47 01 becomes "L01 18.616 +38.784" and a carriage return.
    std::snprintf(text, sizeof text, "L%02d %06.3f %c%06.3f\r", static_cast<int>(entry), ra,
                  degrees < 0.0 ? '-' : '+', dec);
    *command = text;
    return true;
}

int32_t UploadSkyCommanderObjects()
{
    // The earlier value is put back at the end, so a caller that had already marked the link busy
    // keeps it so.
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    bool openedHere = false;
    bool cancelled = false;
    bool failed = false;   // the port or the list did not open: its message was the last word
    int32_t stored = 0;
    std::FILE* file = nullptr;
    // Runs once; a break from any step reaches the common cleanup below. Leaving the block also
    // destroys the progress window before the link is closed.
    do {
        if (g_scopeLinked == 0) {
            if (OpenScopePort() == 0) {
                failed = true;
                break;
            }
            openedHere = true;
        }
        char path[kViewPathLength + 1];
        std::snprintf(path, sizeof path, "%s", ViewParams.observingListFile);
        // A declined choice is not counted as a failure, so the closing message still appears,
        // with 0 objects.
        if (g_scopeHooks.chooseObservingListFile == nullptr || g_scopeHooks.chooseObservingListFile(path) == 0)
            break;
        ScopePause(100);
        file = OpenFileForReading(path);
        if (file == nullptr) {
            std::string text = "Error opening file " + PathToCp1252Text(path) + ".";
            ScopeWarning(text.c_str());
            failed = true;
            break;
        }
        UploadProgress progress(ScopeDialogParent());
        LineReader reader(file);
        std::string line;
        while (stored < kSkyCommanderSlots) {
            // Checked between lines, so a command already being sent finishes before the upload
            // stops.
            if (g_uploadCancelProbe != nullptr && g_uploadCancelProbe() == kCancelButton) {
                cancelled = true;
                break;
            }
            if (!reader.ReadLine(&line))
                break;
            line.resize(std::min(line.size(), kUploadLineMax));
            std::string command;
            if (!FormatUploadCommand(line, stored + 1, &command))
                continue;
            // The slot number moves on only after a confirmed store. If the third object gets no
            // 'A', the next usable line is sent as L03 again and the slots stay without gaps.
            if (SendUploadCommand(command)) {
                ++stored;
                progress.SetCount(stored);
            }
        }
    } while (false);
    // Closes only a link opened by this call, and does so while the busy flag is still set. The
    // closing message waits until port, file and flag are released.
    if (openedHere)
        CloseScopeLink();
    if (file != nullptr)
        std::fclose(file);
    g_scopeLinkBusy = busy;
    if (failed)
        return 0;
    char text[80];
    std::snprintf(text, sizeof text, cancelled ? "Terminated.  %d objects loaded." : "Done.  %d objects loaded.",
                  static_cast<int>(stored));
    (void)ShowMessage(text, kButtonsOk, kIconInformation);
    return stored;
}
