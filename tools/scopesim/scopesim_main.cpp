// scopesim: the simulated telescope on stdin/stdout.
//
//   scopesim [--device lx200|ap|tangent|skycmdr] [--point H/D ...] [--quiet-ms N] [--short] [--stuck-short]
//            [--fault short|late|garbage|silent|chatter|split|nodec|silent-later]
//
// With socat it becomes a serial device the program can open:
//   socat pty,raw,echo=0,link=/tmp/scope0 EXEC:"scopesim --device lx200"
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scope_sim.h"

namespace {

struct Scheduled {
    long long dueMs;
    std::string bytes;
};

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool WriteAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: scopesim [--device lx200|ap|tangent|skycmdr] [--point H/D ...] [--quiet-ms N] [--short] [--stuck-short] "
                         "[--fault short|late|garbage|silent|chatter|split|nodec|silent-later]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    SimDevice device = SimDevice::kLx200;
    SimFault fault = SimFault::kNone;
    bool shortFormat = false, stuckShort = false;
    std::vector<std::pair<double, double>> pointings;
    int quietMs = 1500;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--device") {
            ++i;
            if (next == "lx200")
                device = SimDevice::kLx200;
            else if (next == "ap")
                device = SimDevice::kAstroPhysics;
            else if (next == "tangent")
                device = SimDevice::kTangent;
            else if (next == "skycmdr")
                device = SimDevice::kSkyCommander;
            else
                return Usage();
        } else if (a == "--fault") {
            ++i;
            const char* names[] = {"none",    "short", "late",  "garbage",     "silent",
                                   "chatter", "split", "nodec", "silent-later"};
            bool found = false;
            for (int k = 0; k < 9; ++k)
                if (next == names[k]) {
                    fault = static_cast<SimFault>(k);
                    found = true;
                }
            if (!found)
                return Usage();
        } else if (a == "--point") {
            ++i;
            double h = 0.0, d = 0.0;
            // "H/D" (a comma would end socat's EXEC address) or "H,D".
            if (std::sscanf(next.c_str(), "%lf%*[,/]%lf", &h, &d) != 2)
                return Usage();
            pointings.emplace_back(h, d);
        } else if (a == "--quiet-ms") {
            ++i;
            quietMs = std::atoi(next.c_str());
        } else if (a == "--short") {
            shortFormat = true;
        } else if (a == "--stuck-short") {
            shortFormat = true;
            stuckShort = true;
        } else {
            return Usage();
        }
    }
    ScopeSim sim(device);
    sim.fault = fault;
    if (shortFormat)
        sim.longFormat = false;
    sim.stuckShort = stuckShort;
    sim.pointings = pointings;
    sim.quietToMove = quietMs / 1000.0;

    std::vector<Scheduled> queue;
    long long last = NowMs();
    long long lastChatter = last;
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&in, 1, 5);
        const long long now = NowMs();
        sim.Advance(static_cast<uint32_t>(now - last));
        last = now;
        if (ready > 0) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                return 0;
            long long due = now;
            for (const SimChunk& c : sim.Feed(std::string(buffer, static_cast<size_t>(n)))) {
                due += c.delayMs;
                queue.push_back({due, c.bytes});
            }
        }
        for (size_t i = 0; i < queue.size();) {
            if (queue[i].dueMs <= now) {
                if (!WriteAll(queue[i].bytes))
                    return 0;
                queue.erase(queue.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        if (fault == SimFault::kChattering && now - lastChatter >= 50) {
            lastChatter = now;
            if (!WriteAll(ScopeSim::Chatter()))
                return 0;
        }
    }
}
