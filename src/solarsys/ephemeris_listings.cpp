/*
 * Puts finished listing texts on disk and opens them in the desktop's text editor. The public
 * functions fetch a text and pass it to WriteAndOpen, which encodes it, writes the file and opens
 * it, or shows a message and stops if the write fails. The planet track text can itself fail, so
 * that is checked before a file is touched.
 */
#include "solarsys/ephemeris_listings.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/desktop_open.h"
#include "platform/text_codec.h"
#include "solarsys/ephemeris_text.h"
#include "ui/ui_helpers.h"

namespace {

// Writes the Windows-1252 text as UTF-8 with CR LF line ends and opens it.
bool WriteAndOpen(const char* fileName, const std::string& text, const char* failure = nullptr)
{
    QByteArray utf8 = Cp1252ToUnicode(text).toUtf8();
    // The texts end their lines in a bare LF; one that already held CR LF would come out as CR CR
    // LF.
    utf8.replace("\n", "\r\n");
    const std::vector<uint8_t> bytes(utf8.begin(), utf8.end());
    if (WriteFileAtomically(fileName, bytes, kScratch) != kWriteOk) {
        ShowMessageOk(failure != nullptr ? std::string(failure) : std::string("Error opening file ") + fileName);
        return false;
    }
    (void)OpenFileOnDesktopOrSayWhere(fileName, "ephemeris", "text editor");
    return true;
}

}  // namespace

bool WriteSolarSystemEphemeris() { return WriteAndOpen(kEphemerisFileName, SolarSystemEphemerisText()); }

bool WriteCometEphemeris() { return WriteAndOpen(kEphemerisFileName, CometEphemerisText()); }

bool WritePlanetTrackEphemeris()
{
    std::string failure;
    const std::string text = PlanetTrackEphemerisText(&failure);
    if (!failure.empty()) {
        ShowMessageOk(failure);
        return false;
    }
    return WriteAndOpen(kPlanetEphemerisFileName, text);
}

bool WriteTrackEphemerides(int32_t slot)
{
    return WriteAndOpen(kEphemerisFileName, TrackEphemerisText(slot), "Error opening Ephemerides file.");
}
