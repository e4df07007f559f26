// dssfetch against a local HTTPS server on 127.0.0.1 whose certificate comes
// from a throw-away certificate authority made with openssl for this run.
#include "dssfetch/dssfetch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs a program with its arguments (no shell) in folder; its exit code, or -1.
int RunProgram(const std::vector<std::string>& args, const fs::path& folder)
{
    // The child only changes folder and executes the program. Exit code 127 reports a failed chdir
    // or exec, so a missing program shows up as 127 and not as -1.
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // The pointers refer to the strings in args, which stay alive until exec replaces the
        // process. execvp needs the null pointer added last to find the end of the list.
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Discards what the program prints, so that openssl and dssfetch do not write into the
        // test output.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // The order matters: after a failed fork pid is -1, and waitpid(-1) would wait for any child,
    // the running server included. A program ended by a signal also gives -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A file that does not exist reads as an empty string. Start relies on this to notice a server
// that never wrote its port.
std::string ReadAll(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The bytes run from 0 to 250 and start again, so they include zero, CR and LF and show up any
// text translation. A period of 251 does not line up with block sizes that are powers of two, so a
// lost or repeated block shows too. The server must send the same 5000 bytes.
std::string SampleBody()
{
    std::string body;
    for (int i = 0; i < 5000; ++i)
        body.push_back(static_cast<char>(i % 251));
    return body;
}

// The server, its authority and a second authority that did not sign it.
class ServerEnvironment {
public:
    // Makes the certificates, starts the server and waits for its port. After false the object may
    // be half built, and the caller must still call Stop.
    bool Start()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string. root_ is set
        // only after it succeeds, and Stop removes nothing while root_ is empty.
        std::string pattern = (fs::temp_directory_path() / "dssfetch_test.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        root_ = pattern;
        const auto ssl = [&](std::vector<std::string> args) {
            args.insert(args.begin(), "openssl");
            return RunProgram(args, root_) == 0;
        };
        std::ofstream(root_ / "ext.cnf") << "subjectAltName=IP:127.0.0.1\n";
        // The order is fixed: signing the server's request needs the authority's key and
        // certificate from the first call and the request from the second. The first failing call
        // ends the chain.
        if (!ssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days",
                  "1", "-subj", "/CN=Throw-away test CA"}) ||
            !ssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
                  "/CN=127.0.0.1"}) ||
            !ssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                  "server.pem", "-days", "1", "-extfile", "ext.cnf"}) ||
            !ssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out", "other.pem",
                  "-days", "1", "-subj", "/CN=Unrelated CA"}))
            return false;
        // This child is not waited for here; it serves the whole suite. If python3 is missing it
        // ends with 127, no port file appears and the loop below runs out.
        server_ = fork();
        if (server_ == 0) {
            if (chdir(root_.c_str()) != 0)
                _exit(127);
            execlp("python3", "python3", DSSFETCH_TEST_SERVER, "server.pem", "server.key", ".", nullptr);
            _exit(127);
        }
        // Waits at most 100 times 50 ms, which is 5 seconds, for the server to announce its port.
        for (int i = 0; i < 100 && !fs::exists(root_ / "port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port_ = ReadAll(root_ / "port");
        return !port_.empty();
    }
    void Stop()
    {
        // The test for a positive number is essential, because server_ is -1 when no server was
        // started and kill(-1) would signal every process the user may signal. Waiting afterwards
        // ensures the server has ended before its folder is removed.
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        std::error_code ignored;
        if (!root_.empty())
            fs::remove_all(root_, ignored);
    }
    // A fresh program folder with a configuration naming the server.
    fs::path Folder(const std::string& name, const std::string& caFile)
    {
        // The folder lies under root_, so Stop removes it as well. With "ca.pem" the server is
        // trusted, with "other.pem" it is not.
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        std::ofstream(folder / dssfetch::kConfigFile) << "host=127.0.0.1:" << port_ << "\r\ncafile=" << (root_ / caFile).string() << "\r\n";
        return folder;
    }
    // Reads the server's log anew at each call, oldest request first, so back() is the latest one.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadAll(root_ / "requests.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    fs::path root_;
    pid_t server_ = -1;
    std::string port_;
};

// Null means that the server could not be started; SetUp then skips the test.
ServerEnvironment* g_server = nullptr;

class DssFetchTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one set of keys and one server. A failed start
    // is cleaned up here and leaves g_server null.
    static void SetUpTestSuite()
    {
        g_server = new ServerEnvironment;
        if (!g_server->Start()) {
            g_server->Stop();
            delete g_server;
            g_server = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        if (g_server != nullptr)
            g_server->Stop();
        delete g_server;
        g_server = nullptr;
    }
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies use g_server
        // without checking it.
        if (g_server == nullptr)
            GTEST_SKIP() << "openssl or python3 missing: no local HTTPS server";
    }
};

const char kQuery[] = "v=poss2ukstu_red+r=5:35:17.30+d=-5:23:28+e=J2000+h=30.0+w=45.0+f=fits+c=none";

// Replaces the 14 characters after "v=", so "poss1_red" gives "v=poss1_red+r=5:35:17.30" and so
// on. The server's answer depends on this name.
std::string WithSurvey(const std::string& survey)
{
    std::string q = kQuery;
    q.replace(2, std::string("poss2ukstu_red").size(), survey);
    return q;
}

TEST_F(DssFetchTest, DownloadsTheExactQueryIntoTheFile)
{
    const fs::path folder = g_server->Folder("ok", "ca.pem");
    // An older image is already there, so the test also shows that a download replaces it.
    std::ofstream(folder / dssfetch::kTargetFile) << "OLD";
    EXPECT_EQ(RunProgram({DSSFETCH_PROGRAM, kQuery}, folder), dssfetch::kExitOk);
    EXPECT_EQ(ReadAll(folder / dssfetch::kTargetFile), SampleBody());
    EXPECT_FALSE(fs::exists(folder / dssfetch::kPartFile));
    EXPECT_FALSE(fs::exists(folder / dssfetch::kLogFile));
    // An assertion, because back() on an empty vector is undefined.
    ASSERT_FALSE(g_server->Requests().empty());
    EXPECT_EQ(g_server->Requests().back(),
              "/cgi-bin/dss_search?v=poss2ukstu_red&r=5:35:17.30&d=-5:23:28&e=J2000&h=30.0&w=45.0&f=fits&c=none");
}

TEST_F(DssFetchTest, FailuresLeaveNoFileAndAreLogged)
{
    struct Row {
        const char* name;
        std::string query;
        const char* ca;
        int exit;
        const char* logged;
    };
    // "untrusted" expects status 0 because the TLS handshake fails before any HTTP answer.
    // 33554432 is kMaxAnswerBytes, 32 * 1024 * 1024. "short" is one character below the minimum of
    // 60, while "inject" has 86 characters and so passes the length rule and fails on its
    // characters.
    const Row rows[] = {
        {"e404", WithSurvey("poss1_red"), "ca.pem", dssfetch::kExitDownloadFailed, "(HTTP 404)"},
        {"e500", WithSurvey("poss1_blue"), "ca.pem", dssfetch::kExitDownloadFailed, "(HTTP 500)"},
        {"cut", WithSurvey("quickv"), "ca.pem", dssfetch::kExitDownloadFailed, "Download failed: "},
        {"untrusted", kQuery, "other.pem", dssfetch::kExitDownloadFailed, "(HTTP 0)"},
        {"announces 600 MB", WithSurvey("phase2_gsc2"), "ca.pem", dssfetch::kExitDownloadFailed,
         "Download failed: the answer is larger than 33554432 bytes"},
        {"never ends", WithSurvey("phase2_gsc1"), "ca.pem", dssfetch::kExitDownloadFailed,
         "Download failed: the answer is larger than 33554432 bytes"},
        {"empty", "", "ca.pem", dssfetch::kExitBadArguments, "Command line arguments are empty => "},
        {"short", std::string(59, 'a'), "ca.pem", dssfetch::kExitBadArguments,
         "Command line arguments are too short aaaa"},
        {"inject", std::string(kQuery) + "/../../x?y", "ca.pem", dssfetch::kExitBadArguments,
         "Command line arguments are not a survey query => "},
    };
    for (const Row& r : rows) {
        const fs::path folder = g_server->Folder(r.name, r.ca);
        EXPECT_EQ(RunProgram({DSSFETCH_PROGRAM, r.query}, folder), r.exit) << r.name;
        EXPECT_FALSE(fs::exists(folder / dssfetch::kTargetFile)) << r.name;
        EXPECT_FALSE(fs::exists(folder / dssfetch::kPartFile)) << r.name;
        const std::string log = ReadAll(folder / dssfetch::kLogFile);
        EXPECT_NE(log.find(r.logged), std::string::npos) << r.name << ": " << log;
        EXPECT_EQ(log.substr(log.size() - 2), "\r\n") << r.name;
    }
}

TEST_F(DssFetchTest, SixtyCharactersGoOnAndEveryFailureAddsALine)
{
    // 60 characters pass the length rule (the server then refuses them);
    // two failed runs leave two lines.
    const fs::path folder = g_server->Folder("sixty", "ca.pem");
    // 11 characters and 49 zeros make exactly kMinQueryLength.
    const std::string sixty = "v=poss1_red" + std::string(49, '0');
    ASSERT_EQ(sixty.size(), 60u);
    EXPECT_EQ(RunProgram({DSSFETCH_PROGRAM, sixty}, folder), dssfetch::kExitDownloadFailed);
    // The added blank, CR and LF are dropped, so this is the same query of 60 characters again.
    EXPECT_EQ(RunProgram({DSSFETCH_PROGRAM, " " + sixty + "\r\n"}, folder), dssfetch::kExitDownloadFailed);
    const std::string log = ReadAll(folder / dssfetch::kLogFile);
    size_t lines = 0;
    // Going on at + 2 steps over the CR LF just found, so each line end counts once.
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(log.find("too short"), std::string::npos);
}

// Calls the parser directly and needs no server, so it runs even where the other tests are
// skipped. Port 99999 fails because ports end at 65535, and the last row shows that comments,
// blank lines and a missing host are accepted.
TEST(DssFetchConfigTest, HostMustBeAPlainName)
{
    const struct {
        const char* text;
        bool ok;
    } rows[] = {
        {"host=archive.example.org\n", true},  {"host=127.0.0.1:8443\r\n", true},
        {"host=evil.org/path\n", false},        {"host=a.org:99999\n", false},
        {"host=user@a.org\n", false},           {"port=1\n", false},
        {"# comment\n\ncafile=/x/ca.pem\n", true},
    };
    for (const auto& r : rows) {
        dssfetch::Config c;
        std::string why;
        EXPECT_EQ(dssfetch::ParseConfig(r.text, &c, &why), r.ok) << r.text;
    }
}

}  // namespace
