/*
 * Plays the device end of a serial line in memory, with time that moves only when told to. Write
 * records the bytes and calls the responder, whose Deliver calls queue reply bytes in pending_;
 * QueuedCount and Read see them once the clock reaches their due time. The clock, the latest fake
 * and the settings for the next one are shared by the whole file, so PrepareNext must come before
 * Make.
 */
#include "platform/fake_serial_transport.h"

#include <algorithm>

#include "platform/tick_count.h"

namespace {

uint32_t g_virtualNow = 0;
FakeSerialTransport* g_latest = nullptr;
FakeSerialTransport::Responder g_nextResponder;
bool g_nextFailOpen = false;

uint32_t VirtualTick() { return g_virtualNow; }

// Due times compare by unsigned difference so the clock may wrap.
bool IsDue(uint32_t due) { return static_cast<int32_t>(g_virtualNow - due) >= 0; }

} // namespace

void InstallVirtualClock(uint32_t startMs)
{
    g_virtualNow = startMs;
    SetTickSourceForTest(VirtualTick);
}

void RemoveVirtualClock() { SetTickSourceForTest(nullptr); }
uint32_t VirtualNow() { return g_virtualNow; }
void AdvanceVirtualClock(uint32_t ms) { g_virtualNow += ms; }

FakeSerialTransport::FakeSerialTransport() { g_latest = this; }

FakeSerialTransport::~FakeSerialTransport()
{
    // A newer fake may have taken the place already; destroying an older one must not clear it.
    if (g_latest == this)
        g_latest = nullptr;
}

FakeSerialTransport* FakeSerialTransport::Latest() { return g_latest; }

std::unique_ptr<SerialTransport> FakeSerialTransport::Make()
{
    auto fake = std::make_unique<FakeSerialTransport>();
    // Copied, not moved, so later fakes get the same responder until PrepareNext replaces it.
    fake->responder_ = g_nextResponder;
    fake->failOpen = g_nextFailOpen;
    return fake;
}

void FakeSerialTransport::PrepareNext(Responder responder, bool failOpen)
{
    g_nextResponder = std::move(responder);
    g_nextFailOpen = failOpen;
}

void FakeSerialTransport::Deliver(const std::string& bytes, uint32_t afterMs, uint32_t byteMs)
{
    uint32_t due = g_virtualNow + afterMs;
    for (char c : bytes) {
        const Pending p{due, c};
        // upper_bound puts a byte after those with the same due time, so bytes sent at once keep
        // their order. The signed difference sorts 0xFFFFFFF0 before 0x10 (-32) across a wrap.
        auto at = std::upper_bound(pending_.begin(), pending_.end(), p, [](const Pending& a, const Pending& b) {
            return static_cast<int32_t>(a.due - b.due) < 0;
        });
        pending_.insert(at, p);
        // With the clock at 100, afterMs 10 and byteMs 5, two bytes fall due at 110 and 115.
        due += byteMs;
    }
}

SerialOpenResult FakeSerialTransport::Open(const std::string& path, const SerialPortConfig& cfg)
{
    if (failOpen)
        return SerialOpenResult::kOpenFailed;
    devicePath = path;
    config = cfg;
    open_ = true;
    dtr = rts = cfg.raiseModemLines;
    return SerialOpenResult::kOk;
}

int64_t FakeSerialTransport::Write(const char* data, int64_t count)
{
    if (!open_ || failWrite)
        return -1;
    const std::string bytes(data, static_cast<size_t>(count));
    writes.push_back(bytes);
    writeTimes.push_back(g_virtualNow);
    // The write is recorded first, so a responder already finds it in writes.
    if (responder_)
        responder_(*this, bytes);
    // Only the reported count shrinks: 5 bytes with shortWriteBy 2 return 3, though all 5 were
    // recorded and answered.
    return std::max<int64_t>(0, count - shortWriteBy);
}

int64_t FakeSerialTransport::QueuedCount()
{
    if (!open_ || failQueued)
        return -1;
    int64_t n = 0;
    for (const Pending& p : pending_) {
        // The queue is sorted, so the first byte not yet due ends the count.
        if (!IsDue(p.due))
            break;
        ++n;
    }
    return n;
}

int64_t FakeSerialTransport::Read(char* data, int64_t maxCount)
{
    if (!open_)
        return -1;
    int64_t n = 0;
    while (n < maxCount && !pending_.empty() && IsDue(pending_.front().due)) {
        data[n++] = pending_.front().byte;
        pending_.pop_front();
    }
    return n;
}

bool FakeSerialTransport::Purge()
{
    if (!open_ || failPurge)
        return false;
    // Bytes due later stay queued and still arrive after the purge.
    while (!pending_.empty() && IsDue(pending_.front().due))
        pending_.pop_front();
    return true;
}

bool FakeSerialTransport::SetModemLines(bool d, bool r)
{
    if (!open_)
        return false;
    dtr = d;
    rts = r;
    return true;
}

void FakeSerialTransport::Close()
{
    open_ = false;
    // Unlike Purge, this also drops bytes that are not yet due.
    pending_.clear();
}

void FakeSerialTransport::WaitForInput(uint32_t ms)
{
    // Jumps to the next byte's arrival when it comes within ms, else waits ms.
    for (const Pending& p : pending_) {
        if (!IsDue(p.due)) {
            // At 100 with a byte due at 130, a wait of 50 stops at 130 and a wait of 20 at 120.
            g_virtualNow += std::min(ms, p.due - g_virtualNow);
            return;
        }
    }
    g_virtualNow += ms;
}
