// dssfetch: downloads one sky-survey FITS image and ends.
//
// A separate program that shares no code with the main program. It takes the
// survey query as its one argument, asks the survey service over HTTPS and
// writes the answer to "dss_fits.dat" in the current folder (the program
// folder the main program starts it in). The file appears only complete: it
// is written under a temporary name and renamed into place. Every failure
// is appended to "OV_RS.log" in the same folder, one line each, ending in
// " => " and the local date and time.
//
// The service host comes from "dssfetch.cfg" beside the log (a line
// "host=name[:port]"; archive.stsci.edu when absent); a line
// "cafile=path" names the certificate authorities to trust instead of the
// system's (tests use a throw-away one).
#pragma once

#include <string>

namespace dssfetch {

enum ExitCode : int {
    kExitOk = 0,
    kExitDownloadFailed = 1,   // the service could not be reached or refused the query
    kExitBadArguments = 2,     // empty, too short or not a survey query
    kExitLocalError = 3,       // the configuration or the files of the folder
};

inline constexpr char kTargetFile[] = "dss_fits.dat";
inline constexpr char kPartFile[] = "dss_fits.dat.part";
inline constexpr char kLogFile[] = "OV_RS.log";
inline constexpr char kConfigFile[] = "dssfetch.cfg";
inline constexpr char kDefaultHost[] = "archive.stsci.edu";
inline constexpr size_t kMinQueryLength = 60;
inline constexpr size_t kMaxQueryLength = 300;
// The largest answer kept. A survey image of the largest field asked for
// (60' x 60' at the finest plate scale, 16-bit) is about 26 MB; anything
// larger is no survey image, and an answer without end must not fill the disc.
inline constexpr size_t kMaxAnswerBytes = 32u * 1024 * 1024;

struct Config {
    std::string host = kDefaultHost;
    std::string caFile;   // empty: the system's authorities
};

// The query as the service takes it: leading blanks and a trailing CR LF
// dropped, every '+' turned into '&'. Empty (with *why set to the log text)
// when the query is empty, too short or holds characters no survey query has.
[[nodiscard]] std::string QueryString(const std::string& argument, std::string* why);

// Reads the configuration text; false (with *why) when a line is malformed
// or the host is not a plain host name with an optional port.
[[nodiscard]] bool ParseConfig(const std::string& text, Config* config, std::string* why);

// Appends "message => date time" with CR LF to the log of the current folder.
void AppendLogLine(const std::string& message);

// The whole program, in the current folder.
[[nodiscard]] ExitCode FetchSurveyImage(const std::string& argument);

}  // namespace dssfetch
