// An in-memory serial transport on a virtual clock, for tests of the
// telescope link: bytes written go to a responder that schedules the
// device's reply bytes at virtual times; waits advance the clock instead of
// sleeping. InstallVirtualClock makes GetTickCount (tick_count.h) read the
// same clock, so the link's deadlines and the fake agree.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_transport.h"

// The virtual clock, milliseconds. Installing it replaces the tick source.
void InstallVirtualClock(uint32_t startMs);
void RemoveVirtualClock();
uint32_t VirtualNow();
void AdvanceVirtualClock(uint32_t ms);

class FakeSerialTransport final : public SerialTransport {
public:
    // Called with every completed write; schedules replies with Deliver.
    using Responder = std::function<void(FakeSerialTransport& port, const std::string& written)>;

    FakeSerialTransport();
    ~FakeSerialTransport() override;

    // The fake made last (by the factory or directly) while it lives, else null.
    static FakeSerialTransport* Latest();
    // A factory for SetSerialTransportFactoryForTest: a new fake carrying
    // the responder and switches set with PrepareNext.
    static std::unique_ptr<SerialTransport> Make();
    static void PrepareNext(Responder responder, bool failOpen = false);

    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    // Schedules bytes from the device, arriving afterMs from now, one per
    // byteMs milliseconds (0: all at once).
    void Deliver(const std::string& bytes, uint32_t afterMs = 0, uint32_t byteMs = 0);

    // --- SerialTransport ---
    SerialOpenResult Open(const std::string& devicePath, const SerialPortConfig& config) override;
    bool IsOpen() const override { return open_; }
    int64_t Write(const char* data, int64_t count) override;
    int64_t QueuedCount() override;
    int64_t Read(char* data, int64_t maxCount) override;
    bool Purge() override;
    bool SetModemLines(bool dtr, bool rts) override;
    void Close() override;
    void WaitForInput(uint32_t ms) override;
    void Pause(uint32_t ms) override { AdvanceVirtualClock(ms); }

    // --- switches and records ---
    bool failOpen = false;
    bool failPurge = false;
    bool failWrite = false;
    bool failQueued = false;
    int64_t shortWriteBy = 0;     // a write reports this many bytes fewer
    bool dtr = false;
    bool rts = false;
    std::string devicePath;
    SerialPortConfig config;
    std::vector<std::string> writes;   // every completed write, in order
    std::vector<uint32_t> writeTimes;  // virtual time of each

private:
    struct Pending {
        uint32_t due;
        char byte;
    };
    bool open_ = false;
    Responder responder_;
    std::deque<Pending> pending_;   // ordered by due time
};
