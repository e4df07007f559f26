// The location file (locations.dat) from the city database of the
// kstars-data package: about 3,400 places with their time zones, grouped by
// the program's region table (U.S. states by province, countries through an
// alias table, the United Kingdom by its nations).
#pragma once

#include "builder.h"
#include "settings/location_file.h"

#include <string>
#include <vector>

class SourceText;

// One row of the city table as it stands in the source (UTF-8).
struct CityRow {
    std::string name, province, country;
    std::string latitude, longitude;   // "DD° MM' SS\"", sign in front
    double utcOffset = 0.0;            // hours
};

// Arc seconds of a "-DD° MM' SS\"" angle (the sign read from the text, so
// "-0° 10'" is negative), or of decimal degrees ("47.8339"); false when it
// holds no degrees.
[[nodiscard]] bool ParseCityAngle(const std::string& text, int32_t* arcsec);

// Region index of a place, or -1 when the region table has none for it.
int32_t CityRegion(const std::string& country, const std::string& province, const std::string& name);

// The records for rows, in row order: names in Windows-1252 through text
// (which, made with kNearestLetters, writes a letter the code page lacks
// without its accent), at most 28 characters, unique within a
// region (a second place of the same name gets its province appended;
// exact duplicates are dropped). Rows without a region, with an offset
// beyond +-12 hours or a name that cannot be written are described in
// *leftOut.
void BuildLocationRecords(const std::vector<CityRow>& rows, std::vector<LocationRecord>* records,
                          std::vector<std::string>* leftOut, SourceText* text);

BuildStatus BuildLocationsFile(const BuildContext& ctx, std::string* message);
