// The gotos of the mounts that do not speak the LX200 command set: the two
// NexStar hand controllers (types 2 and 3), the Sky Commander (4) and the
// ServoCAT with Argo Navis (9) or Sky Commander (10), with the command bytes
// each sends.
//
// Reads the chart centre, the go-to target (g_gotoTargetRa/Dec) as
// ViewParams.scopeTargetFromClick chooses, and the polled g_scopeAz/Alt.
#pragma once

#include <cstdint>
#include <string>

#include "scope/scope_link.h"

// NexStar target words: RA and Dec as 16-bit fractions of a turn (negative
// Dec counted down from a full turn). false when a word falls outside 0..65535.
[[nodiscard]] bool NexStarTargetWords(float raSeconds, int32_t decArcsec, uint32_t* raWord, uint32_t* decWord);
// The goto bytes: type 2 'R' and four binary bytes; type 3 "RHHHH,HHHH".
std::string FormatNexStarGoto(int32_t type, uint32_t raWord, uint32_t decWord);

// The ServoCAT goto: "g" + RA hours "HH.hhh" + ' ' + Dec "sDD.ddd" + a check
// byte, the exclusive-or of bytes 1 to 14. The values are rounded to
// thousandths before formatting, and the hour wraps at 24.
std::string FormatServoCatGoto(double raHours, double decDegrees);
// The ServoCAT stop: "g99.999 +99.999" with its check byte.
std::string ServoCatStopCommand();

// The Sky Commander goto: 'G', the altitude difference and the azimuth
// difference (degrees) as big-endian IEEE single floats.
std::string FormatSkyCommanderGoto(float altitudeDifference, float azimuthDifference);
// An azimuth difference brought into -180..180.
float WrapAzimuthDifference(float degrees);

// Asks a NexStar for its position (types 2, 3); 0 or the exchange code (1
// for other types). With report set a failure shows its message.
[[nodiscard]] ScopeStatus InitNexStar(int32_t report);
// Asks a Sky Commander or ServoCAT for its position (QueryScopeReply): 0,
// 9, 10 or a port result.
[[nodiscard]] ScopeStatus QueryServoCatPosition();

void GotoNexStar();
void ShowNexStarScopeField();
// The Sky Commander and ServoCAT gotos send and read nothing back; they are
// refused silently when not linked, while another exchange runs or while
// the readout window is minimised.
void GotoSkyCommander();
void GotoServoCatArgoNavis();
// Centres the chart on the polled (or, with no marker, queried) position
// of a Sky Commander, ServoCAT or encoder box; an encoder box not yet
// aligned gets the alignment message and the chart stays.
void ShowEncoderScopeField();
