// A simulated telescope for tests and for trying the program without a
// mount: it answers the bytes a program sends as the device would, written
// from the public descriptions of the LX200 command set (with the
// AstroPhysics variant). The simulator shares no code with the program, so
// the program's parsers are checked against an independent peer.
//
// Feed() takes the bytes written to the device and returns the reply chunks
// with their delays; Advance() moves simulated time (slews and moves).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class SimDevice : int32_t {
    kLx200 = 0,
    kAstroPhysics = 1,
    kTangent = 2,        // an encoder box: "Q" counts, "H" resolution, "Z"/"R" set it
    kSkyCommander = 3,   // carriage return: position; 'G' goto; "L.." stores an object
};

// Ways the simulated device misbehaves.
enum class SimFault : int32_t {
    kNone = 0,
    kShort,        // every reply loses its last byte
    kLate,         // replies come 1500 ms late
    kGarbage,      // replies are replaced by bytes of no format
    kSilent,       // nothing is answered
    kChattering,   // noise keeps coming between replies (see Chatter)
    kSplit,        // every reply arrives in two parts 40 ms apart
    kNoDec,        // position queries for the declination go unanswered
    kSilentLater,  // answers the first 20 commands, then nothing (a cable pulled)
};

struct SimChunk {
    std::string bytes;
    uint32_t delayMs = 0;   // after the command (or after the previous chunk)
};

class ScopeSim {
public:
    explicit ScopeSim(SimDevice device);

    // Bytes from the program; returns what the device sends back.
    std::vector<SimChunk> Feed(const std::string& bytes);
    // Moves simulated time forward (slews and hand-control moves progress).
    void Advance(uint32_t ms);
    // Noise a chattering device sends between replies.
    static std::string Chatter() { return "~"; }
    // Puts the mount at a place at once, as a person turning the tube by
    // hand would: any slew or move stops.
    void PointAt(double raHours, double decDegrees);
    // A place written "H/D" or "H,D" (RA hours, Dec degrees); false for
    // anything else or a place off the sky.
    static bool ParsePlace(const std::string& text, double* raHours, double* decDegrees);

    SimFault fault = SimFault::kNone;
    bool longFormat = true;      // the mount's coordinate format
    bool stuckShort = false;     // "#:U#" does not switch to long
    double raHours = 5.5;        // current position
    double decDegrees = 20.0;
    double targetRaHours = 0.0;  // set by Sr / Sd
    double targetDecDegrees = 0.0;
    bool slewing = false;
    char moving = 0;             // 'n', 's', 'e', 'w' or 0
    int rate = 1;                // 0 guide .. 3 slew
    std::string latitude = "+51*28";     // the site as "#:Gt#" gives it (short form)
    std::vector<std::string> commands;   // every complete command, without framing

    // Encoder box: an equatorial mount whose RA axis turns with the sky
    // unless moved; it points at each of these places in turn (RA hours,
    // Dec degrees), moving on when a query follows a pause of 1.5 s or more
    // (the user centring the next star). Every query after a pause counts,
    // also a poll's first one after connecting, so this suits scripted runs
    // (quietToMove 0: one place per query); a person trying the program
    // points the mount with PointAt (scopesim's --point-file).
    std::vector<std::pair<double, double>> pointings;
    double quietToMove = 1.5;            // seconds of quiet before a query moves on
    int32_t resolution = 4000;
    std::vector<std::string> uploaded;   // Sky Commander objects stored

private:
    std::string Answer(const std::string& command);
    std::string FormatRa() const;
    std::string FormatDec() const;
    static bool ParseRa(const std::string& text, double* hours);
    static bool ParseDec(const std::string& text, double* degrees);

    std::vector<SimChunk> FeedBox(const std::string& bytes);
    std::string EncoderCounts() const;

    SimDevice device_;
    std::string pending_;
    double elapsedSeconds_ = 0.0;     // since start
    double quietSeconds_ = 0.0;       // since the last command
    size_t pointing_ = 0;
    int skipBytes_ = 0;               // binary goto bytes still to come
};
