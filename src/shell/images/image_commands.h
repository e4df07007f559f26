// The sky-image and colour-mode commands of the main frame: Display RealSky,
// DSS FITS image from a file or from the internet, Auto Thumbnails, Clear All
// Images, Image Adjustment, Image Options, RealSky Options and Chart Mode.
// They keep the image modes exclusive and the menu ticks in step, and say
// when the field is outside the range in which images are drawn. Night
// Vision stays disabled until the Color Mode dialog exists.
#pragma once

#include <cstdint>

class CommandRegistry;

inline constexpr char kImageFieldNote[] =
    "Note that  images will not be displayed if the field size is less than 1.5 arc-min or greater than 6 degrees.";

void ConnectImageCommands(CommandRegistry& registry);

// True when the field (height or width) is outside 90..21700 arc seconds.
[[nodiscard]] bool ImageFieldOutOfRange(float fieldSize, float fieldWidth);

// The handlers.
void OnDisplayRealSky();
void OnDssFitsImageFromFile();
void OnDssFitsImageFromInternet();
void OnAutoThumbnails();
void OnClearAllImages();
void OnImageAdjustment();
void OnRealSkyOptions();
void OnImageOptions();
void OnChartMode();
