#include "dssfetch/dssfetch.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace dssfetch {

namespace {

// The service answers in well under this; the main program waits 20 s and
// stops us after that, so we give up first and log why.
constexpr long kTimeoutSeconds = 18;
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kHttpOk = 200;

bool QueryChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '=' || c == '+' ||
           c == ':' || c == '.' || c == '-' || c == '_';
}

bool HostChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool ValidHost(const std::string& host)
{
    const size_t colon = host.find(':');
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253)
        return false;
    for (char c : name)
        if (!HostChar(c))
            return false;
    if (colon == std::string::npos)
        return true;
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5)
        return false;
    for (char c : port)
        if (c < '0' || c > '9')
            return false;
    const long p = std::strtol(port.c_str(), nullptr, 10);
    return p >= 1 && p <= 65535;
}

// Where the answer goes and how much of it has come.
struct Sink {
    std::FILE* file = nullptr;
    size_t written = 0;
    bool tooLarge = false;
};

// Writes a piece of the answer; a piece that would take the answer past
// kMaxAnswerBytes stops the transfer (curl sees a short write).
size_t WriteToFile(char* data, size_t size, size_t count, void* context)
{
    Sink* sink = static_cast<Sink*>(context);
    const size_t n = size * count;
    if (n > kMaxAnswerBytes - sink->written) {
        sink->tooLarge = true;
        return 0;
    }
    const size_t done = std::fwrite(data, 1, n, sink->file);
    sink->written += done;
    return done;
}

}  // namespace

std::string QueryString(const std::string& argument, std::string* why)
{
    size_t begin = argument.find_first_not_of(' ');
    size_t end = argument.size();
    while (end > 0 && (argument[end - 1] == '\r' || argument[end - 1] == '\n'))
        --end;
    const std::string query = begin == std::string::npos || begin >= end ? std::string() : argument.substr(begin, end - begin);
    if (query.empty()) {
        *why = "Command line arguments are empty";
        return {};
    }
    if (query.size() < kMinQueryLength) {
        *why = "Command line arguments are too short " + query;
        return {};
    }
    bool plain = query.size() <= kMaxQueryLength;
    for (char c : query)
        plain = plain && QueryChar(c);
    if (!plain) {
        *why = "Command line arguments are not a survey query";
        return {};
    }
    std::string out = query;
    for (char& c : out)
        if (c == '+')
            c = '&';
    return out;
}

bool ParseConfig(const std::string& text, Config* config, std::string* why)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        if (key == "host" && ValidHost(value)) {
            config->host = value;
        } else if (key == "cafile" && !value.empty()) {
            config->caFile = value;
        } else {
            *why = std::string("Invalid line in ") + kConfigFile + ": " + line;
            return false;
        }
    }
    return true;
}

void AppendLogLine(const std::string& message)
{
    std::FILE* f = std::fopen(kLogFile, "ab");
    if (f == nullptr)
        return;
    char stamp[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%x %X", &local);
    std::fprintf(f, "%s => %s\r\n", message.c_str(), stamp);
    std::fclose(f);
}

ExitCode FetchSurveyImage(const std::string& argument)
{
    std::string why;
    const std::string query = QueryString(argument, &why);
    if (query.empty()) {
        AppendLogLine(why);
        return kExitBadArguments;
    }
    Config config;
    {
        std::ifstream in(kConfigFile, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            if (!ParseConfig(text.str(), &config, &why)) {
                AppendLogLine(why);
                return kExitLocalError;
            }
        }
    }
    const std::string url = "https://" + config.host + "/cgi-bin/dss_search?" + query;

    std::remove(kPartFile);
    std::FILE* part = std::fopen(kPartFile, "wb");
    if (part == nullptr) {
        AppendLogLine(std::string("Cannot create ") + kPartFile + ": " + std::strerror(errno));
        return kExitLocalError;
    }
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fclose(part);
        std::remove(kPartFile);
        AppendLogLine("The download library cannot be started");
        return kExitLocalError;
    }
    Sink sink;
    sink.file = part;
    CURL* curl = curl_easy_init();
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    char error[CURL_ERROR_SIZE] = "";
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        // An answer that announces more than the bound is refused at once;
        // one that does not say (or says less) is stopped by the writer.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
        if (!config.caFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, config.caFile.c_str());
        code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
    }
    curl_global_cleanup();
    const bool written = std::fflush(part) == 0 && !std::ferror(part);
    const long size = std::ftell(part);
    const bool closed = std::fclose(part) == 0;

    if (code != CURLE_OK || status != kHttpOk || size <= 0) {
        std::remove(kPartFile);
        std::string text = "Download failed: ";
        if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            text += "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
        else if (code != CURLE_OK)
            text += error[0] != '\0' ? error : curl_easy_strerror(code);
        else if (status != kHttpOk)
            text += "the service answered with an error";
        else
            text += "the answer is empty";
        text += " (HTTP " + std::to_string(status) + ") " + url;
        AppendLogLine(text);
        return kExitDownloadFailed;
    }
    if (!written || !closed || std::rename(kPartFile, kTargetFile) != 0) {
        AppendLogLine(std::string("Cannot write ") + kTargetFile + ": " + std::strerror(errno));
        std::remove(kPartFile);
        return kExitLocalError;
    }
    return kExitOk;
}

}  // namespace dssfetch
