// scopesim: the simulated telescope on stdin/stdout.
//
//   scopesim [--device lx200|ap|tangent|skycmdr] [--point H/D ...] [--quiet-ms N] [--point-file FILE]
//            [--log] [--short] [--stuck-short]
//            [--fault short|late|garbage|silent|chatter|split|nodec|silent-later]
//
// With socat it becomes a serial device the program can open:
//   socat pty,raw,echo=0,link=/tmp/scope0 EXEC:"scopesim --device lx200"
// See README.md beside this file.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "scope_sim.h"

namespace {

// A reply chunk waiting for its moment on the NowMs clock.
struct Scheduled {
    long long dueMs;
    std::string bytes;
};

// A steady clock never runs backward. The main loop casts the elapsed time to unsigned, where a
// negative step would become a huge jump.
long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A write to a pipe or terminal may take only part of the bytes, so the rest is sent again until
// done. False makes the main loop end the program.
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
    std::fprintf(stderr, "usage: scopesim [--device lx200|ap|tangent|skycmdr] [--point H/D ...] [--quiet-ms N] "
                         "[--point-file FILE] [--log] [--short] [--stuck-short] "
                         "[--fault short|late|garbage|silent|chatter|split|nodec|silent-later]\n");
    return 2;
}

// Bytes as a readable line: control characters as \t, \r or \xNN.
std::string Visible(const std::string& bytes)
{
    std::string out;
    // Read as unsigned so that a byte such as 0xDF, the LX200 degree mark, compares as 223 and
    // prints as \xDF; as a negative char it would widen to more digits than text holds.
    for (unsigned char c : bytes) {
        char text[8];
        if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c >= 0x7F) {
            std::snprintf(text, sizeof text, "\\x%02X", c);
            out += text;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The place a person points the mount at: one "H/D" line in a file that
// they rewrite while the program runs (the next alignment star). It is read
// again whenever bytes arrive, and only a changed text moves the mount, so
// slews and moves of a goto mount are not undone between changes.
class PointFile {
public:
    explicit PointFile(std::string path) : path_(std::move(path)) {}

    void Apply(ScopeSim& sim, bool log)
    {
        if (path_.empty())
            return;
        // Opened anew on each call, so a file that was replaced instead of edited is noticed too.
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (f == nullptr)
            return;   // not written yet: the mount stays where it is
        char buffer[128];
        // At most 127 bytes are read, and a change beyond them goes unseen.
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
        std::fclose(f);
        const std::string text(buffer, n);
        if (text == applied_)
            return;
        // Remembered before it is parsed, so a text that holds no place is reported once and not
        // again with every input.
        applied_ = text;
        double h = 0.0, d = 0.0;
        if (!ScopeSim::ParsePlace(text, &h, &d)) {
            std::fprintf(stderr, "scopesim: %s holds no place (RA hours/Dec degrees): %s\n", path_.c_str(),
                         Visible(text).c_str());
            return;
        }
        sim.PointAt(h, d);
        if (log)
            std::fprintf(stderr, "scopesim: pointing at %.4f h %+.4f deg\n", h, d);
    }

private:
    std::string path_;
    std::string applied_;
};

} // namespace

int main(int argc, char** argv)
{
    SimDevice device = SimDevice::kLx200;
    SimFault fault = SimFault::kNone;
    bool shortFormat = false, stuckShort = false;
    std::vector<std::pair<double, double>> pointings;
    int quietMs = 1500;
    std::string pointFile;
    bool log = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Empty when the option is the last argument. The device, fault, point and point-file
        // options all turn that into the usage message.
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
            // The order must match SimFault, because the index is cast to the enum: "chatter" is
            // 5, kChattering. A new fault needs its name here and a higher loop limit.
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
            if (!ScopeSim::ParsePlace(next, &h, &d))
                return Usage();
            // The option may be repeated; the places are visited in the order given.
            pointings.emplace_back(h, d);
        } else if (a == "--point-file") {
            ++i;
            if (next.empty())
                return Usage();
            pointFile = next;
        } else if (a == "--log") {
            log = true;
        } else if (a == "--quiet-ms") {
            ++i;
            // A missing or non-numeric value gives 0, which moves on to the next place with every
            // query.
            quietMs = std::atoi(next.c_str());
        } else if (a == "--short") {
            shortFormat = true;
        } else if (a == "--stuck-short") {
            // Both are set because a stuck mount ignores the switch and would otherwise stay in
            // the long format.
            shortFormat = true;
            stuckShort = true;
        } else {
            return Usage();
        }
    }
    ScopeSim sim(device);
    sim.fault = fault;
    // Only ever switched off here, so the short start that the constructor gives the AstroPhysics
    // mount is kept.
    if (shortFormat)
        sim.longFormat = false;
    sim.stuckShort = stuckShort;
    sim.pointings = pointings;
    sim.quietToMove = quietMs / 1000.0;

    PointFile place(pointFile);
    // A file that already exists sets the starting place before the first command.
    place.Apply(sim, log);

    std::vector<Scheduled> queue;
    long long last = NowMs();
    long long lastChatter = last;
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        // The 5 ms limit keeps the loop turning without input, so that slews progress and delayed
        // replies leave close to their time.
        const int ready = poll(&in, 1, 5);
        const long long now = NowMs();
        // Time moves before the new bytes are handled, so a position reply includes the motion up
        // to now and the quiet time before a query is counted in full.
        sim.Advance(static_cast<uint32_t>(now - last));
        last = now;
        if (ready > 0) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            // End of input ends the program, and replies still in the queue are not sent.
            if (n <= 0)
                return 0;
            // Must come before Feed, so that the reply to these bytes already gives the new place.
            place.Apply(sim, log);
            const std::string bytes(buffer, static_cast<size_t>(n));
            long long due = now;
            for (const SimChunk& c : sim.Feed(bytes)) {
                // Delays add up within one reply: a split one is due 5 ms and 45 ms after the
                // bytes arrived.
                due += c.delayMs;
                queue.push_back({due, c.bytes});
                if (log)
                    std::fprintf(stderr, "scopesim: %s -> %s\n", Visible(bytes).c_str(), Visible(c.bytes).c_str());
            }
        }
        // Chunks not yet due are passed over, not waited for. After an erase the index stays,
        // because the next chunk has moved into that slot.
        for (size_t i = 0; i < queue.size();) {
            if (queue[i].dueMs <= now) {
                if (!WriteAll(queue[i].bytes))
                    return 0;
                queue.erase(queue.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        // Feed returns normal replies for this fault; the noise is added here, at least 50 ms
        // apart and without passing through the queue.
        if (fault == SimFault::kChattering && now - lastChatter >= 50) {
            lastChatter = now;
            if (!WriteAll(ScopeSim::Chatter()))
                return 0;
        }
    }
}
