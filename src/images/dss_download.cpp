// The survey image download request.
#include "images/dss_download.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

#include "chart/coord_format.h"
#include "platform/byte_io.h"
#include "platform/cancel_probe.h"
#include "platform/event_guard.h"
#include "platform/file_open.h"
#include "settings/stored_settings.h"

// A sky position and field size become a query text, which a separate program receives as its
// argument, and the way that program ends becomes a status and a sentence for the user.
// FetchDssImage leads the work: it builds the query, deletes the old target, notes the size of the
// log, starts the program and polls it until it ends, is cancelled or runs out of time. The log
// size must be taken before the start, because a failure is explained from what was added after
// it. The program path, the time limit and the last failure reason are kept in variables of this
// file and shared between calls.
const char* const kDssSurveyNames[kDssSurveyCount] = {
    "poss2ukstu_red", "poss2ukstu_blue", "poss2ukstu_ir", "poss1_red",   "poss1_blue",
    "quickv",         "phase2_gsc2",     "phase2_gsc1",   "phase2_gsc1",
};

namespace {

constexpr float kMaxFieldArcmin = 60.0f;
constexpr int32_t kDefaultTimeoutMs = 20000;
// Cancel and the time limit are looked at between waits of this length, so a stop takes effect
// after about a twentieth of a second.
constexpr int kPollMs = 50;
// 90 degrees in arc seconds; both poles themselves are accepted.
constexpr int32_t kMaxDec = 324000;

constexpr long kLogTailBytes = 4096;   // far more than one log line

std::string g_programOverride;
int32_t g_timeoutMs = kDefaultTimeoutMs;
// Cleared at the start of each fetch, so it describes the latest one and stays empty after a
// success.
std::string g_failureReason;

// Size of dssfetch's log now (0 when there is none).
long LogSize()
{
    struct stat info{};
    return stat(kDssFetchLogFile, &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

QString DssFetchProgram()
{
    if (!g_programOverride.empty())
        return QString::fromStdString(g_programOverride);
    // applicationDirPath needs an application object; without one the program is looked for in the
    // current folder.
    const QString dir = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString(".");
    return dir + QStringLiteral("/dssfetch");
}

}  // namespace

std::string BuildDssQuery(float ra, int32_t dec, float heightArcmin, float widthArcmin, int32_t surveyIndex)
{
    // Finiteness comes first because converting a NaN or an infinity to an integer further down
    // would be undefined.
    if (!std::isfinite(ra) || !std::isfinite(heightArcmin) || !std::isfinite(widthArcmin) || dec < -kMaxDec ||
        dec > kMaxDec || !(heightArcmin > 0.0f) || !(widthArcmin > 0.0f))
        return {};
    // fmod keeps the sign of its first argument, so -60 stays -60 and becomes 86340 by the
    // addition, while 86460 becomes 60.
    ra = std::fmod(ra, 86400.0f);
    if (ra < 0.0f)
        ra += 86400.0f;
    // An index outside the table is clamped and not refused: -1 gives entry 0 and 99 gives entry
    // 8.
    surveyIndex = surveyIndex < 0 ? 0 : (surveyIndex >= kDssSurveyCount ? kDssSurveyCount - 1 : surveyIndex);
    // Hundredths of a second of time, truncated; carried through 60 s and 60 min.
    int centi = static_cast<int>(ra * 100.0f);
    int hours = 0, minutes = 0;
    float seconds = 0.0f;
    SplitRa(centi, &hours, &minutes, &seconds);
    // A tiny negative RA such as -0.001 rounds to exactly 86400 in float when a day is added,
    // which would print as 24 hours.
    if (hours >= 24)
        hours -= 24;
    int degrees = 0, arcMinutes = 0, arcSeconds = 0;
    // The sign is written separately because whole degrees can lose it: -1800 arc seconds is 0
    // degrees 30', and the text must read -0:30:0.
    SplitDec(std::abs(dec) * 10, &degrees, &arcMinutes, &arcSeconds);
    const float h = std::min(heightArcmin, kMaxFieldArcmin);
    const float w = std::min(widthArcmin, kMaxFieldArcmin);
    char text[200];
    std::snprintf(text, sizeof text, "v=%s+r=%d:%d:%.2f+d=%s%d:%d:%d+e=J2000+h=%.1f+w=%.1f+f=fits+c=none",
                  kDssSurveyNames[surveyIndex], hours, minutes, static_cast<double>(seconds), dec < 0 ? "-" : "",
                  degrees, arcMinutes, arcSeconds, static_cast<double>(h), static_cast<double>(w));
    return text;
}

std::string DssFetchLogLineSince(long sizeBefore)
{
    std::FILE* f = OpenFileForReading(kDssFetchLogFile);
    if (f == nullptr)
        return {};
    std::string text;
    if (const long end = OpenFileSize(f); end >= 0) {
        // Starts at the old end of the log, or 4096 bytes before its present end if that is later:
        // for a log grown from 2000 to 10000 bytes, at 5904. A log that did not grow gives an
        // empty text.
        const long from = std::max(sizeBefore, end - kLogTailBytes);
        if (end > from && std::fseek(f, from, SEEK_SET) == 0) {
            text.resize(static_cast<size_t>(end - from));
            text.resize(std::fread(text.data(), 1, text.size(), f));
        }
    }
    std::fclose(f);
    // The closing line end must go first, or the search for the last line break would find it and
    // leave an empty line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const size_t start = text.find_last_of("\r\n");
    if (start != std::string::npos)
        text.erase(0, start + 1);
    const size_t stamp = text.rfind(" => ");
    if (stamp != std::string::npos)
        text.resize(stamp);
    return text;
}

std::string DssFetchFailureReason() { return g_failureReason; }

void SetDssFetchProgram(const std::string& path) { g_programOverride = path; }

// Zero or a negative value brings back the default of 20 seconds.
void SetDssFetchTimeoutMs(int32_t ms) { g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs; }

DssFetchStatus FetchDssImage(float ra, int32_t dec, float heightArcmin, float widthArcmin, const std::string& target,
                             int /*unused*/)
{
    g_failureReason.clear();
    const std::string query = BuildDssQuery(ra, dec, heightArcmin, widthArcmin, g_dssSurveyIndex);
    if (query.empty()) {
        g_failureReason = "The chart centre or field size is out of range.";
        return kDssFetchBadInput;
    }
    // An earlier image must not be read as this one when the request fails.
    QDir().remove(QString::fromStdString(target));

    // The waiting window; its Cancel stops the request.
    QDialog wait;
    wait.setWindowTitle(QStringLiteral("Orvantis"));
    auto* layout = new QVBoxLayout(&wait);
    layout->addWidget(new QLabel(QStringLiteral("Getting DSS Image..."), &wait));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &wait);
    layout->addWidget(cancel);
    // The window must not block: show returns at once, and the polling loop below runs while it is
    // visible.
    wait.setModal(false);
    wait.show();
    // The probe holds a pointer to a button owned by this function's window, so it is reset before
    // the window goes out of scope. A new early return between the two calls would leave it
    // dangling.
    SetCancelProbeButton(cancel);

    const long logBefore = LogSize();
    QProcess process;
    // The target, the log and the program's own output have relative names, so both programs must
    // work in the same folder.
    process.setWorkingDirectory(QDir::currentPath());
    process.setProgram(DssFetchProgram());
    process.setArguments({QString::fromLatin1(query.c_str())});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    DssFetchStatus status = kDssFetchOk;
    if (!process.waitForStarted(g_timeoutMs)) {
        status = kDssFetchNotStarted;
        g_failureReason = "The download program " + DssFetchProgram().toStdString() + " could not be started.";
    } else {
        QElapsedTimer clock;
        clock.start();
        DssFetchStatus stopped = kDssFetchOk;
        while (!process.waitForFinished(kPollMs)) {
            // waitForFinished also returns false when no process is running any more; without this
            // test the loop would go on until the time limit.
            if (process.state() == QProcess::NotRunning)
                break;
            if (ProbeForCancel() != kCancelNone) {
                stopped = kDssFetchCancelled;
                break;
            }
            if (clock.elapsed() >= g_timeoutMs) {
                stopped = kDssFetchTimedOut;
                break;
            }
        }
        if (stopped != kDssFetchOk) {
            // The process is killed and waited for before the return, so that it does not write
            // the target after the caller has been told of the stop.
            process.kill();
            (void)process.waitForFinished(kDefaultTimeoutMs);
            status = stopped;
            char text[100];
            std::snprintf(text, sizeof text, "The survey service gave no image within %d seconds.",
                          static_cast<int>(g_timeoutMs / 1000));
            // The text with the seconds is used for the time limit alone; a cancel has its own
            // sentence.
            g_failureReason = stopped == kDssFetchCancelled ? "The download was cancelled." : text;
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // The exit code has a meaning only after a normal exit, so a crash is tested first.
            status = kDssFetchFailed;
            g_failureReason = DssFetchLogLineSince(logBefore);
            if (g_failureReason.empty())
                g_failureReason = "The download program ended without an image; see OV_RS.log.";
        }
    }
    SetCancelProbeButton(nullptr);
    wait.hide();
    return status;
}
