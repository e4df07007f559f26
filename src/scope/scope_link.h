// The serial link to a telescope, setting-circle box or drive: open and
// close, and the blocking exchanges every command uses.
//
// One link per process. All waits go through the port (SerialTransport's
// Pause and WaitForInput), so a test on the fake transport runs on its
// virtual clock and the program keeps painting during a wait.
//
// Globals (defined in scope_link.cpp):
//   g_scopePort          the open port, null when closed
//   g_scopeLinked        1 while the link is open
//   g_scopeLinkBusy      1 while a command, dialog or poll step talks to the device
//   g_scopeCommand       the command to send (every sender builds it here), NUL-terminated
//   g_scopeReply         the bytes received, NUL-terminated; at most 199 bytes
//   g_scopeReplyLength   bytes received by the last exchange, 0..199
//   g_scopeLastError     result of the last Set RA / Set Dec exchange of a goto
#pragma once

#include <cstdint>
#include <memory>

#include "platform/serial_transport.h"

// Results of the port operations, the exchanges and the reply parsers. 0 is
// always success; the callers show the number to the user.
enum ScopeStatus : int32_t {
    kScopeOk = 0,
    kScopeRejected = 1,          // a parser did not find its fields
    kScopeShort = 2,             // a write completed short
    kScopeBelowHorizon = 3,      // the mount refused a slew below the horizon
    kScopeAboveLimit = 4,        // the mount refused a slew above its limit
    kScopeNotQueued = 5,         // fewer bytes are queued than needed
    kScopeReadFailed = 6,        // nothing to read, a short read or a read error
    kScopeStateFailed = 7,       // the port state could not be read
    kScopePurgeFailed = 8,
    kScopeWriteFailed = 9,
    kScopeBadReply = 10,         // a reply came but its format is wrong
    kScopeExchangePurgeFailed = 108,
    kScopeExchangeWriteShort = 111,
    kScopeExchangeWriteFailed = 112,
    kScopeExchangeReadFailed = 115,
};

inline constexpr int kScopeBufferSize = 200;
inline constexpr int kScopeReplyMax = kScopeBufferSize - 1;

extern std::unique_ptr<SerialTransport> g_scopePort;
extern int32_t g_scopeLinked;
extern int32_t g_scopeLinkBusy;
extern char g_scopeCommand[kScopeBufferSize];
extern char g_scopeReply[kScopeBufferSize];
extern int32_t g_scopeReplyLength;
extern int32_t g_scopeLastError;

// The line settings of a device type from its record in g_scopeDeviceSettings;
// Sky Commander and both ServoCAT types (4, 9, 10) keep DTR and RTS low.
SerialPortConfig ScopePortConfig(int32_t deviceType);

// Opens the port of GlobalParams.scopeType (device path from SerialDevicePath
// of the record's port number). Returns 1 when open, else 0 after telling
// the user why ("Error opening COM Port %d (device path)..." or "Error
// setting comm state..."). Sets g_scopeLinked, clears g_scopeLastError and sets the Scope
// menu to its linked state.
[[nodiscard]] int32_t OpenScopePort();

// Closes the link: the marker is erased, the scope windows are destroyed
// (through the close hook), the port closes and the Scope menu returns to
// its unlinked state; the chart is redrawn when the marker option is on.
// Safe when no port is open. Leaves g_scopeLinkBusy set (Connect clears it).
void CloseScopeLink();

// Sets the Scope menu items for an open (1) or closed (0) link; a closed
// link leaves the items of SetScopeTypeMenu for GlobalParams.scopeType.
void SetScopeMenuLinked(int32_t linked);
// The items that follow the device type while no link is open: Show Scope
// Field and Slew To Object enabled only for the file interface, Connect and
// Disconnect for every other type.
void SetScopeTypeMenu(int32_t type);

// Writes count bytes: 0, kScopeShort or kScopeWriteFailed.
[[nodiscard]] ScopeStatus WriteScopePort(const char* bytes, int32_t count);
// Reads whatever is queued (at most 199 bytes) into g_scopeReply, terminated:
// 0, kScopeReadFailed (nothing queued or a short read) or kScopeStateFailed.
[[nodiscard]] ScopeStatus ReadScopePort(int32_t* received);
// Reads the reply only when at least needed bytes are queued: 0,
// kScopeNotQueued, kScopeReadFailed or kScopeStateFailed.
[[nodiscard]] ScopeStatus CheckScopeInput(int32_t needed);
// Discards what the device is still sending, for at most maxMs, in 30 ms
// pauses; clears g_scopeReply. 0 or kScopePurgeFailed.
[[nodiscard]] ScopeStatus DrainScopePort(uint32_t maxMs);
// Discards what is queued now, without waiting (the poll's drain). 0 or
// kScopePurgeFailed.
[[nodiscard]] ScopeStatus DrainScopePortNow();
// Sends the first count bytes of g_scopeCommand, up to tries times; 0 or
// the last attempt's failure.
[[nodiscard]] ScopeStatus SendScopeCommand(int32_t tries, int32_t count);
// Sends g_scopeCommand (count bytes), waits up to waitMs after delayMs for
// replyLength bytes and parses them with ParseScopeReply(replyCode), up to
// tries attempts; a short reply counts only on the last attempt. Returns 0
// (port purged, reply cleared), the parser's refusal (kScopeBadReply, or
// kScopeBelowHorizon / kScopeAboveLimit; port purged, reply kept for the
// caller's message) or the last attempt's exchange code (108, 111, 112, 115).
[[nodiscard]] ScopeStatus SendAndReceiveScope(int32_t replyCode, int32_t count, int32_t replyLength,
                                              uint32_t waitMs, uint32_t delayMs, int32_t tries);

// Asks a polled device (encoder box, ServoCAT) for its position, with
// g_scopeLinkBusy set meanwhile: up to three rounds of dropping what is still
// arriving (a poll's reply on its way would be read as this one), sending
// the first count bytes of g_scopeCommand (SendScopeCommand, three tries),
// a 40 ms pause and up to three checks 50 ms apart for at least needed
// bytes. accept reads g_scopeReply and returns true for a usable answer; a
// refused reply ends its round. Returns 0 once accepted, else the last
// round's failure: kScopeWriteFailed, kScopeNotQueued, CheckScopeInput's read
// failure or kScopeBadReply.
[[nodiscard]] ScopeStatus QueryScopeReply(int32_t count, int32_t needed, bool (*accept)());

// Copies text into g_scopeCommand (truncated to fit); returns its length.
int32_t SetScopeCommand(const char* text);
// Sends a command that has no reply, up to tries times, with
// g_scopeLinkBusy set meanwhile (so the poll leaves the port alone); 0 or
// SendScopeCommand's failure.
[[nodiscard]] ScopeStatus SendFixedScopeCommand(const char* command, int32_t tries);

// Sets g_scopeLinkBusy for a scope (the poll leaves the port alone) and
// restores the previous value on every path.
class ScopeBusyScope {
public:
    ScopeBusyScope() : saved_(g_scopeLinkBusy) { g_scopeLinkBusy = 1; }
    ~ScopeBusyScope() { g_scopeLinkBusy = saved_; }
    ScopeBusyScope(const ScopeBusyScope&) = delete;
    ScopeBusyScope& operator=(const ScopeBusyScope&) = delete;

private:
    int32_t saved_;
};

// A pause through the port (the fake's virtual clock in tests), or a plain
// wait when no port is open.
void ScopePause(uint32_t ms);
