/*
 * Runs blocking request and reply traffic over one serial port. A command is built in
 * g_scopeCommand, stale input is drained, the bytes are written, and the answer is read into
 * g_scopeReply for a parser or an accept callback to judge. Both buffers are shared by every
 * exchange, so one must finish before the next begins. OpenScopePort has to succeed first; without
 * a port the reads, writes and exchanges return a failure code. Opening and closing also move the
 * Scope menu between its linked and unlinked states.
 */
#include "scope/scope_link.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/message_box.h"
#include "platform/tick_count.h"
#include "platform/wait.h"
#include "scope/lx200_window.h"
#include "scope/readout_window.h"
#include "scope/scope_hooks.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"

std::unique_ptr<SerialTransport> g_scopePort;
int32_t g_scopeLinked = 0;
int32_t g_scopeLinkBusy = 0;
char g_scopeCommand[kScopeBufferSize] = {};
char g_scopeReply[kScopeBufferSize] = {};
int32_t g_scopeReplyLength = 0;
int32_t g_scopeLastError = 0;

namespace {

// The fixed pauses of the protocol, milliseconds.
constexpr uint32_t kDrainStepMs = 30;
constexpr uint32_t kBeforeWriteMs = 30;
constexpr uint32_t kAfterFailedSendMs = 60;
constexpr uint32_t kSendDrainMs = 300;
constexpr uint32_t kExchangeDrainMs = 500;
constexpr uint32_t kQueryReplyDelayMs = 40;   // a position query's first look for its reply
constexpr uint32_t kQueryCheckMs = 50;        // between its later looks and its rounds

// Scope menu commands whose state follows the link.
enum ScopeMenuId : int32_t {
    kIdShowScopeField = 32869,
    kIdLocalSync = 32870,
    kIdEncoderSetup = 32873,
    kIdReAlign = 32874,
    kIdDisconnect = 32884,
    kIdStarAlignment = 33101,
    kIdConnect = 33106,
    kIdCommSetup = 33109,
    kIdSlewToObject = 33220,
};

void EnableItem(int32_t id, bool enabled)
{
    if (g_initHooks.enableMenuItem != nullptr)
        g_initHooks.enableMenuItem(id, enabled ? 1 : 0);
}

bool IsEncoderBox(int32_t type) { return type == 5 || type == 6 || type == 7; }

// Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
// present value of 0x10 give 32 ms.
uint32_t Since(uint32_t start) { return GetTickCount() - start; }

} // namespace

void ScopePause(uint32_t ms)
{
    if (g_scopePort != nullptr)
        g_scopePort->Pause(ms);
    else
        WaitMilliseconds(ms);
}

int32_t SetScopeCommand(const char* text)
{
    // Longer text is cut to 199 characters, so the length returned is that of the stored command,
    // not of text. The "%s" keeps percent signs in a command literal.
    std::snprintf(g_scopeCommand, sizeof g_scopeCommand, "%s", text);
    return static_cast<int32_t>(std::strlen(g_scopeCommand));
}

ScopeStatus SendFixedScopeCommand(const char* command, int32_t tries)
{
    // The former busy value comes back on return, so a call made inside a longer busy stretch does
    // not end that stretch early.
    ScopeBusyScope busy;
    const ScopeStatus r = SendScopeCommand(tries, SetScopeCommand(command));
    return r;
}

SerialPortConfig ScopePortConfig(int32_t deviceType)
{
    SerialPortConfig c;
    // An unknown type gets the default configuration; the test must precede the table lookup
    // below.
    if (deviceType < 0 || deviceType >= kScopeDeviceTypes)
        return c;
    const ScopeDeviceSettings& d = g_scopeDeviceSettings[deviceType];
    c.baudRate = d.baudRate;
    c.dataBits = d.dataBits;
    c.stopBitsCode = d.stopBits;
    c.parityCode = d.parity;
    c.raiseModemLines = !(deviceType == 4 || deviceType == 9 || deviceType == 10);
    return c;
}

void SetScopeTypeMenu(int32_t type)
{
    // The file interface trades files: its slew and show-field work without
    // a link, and there is nothing to connect or disconnect.
    const bool files = type == kScopeFileInterface;
    EnableItem(kIdShowScopeField, files);
    EnableItem(kIdSlewToObject, files);
    EnableItem(kIdConnect, !files);
    EnableItem(kIdDisconnect, !files);
}

void SetScopeMenuLinked(int32_t linked)
{
    const bool on = linked != 0;
    const int32_t type = GlobalParams.scopeType;
    EnableItem(kIdLocalSync, on);
    EnableItem(kIdShowScopeField, on);
    EnableItem(kIdSlewToObject, on);
    // For a closed link this turns Disconnect off, and SetScopeTypeMenu at the end turns it on
    // again unless the type is the file interface. That call therefore has to stay last.
    EnableItem(kIdDisconnect, on);
    EnableItem(kIdEncoderSetup, !on);
    EnableItem(kIdCommSetup, !on);
    EnableItem(kIdConnect, !on);
    EnableItem(kIdStarAlignment, on && IsEncoderBox(type));
    EnableItem(kIdReAlign, on && IsEncoderBox(type));
    for (int32_t id : kCmdScopeTypeItems)
        EnableItem(id, !on);
    // Once the link has ended the menu is that of the chosen type, as its
    // Select Interface item left it; Disconnect stays usable.
    if (!on)
        SetScopeTypeMenu(type);
}

int32_t OpenScopePort()
{
    const int32_t type = GlobalParams.scopeType;
    if (type < 0 || type >= kScopeDeviceTypes)
        return 0;
    const int32_t portNumber = g_scopeDeviceSettings[type].portNumber;
    // The new port stays local until it is open and configured, so g_scopePort never holds a
    // half-opened one.
    auto port = MakeSerialTransport();
    const std::string device = SerialDevicePath(portNumber);
    const SerialOpenResult opened = port->Open(device, ScopePortConfig(type));
    if (opened == SerialOpenResult::kOpenFailed) {
        // The COM number alone does not tell which device was tried: the
        // user set that mapping in Comm Setup and may not remember it.
        const std::string text = "Error opening COM Port " + std::to_string(portNumber) + " (" + device
                                 + ").\n Serial link could not be established.";
        (void)ShowMessage(text.c_str(), kButtonsOk, kIconError);
        g_scopePort.reset();
        return 0;
    }
    if (opened != SerialOpenResult::kOk) {
        // Here the device did not fail to open but the setup after it did, so the port is closed
        // before it is dropped.
        port->Close();
        (void)ShowMessage("Error setting comm state.\n Serial link could not be established.", kButtonsOk,
                          kIconError);
        g_scopePort.reset();
        return 0;
    }
    (void)port->Purge();
    g_scopePort = std::move(port);
    g_scopeLinked = 1;
    g_scopeLastError = 0;
    SetScopeMenuLinked(1);
    return 1;
}

void CloseScopeLink()
{
    // Set before anything is torn down, so a poll step that runs meanwhile leaves the port alone.
    g_scopeLinkBusy = 1;
    if (g_scopeLinked != 0 && GlobalParams.scopeShowFieldMarker != 0)
        EraseScopeMarker();
    // Cleared before the windows are destroyed, so whatever runs while they close already sees the
    // link as ended.
    g_scopeLinked = 0;
    DestroyScopeControlWindow();
    DestroyScopeReadoutWindow();
    if (g_scopePort != nullptr) {
        (void)g_scopePort->Purge();
        g_scopePort->Close();
        g_scopePort.reset();
    }
    SetScopeMenuLinked(0);
    // The marker position is forgotten after the erase above and before the redraw below, which
    // then starts with no marker recorded.
    g_scopeMarkerX = kNoScopeMarker;
    g_scopeMarkerY = kNoScopeMarker;
    if (GlobalParams.scopeShowFieldMarker != 0 && g_scopeHooks.redrawChart != nullptr)
        g_scopeHooks.redrawChart();
}

ScopeStatus WriteScopePort(const char* bytes, int32_t count)
{
    if (g_scopePort == nullptr || count < 0)
        return kScopeWriteFailed;
    const int64_t written = g_scopePort->Write(bytes, count);
    if (written < 0)
        return kScopeWriteFailed;
    // A negative count from the port is an error, a smaller one a partial write: 5 of 8 bytes
    // gives kScopeShort.
    return written < count ? kScopeShort : kScopeOk;
}

ScopeStatus ReadScopePort(int32_t* received)
{
    *received = 0;
    // Emptied first so that a failed read leaves no older text behind. g_scopeReplyLength keeps
    // its old value on the early returns, so callers go by *received.
    g_scopeReply[0] = '\0';
    if (g_scopePort == nullptr)
        return kScopeStateFailed;
    const int64_t queued = g_scopePort->QueuedCount();
    if (queued < 0)
        return kScopeStateFailed;
    if (queued == 0)
        return kScopeReadFailed;
    // One byte is kept back for the terminator: with 250 bytes queued, 199 are asked for and the
    // rest wait for a later read.
    const int64_t want = queued < kScopeReplyMax ? queued : kScopeReplyMax;
    const int64_t got = g_scopePort->Read(g_scopeReply, want);
    if (got < 0)
        return kScopeReadFailed;
    const int64_t kept = got < kScopeReplyMax ? got : kScopeReplyMax;
    g_scopeReply[kept] = '\0';
    *received = static_cast<int32_t>(kept);
    g_scopeReplyLength = *received;
    // A short read reports failure although its bytes are kept and counted; SendAndReceiveScope
    // relies on that to tell a partial reply from none.
    return kept < want ? kScopeReadFailed : kScopeOk;
}

ScopeStatus CheckScopeInput(int32_t needed)
{
    if (g_scopePort == nullptr)
        return kScopeStateFailed;
    const int64_t queued = g_scopePort->QueuedCount();
    if (queued < 0)
        return kScopeStateFailed;
    // Tested before reading, so a partial reply stays queued for the next look: 3 bytes of 10 are
    // left untouched. needed must not exceed 199, the most one read delivers.
    if (queued < needed)
        return kScopeNotQueued;
    int32_t got = 0;
    const ScopeStatus r = ReadScopePort(&got);
    if (r != kScopeOk)
        return r;
    return got < needed ? kScopeReadFailed : kScopeOk;
}

ScopeStatus DrainScopePort(uint32_t maxMs)
{
    if (g_scopePort == nullptr)
        return kScopePurgeFailed;
    // A failed purge is remembered even if later ones succeed, and the senders then do not write
    // on that attempt.
    ScopeStatus result = g_scopePort->Purge() ? kScopeOk : kScopePurgeFailed;
    ScopePause(kDrainStepMs);
    int32_t got = 0;
    (void)ReadScopePort(&got);
    const uint32_t start = GetTickCount();
    // Bytes found after a purge mean the device is still sending. Each pass pauses for 60 ms and
    // the limit is tested only between passes: with maxMs 300, passes start at about 0, 60 and so
    // on up to 300 ms. Running out of time is not reported as a failure.
    while (got > 0 && Since(start) <= maxMs) {
        if (!g_scopePort->Purge())
            result = kScopePurgeFailed;
        ScopePause(kDrainStepMs);
        (void)ReadScopePort(&got);
        ScopePause(kDrainStepMs);
    }
    std::memset(g_scopeReply, 0, sizeof g_scopeReply);
    return result;
}

ScopeStatus DrainScopePortNow()
{
    if (g_scopePort == nullptr || !g_scopePort->Purge())
        return kScopePurgeFailed;
    // Picks up bytes that came in just after the purge; the result does not matter because the
    // buffer is cleared next.
    int32_t got = 0;
    (void)ReadScopePort(&got);
    std::memset(g_scopeReply, 0, sizeof g_scopeReply);
    return kScopeOk;
}

ScopeStatus SendScopeCommand(int32_t tries, int32_t count)
{
    // This is also the answer when tries is zero or less and nothing is sent.
    ScopeStatus result = kScopeWriteFailed;
    for (int32_t i = 0; i < tries; ++i) {
        result = DrainScopePort(kSendDrainMs);
        if (result != kScopePurgeFailed) {
            ScopePause(kBeforeWriteMs);
            // After a short write the whole command goes out again on the next try, following a
            // pause and a fresh drain.
            result = WriteScopePort(g_scopeCommand, count);
            if (result == kScopeOk)
                break;
        }
        ScopePause(kAfterFailedSendMs);
    }
    return result;
}

ScopeStatus SendAndReceiveScope(int32_t replyCode, int32_t count, int32_t replyLength, uint32_t waitMs,
                                uint32_t delayMs, int32_t tries)
{
    if (g_scopePort == nullptr)
        return kScopeExchangeWriteFailed;
    // A read never yields more than 199 bytes, so a larger demand would make each attempt wait its
    // full time and then count as short.
    if (replyLength > kScopeReplyMax)
        replyLength = kScopeReplyMax;
    ScopeStatus noted = kScopeExchangeReadFailed;
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        const bool last = attempt + 1 == tries;
        noted = kScopeOk;
        if (DrainScopePort(kExchangeDrainMs) == kScopePurgeFailed) {
            ScopePause(kAfterFailedSendMs);
            noted = kScopeExchangePurgeFailed;
            continue;
        }
        ScopePause(kBeforeWriteMs);
        const int64_t written = g_scopePort->Write(g_scopeCommand, count);
        if (written < 0 || written < count) {
            noted = written < 0 ? kScopeExchangeWriteFailed : kScopeExchangeWriteShort;
            (void)DrainScopePort(kExchangeDrainMs);
            continue;
        }
        ScopePause(delayMs);
        // Wait on the port for the reply, up to waitMs.
        const uint32_t start = GetTickCount();
        // Input may arrive in pieces, so the queue is counted again after each wait and only the
        // remaining time is waited: with waitMs 1000 and 400 ms gone, 600 more. Leaving at elapsed
        // >= waitMs also keeps that subtraction from wrapping below zero.
        for (;;) {
            const int64_t queued = g_scopePort->QueuedCount();
            if (queued < 0 || queued >= replyLength)
                break;
            const uint32_t elapsed = Since(start);
            if (elapsed >= waitMs)
                break;
            g_scopePort->WaitForInput(waitMs - elapsed);
        }
        int32_t got = 0;
        const ScopeStatus read = ReadScopePort(&got);
        if (read != kScopeOk && got == 0) {
            noted = kScopeExchangeReadFailed;
            (void)DrainScopePort(kExchangeDrainMs);
            continue;
        }
        // With three tries and 7 of 10 bytes each time, the first two attempts are repeated and
        // the third hands its 7 bytes to the parser, which decides whether they suffice.
        if (got < replyLength && !last) {
            noted = kScopeExchangeReadFailed;
            (void)DrainScopePort(kExchangeDrainMs);
            continue;
        }
        g_scopeReplyLength = got;
        // From here the exchange ends whatever the parser says; a refused reply does not cause the
        // command to be sent again.
        const ScopeStatus parsed = ParseScopeReply(replyCode);
        (void)g_scopePort->Purge();
        if (parsed == kScopeOk) {
            std::memset(g_scopeReply, 0, sizeof g_scopeReply);
            return kScopeOk;
        }
        // A reply the parser refuses is a failure, not a success: the
        // callers then show its code instead of going on with stale values.
        return parsed == kScopeBelowHorizon || parsed == kScopeAboveLimit ? parsed : kScopeBadReply;
    }
    // Reached when no attempt got as far as the parser, or when tries allowed none, which gives
    // kScopeExchangeReadFailed.
    return noted == kScopeOk ? kScopeExchangeReadFailed : noted;
}

ScopeStatus QueryScopeReply(int32_t count, int32_t needed, bool (*accept)())
{
    ScopeBusyScope busy;
    ScopeStatus result = kScopeNotQueued;
    for (int round = 0; round < 3; ++round) {
        std::memset(g_scopeReply, 0, sizeof g_scopeReply);
        g_scopeReplyLength = 0;
        (void)DrainScopePortNow();
        if (SendScopeCommand(3, count) != kScopeOk) {
            // Any send failure, a failed purge included, is reported under this one code. The next
            // round starts without the closing pause.
            result = kScopeWriteFailed;
            continue;
        }
        ScopePause(kQueryReplyDelayMs);
        // The looks come about 40, 90 and 140 ms after the send. If all find too few bytes, the
        // next round begins at about 240 ms, since the last check's pause and the round's own
        // pause both run.
        for (int check = 0; check < 3; ++check) {
            const ScopeStatus input = CheckScopeInput(needed);
            if (input == kScopeNotQueued) {
                result = input;
                ScopePause(kQueryCheckMs);
                continue;
            }
            if (input != kScopeOk) {
                result = input;
                break;
            }
            // CheckScopeInput has already taken the bytes off the port, so a refused reply cannot
            // be looked at again and only a new round can bring another.
            if (accept())
                return kScopeOk;
            result = kScopeBadReply;
            break;
        }
        ScopePause(kQueryCheckMs);
    }
    return result;
}
