// The survey image download request: builds the query for the current field
// and runs the separate program dssfetch, which writes "dss_fits.dat" in the
// program folder. The main program itself never touches the network.
//
// dssfetch is started with QProcess and an argument list (never a shell):
// the query is its one argument, made only of validated numbers and a name
// from a fixed table, so nothing from outside can change the command, the
// host or the path. The request waits at most 20 s while the windows keep
// painting; the waiting window's Cancel (or Esc) stops it. Runs on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <string>

enum DssFetchStatus : int {
    kDssFetchOk = 0,          // dssfetch ended with success and the file is in place
    kDssFetchNotStarted = 1,  // the program is missing or could not be started
    kDssFetchFailed = 2,      // dssfetch reported a failure (see its log)
    kDssFetchTimedOut = 3,    // still running after the wait: stopped
    kDssFetchBadInput = 4,    // the position or field is not a number in range
    kDssFetchCancelled = 5,   // the user pressed Cancel (or Esc): stopped
};

inline constexpr int kDssSurveyCount = 9;
extern const char* const kDssSurveyNames[kDssSurveyCount];

// The query dssfetch takes, without a leading blank or line end:
// "v=<survey>+r=h:m:s.ss+d=[-]d:m:s+e=J2000+h=<h>+w=<w>+f=fits+c=none".
// Heights and widths above 60 arc minutes become 60. Empty when a value is
// not finite or out of range.
[[nodiscard]] std::string BuildDssQuery(float ra, int32_t dec, float heightArcmin, float widthArcmin,
                                        int32_t surveyIndex);

// Deletes target (an old image must never pass for the new one), runs
// dssfetch with the query for the field and waits for it. target must be the
// file dssfetch writes in the current folder ("dss_fits.dat"). The last
// argument is kept for the callers' form and unused.
[[nodiscard]] DssFetchStatus FetchDssImage(float ra, int32_t dec, float heightArcmin, float widthArcmin,
                                           const std::string& target, int unused);

// dssfetch's log, to which it adds one line per request.
inline constexpr char kDssFetchLogFile[] = "OV_RS.log";
// The last line dssfetch added to its log since it was sizeBefore bytes long,
// without its " => date time" ending; empty when it added none. Reads at most
// the log's last few kilobytes.
[[nodiscard]] std::string DssFetchLogLineSince(long sizeBefore);

// Why the last FetchDssImage failed, in a sentence for the user: for a
// failure dssfetch reported, the line it added to its log "OV_RS.log"
// (without the date); empty after a success.
[[nodiscard]] std::string DssFetchFailureReason();

// Where dssfetch is looked for (beside the program unless set) and how long
// the request may take; tests set both.
void SetDssFetchProgram(const std::string& path);
void SetDssFetchTimeoutMs(int32_t ms);
