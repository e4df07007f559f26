// Text on the system clipboard. The text is Windows-1252 bytes, as the
// program keeps it; it reaches Qt through the one codec. Tests read back what
// was last put there (the offscreen clipboard may not keep it).
#pragma once

#include <string>

// Puts text on the clipboard as plain text. False when there is no
// clipboard (no application object).
[[nodiscard]] bool SetClipboardText(const std::string& cp1252Text);

// The bytes of the last successful SetClipboardText, for tests.
const std::string& LastClipboardText();
