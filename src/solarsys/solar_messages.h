// Messages of the solar-system computations.
//
// A computation (the Sun, Moon and planets for one date, the comets of a
// file, an asteroid run) may meet the same failure many times: a missing
// series file fails every body. The routines note their message here and the
// computation shows what was noted once, at its end, through the hook that
// the application shell connects (tests connect a recorder).
#pragma once

// Upward call into the shell: shows one message box with an OK button.
struct SolarSysHooksRecord {
    void (*showMessage)(const char* text) = nullptr;   // empty: the message is dropped
};

extern SolarSysHooksRecord g_solarSysHooks;

// Notes a message; only the first one noted since the last show is kept, so a
// computation reports its first failure once.
void NoteSolarMessage(const char* text);

// The message noted and not yet shown, or an empty text.
const char* PendingSolarMessage();

// Shows the noted message (when there is one) through the hook and forgets it.
void ShowPendingSolarMessage();
