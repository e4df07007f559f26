// Box text files: the lines a data-box writer produces, written whole to the
// kind's file in the program folder and read back by the window, the
// clipboard and append commands and the printed chart.
//
// The texts are Windows-1252 bytes (the degree sign is 0xB0); files end every
// line with CR LF and are read with LineReader, which takes LF or CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The lines of one box, in order.
class BoxText {
public:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // printf-style line.
    void AddF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::vector<std::string>& lines() const { return lines_; }
    int32_t count() const { return static_cast<int32_t>(lines_.size()); }

private:
    std::vector<std::string> lines_;
};

// Rewrites the box file name (program folder) with the lines through the
// atomic writer. Returns the number of lines, 0 when the file cannot be
// written (its old contents then stay).
[[nodiscard]] int32_t WriteBoxTextFile(const char* name, const BoxText& text);

// Reads every line of a box file. False when the file cannot be opened or
// read (the callers then show or copy nothing, as for a missing file).
[[nodiscard]] bool ReadBoxTextFile(const char* name, std::vector<std::string>* lines);

// The closing lines of every fixed-position box: "Alt: %.1f°, Az: %.1f°"
// at the chart time, then "Transit: hh:mm", "Rise: hh:mm" or "Rise: ---",
// "Set: hh:mm" or "Set: ---" on the chart date for the standard altitude
// -0.5667 degrees. ra in seconds of time, dec in arc seconds (J2000).
// A transit the search cannot give reads "Transit: ---".
void AddHorizonLines(BoxText* text, float ra, int32_t dec);

// RA and Dec lines "RA: %s", "Dec: %s" in the user's coordinate formats with
// the given place counts (decimal hours, minutes of time, seconds of time,
// decimal degrees, arc minutes, arc seconds). ra 0.01 s, dec 0.1 arc second.
void AddRaDecLines(BoxText* text, int32_t ra, int32_t dec, const int places[6]);

// PlaceColumns, the fixed-column placing of the list lines, is
// deepsky/dso_list_line.h.
