// The text of the GSC listing ("GSCs to File"): what goes into the file for
// one run, worked out from the options and a source of star lines, without
// touching the file itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The column header of a new listing.
inline constexpr char kGscListingHeader[] = "    RA            DEC      UNC    MAG  UNC      ID       CLASS  BP";

struct GscListingOptions {
    bool fileIsNew = true;           // written fresh, or appended to a file that did not exist
    bool blankLine = false;          // "Insert Blank Line": a line break before appending
    bool includeTitle = false;       // "Include a Title"
    bool newTitleEachTime = false;   // "New Title Each Time"
    bool headers = true;             // Show Column Headers
};

// True when this run writes the title lines (so the title prompt runs first).
bool GscListingWantsTitle(const GscListingOptions& options);

// The text appended to (or making) the listing: a line break first when an
// existing file gets a blank line; the non-empty title lines when the title
// is wanted; the header in a new file; then lineCount lines from line(i).
// Every line ends in CRLF.
std::string FormatGscListing(const GscListingOptions& options, const std::vector<std::string>& titles,
                             int32_t lineCount, const std::function<std::string(int32_t)>& line);
