// Reply parsers of the telescope link: the coordinate texts of the LX200
// command set, the NexStar position words, and ParseScopeReply, which
// checks the reply of a blocking exchange by its reply code.
//
// Every reply is the device's word and is checked before use: field counts,
// ranges and lengths come from the format, never from the reply.
#pragma once

#include <cstdint>

#include "scope/scope_link.h"

// An LX200 right-ascension text without its '#': long "HH:MM:SS", short
// "HH:MM.T". Writes seconds of time (0..86400). false when the fields are
// missing or out of range.
[[nodiscard]] bool ParseLx200RaText(const char* text, bool longFormat, float* raSeconds);
// An LX200 declination text without its '#': long "sDD*MM:SS", short
// "sDD*MM". Writes arc seconds; the separators when asked (may be null).
// false when the fields are missing or out of range.
[[nodiscard]] bool ParseLx200DecText(const char* text, bool longFormat, int32_t* decArcsec,
                                     char* degreeSeparator, char* minuteSeparator);

// NexStar position words (fractions of a turn in 1/65536) to RA (seconds of
// time) and Dec (arc seconds, truncated; above 180 degrees counts down from 360).
void NexStarWordsToSky(uint32_t raWord, uint32_t decWord, float* raSeconds, int32_t* decArcsec);
// A NexStar GT/GPS hex position "RRRR,DDDD" (four hex byte pairs around a
// separator). false when the five fields are not there.
[[nodiscard]] bool ParseNexStarHexText(const char* text, float* raSeconds, int32_t* decArcsec);

// Reply codes of the blocking exchanges (the command each answers).
enum ScopeReplyCode : int32_t {
    kReplyEncoderResolution = 1,   // "H"
    kReplyDate = 8,                // "#:GC#"
    kReplyDec = 9,                 // "#:GD#"
    kReplyDriveFrequency = 10,     // "#:GT#"
    kReplyGmtOffset = 11,          // "#:GG#"
    kReplyLatitude = 12,           // "#:Gt#"
    kReplyLongitude = 13,          // "#:Gg#"
    kReplyRa = 14,                 // "#:GR#"
    kReplyLocalTime = 15,          // "#:GL#"
    kReplySetDate = 16,            // "#:SC ...#"
    kReplySetDec = 17,             // "#:Sd ...#"
    kReplySetFrequency = 20,       // "#:ST ...#"
    kReplySetGmtOffset = 22,       // "#:SG ...#"
    kReplySetLatitude = 23,        // "#:St ...#"
    kReplySetLongitude = 24,       // "#:Sg ...#"
    kReplySetRa = 29,              // "#:Sr ...#"
    kReplySetLocalTime = 31,       // "#:SL ...#"
    kReplySlew = 32,               // "#:MS#"
    kReplySync = 39,               // "#:CM#"
    kReplyTangentResolution = 43,  // "Z..."
    kReplyMicroGuiderResolution = 44, // "R..."
    kReplyNexStarAlive = 45,       // "?"
    kReplyNexStarPosition = 46,    // "E" (NexStar 5/8)
    kReplyNexStarHexPosition = 47, // "E" (NexStar GT/GPS)
};

// The accepted first bytes of a set command's reply ('O' for the LX200,
// '1' for the AstroPhysics GTO) and of the set-date reply.
extern char g_lx200AckChar;
extern char g_lx200DateAckChar;

// Parses g_scopeReply (g_scopeReplyLength bytes) by reply code and stores
// what it holds. Returns 0 when accepted; kScopeRejected when its fields are
// not there; kScopeBelowHorizon / kScopeAboveLimit for a refused slew (after
// the message); kScopeBadReply for a wrong resolution reply. Codes without a
// rule are accepted unread.
[[nodiscard]] ScopeStatus ParseScopeReply(int32_t code);
