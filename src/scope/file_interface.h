// Two exchanges outside the poll: the file-interface system, an external
// drive program that trades slew.dat (the target, written here) and
// slew_out.dat (its position, read here) in the program folder; and the
// upload of an observing list into a Sky Commander's object memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cancel_probe.h"

// slew.dat's two lines for a target (RA s, Dec arc s): "R deg\nD deg\n".
std::string FormatSlewFile(float raSeconds, int32_t decArcsec);

enum SlewOutStatus : int32_t {
    kSlewOutOk = 0,
    kSlewOutBadFormat = 1,   // not "R ra dec"
    kSlewOutBadRa = 2,       // RA outside 0..360 degrees
    kSlewOutBadDec = 3,      // Dec outside -90..90 degrees
};
// Reads slew_out.dat's first line (at most 79 characters are looked at):
// RA and Dec in degrees.
[[nodiscard]] SlewOutStatus ParseSlewOutLine(const std::string& line, double* raDegrees, double* decDegrees);

// Slew To Object for the file interface: the chart centre into slew.dat,
// replaced in one step so the drive program never reads half a file. 1 on success.
int32_t WriteSlewFile();
// Show Scope Field for the file interface: centres the chart on the
// position in slew_out.dat. 1 on success, else 0 after the message.
int32_t ReadSlewOutFile();

// The upload command of an observing-list line (the 20 characters from
// index 61 hold RA h m s and Dec d m s; the Dec sign at index 72), entry
// 1..59: "Lnn HH.hhh sDD.ddd\r". false for a header line, missing fields or
// a position out of range.
[[nodiscard]] bool FormatUploadCommand(const std::string& line, int32_t entry, std::string* command);

inline constexpr int32_t kSkyCommanderSlots = 59;

// Sends up to 59 objects of an observing list chosen by the user to a Sky
// Commander, each acknowledged with 'A'; opens the port when no link is
// open. Returns the number stored (also shown in the closing message).
// When the port or the list file cannot be opened, its own message ends
// the command and no closing message follows.
int32_t UploadSkyCommanderObjects();
// Asked before each line whether the upload's Cancel was pressed
// (ProbeForCancel; tests put their own).
extern CancelRequest (*g_uploadCancelProbe)();
