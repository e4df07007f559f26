// The text of the GSC listing.
#include "shell/gsc_listing_file.h"

#include "platform/line_reader.h"

// An existing listing gets its title again only when newTitleEachTime is set as well; without
// includeTitle that flag has no effect.
bool GscListingWantsTitle(const GscListingOptions& options)
{
    return options.includeTitle && (options.fileIsNew || options.newTitleEachTime);
}

std::string FormatGscListing(const GscListingOptions& options, const std::vector<std::string>& titles,
                             int32_t lineCount, const std::function<std::string(int32_t)>& line)
{
    std::string text;
    if (!options.fileIsNew && options.blankLine)
        text += kTextLineEnd;
    if (GscListingWantsTitle(options)) {
        for (const std::string& title : titles)
            if (!title.empty())
                text += title + kTextLineEnd;
    }
    if (options.fileIsNew && options.headers)
        text += std::string(kGscListingHeader) + kTextLineEnd;
    // The callback is asked for 0 up to lineCount - 1 in order; a count of zero or less adds no
    // star lines.
    for (int32_t i = 0; i < lineCount; ++i)
        text += line(i) + kTextLineEnd;
    return text;
}
