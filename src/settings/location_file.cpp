#include "settings/location_file.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

#include <cerrno>
#include <sys/stat.h>

const char* const kRegionNames[kRegionCount] = {
    "User Defined Locations",
    "Alabama",
    "Alaska",
    "Arizona",
    "Arkansas",
    "California",
    "Colorado",
    "Connecticut",
    "Delaware",
    "District of Columbia",
    "Florida",
    "Georgia",
    "Hawaii",
    "Idaho",
    "Illinois",
    "Indiana",
    "Iowa",
    "Kansas",
    "Kentucky",
    "Louisiana",
    "Maine",
    "Maryland",
    "Massachusetts",
    "Michigan",
    "Minnesota",
    "Mississippi",
    "Missouri",
    "Montana",
    "Nebraska",
    "Nevada",
    "New Hampshire",
    "New Jersey",
    "New Mexico",
    "New York",
    "North Carolina",
    "North Dakota",
    "Ohio",
    "Oklahoma",
    "Oregon",
    "Pennsylvania",
    "Rhode Island",
    "South Carolina",
    "South Dakota",
    "Tennessee",
    "Texas",
    "Utah",
    "Vermont",
    "Virginia",
    "Washington",
    "West Virginia",
    "Wisconsin",
    "Wyoming",
    "Afghanistan",
    "Albania",
    "Algeria",
    "Andorra",
    "Angola",
    "Antigua & Barbuda",
    "Argentina",
    "Armenia",
    "Aruba",
    "Australia",
    "Austria",
    "Azerbaijan",
    "Bahamas",
    "Bahrain",
    "Bangladesh",
    "Barbados",
    "Belarus",
    "Belgium",
    "Belize",
    "Benin",
    "Bermuda",
    "Bhutan",
    "Bolivia",
    "Bosnia-Hercegovina",
    "Botswana",
    "Brazil",
    "Brunei",
    "Bulgaria",
    "Burkina Faso",
    "Burundi",
    "Cambodia",
    "Cameroon",
    "Canada",
    "Cape Verde",
    "Cayman Islands",
    "Central African Republic",
    "Chad",
    "Chile",
    "China",
    "Colombia",
    "Comoros",
    "Congo (Dem. Rep.)",
    "Congo",
    "Cook Islands",
    "Costa Rica",
    "Croatia",
    "Cuba",
    "Cyprus",
    "Czech Republic",
    "Denmark",
    "Djibouti",
    "Dominica",
    "Dominican Republic",
    "East Timor",
    "Ecuador",
    "Egypt",
    "El Salvador",
    "England",
    "Equatorial Guinea",
    "Eritrea",
    "Estonia",
    "Ethiopia",
    "Falkland Islands",
    "Faroe Islands",
    "Fiji",
    "Finland",
    "France",
    "French Guiana",
    "French Polynesia",
    "Gabon",
    "Gambia",
    "Georgia (country)",
    "Germany",
    "Ghana",
    "Gibraltar",
    "Greece",
    "Greenland",
    "Grenada",
    "Guadeloupe",
    "Guam",
    "Guatemala",
    "Guinea Bissau",
    "Guinea",
    "Guyana",
    "Haiti",
    "Honduras",
    "Hungary",
    "Iceland",
    "India",
    "Indonesia",
    "Iran",
    "Iraq",
    "Ireland (Northern)",
    "Ireland",
    "Israel",
    "Italy",
    "Ivory Coast",
    "Jamaica",
    "Japan",
    "Jordan",
    "Kazakhstan",
    "Kenya",
    "Kiribati",
    "Korea (North)",
    "Korea (South)",
    "Kuwait",
    "Kyrgyzstan",
    "Laos",
    "Latvia",
    "Lebanon",
    "Lesotho",
    "Liberia",
    "Libya",
    "Liechtenstein",
    "Lithuania",
    "Luxembourg",
    "Macedonia",
    "Madagascar",
    "Malawi",
    "Malaysia",
    "Maldives",
    "Mali",
    "Malta",
    "Man (Isle of)",
    "Marshall Islands",
    "Martinique",
    "Mauritania",
    "Mauritius",
    "Mayotte",
    "Mexico",
    "Micronesia",
    "Moldova",
    "Monaco",
    "Mongolia",
    "Morocco",
    "Mozambique",
    "Myanmar",
    "Namibia",
    "Nepal",
    "Netherlands Antilles",
    "Netherlands",
    "New Caledonia",
    "New Zealand",
    "Nicaragua",
    "Niger",
    "Nigeria",
    "Northern Mariana Islands",
    "Norway",
    "Oman",
    "Pakistan",
    "Palau",
    "Palestinian Territory",
    "Panama",
    "Papua New Guinea",
    "Paraguay",
    "Peru",
    "Philippines",
    "Poland",
    "Portugal",
    "Puerto Rico",
    "Qatar",
    "Romania",
    "Russia",
    "Rwanda",
    "R\xE9""union",
    "Sahara",
    "Saint Helena",
    "Saint Kitts and Nevis",
    "Saint Lucia",
    "American Samoa",
    "Samoa",
    "San Marino",
    "Saudi Arabia",
    "Scotland",
    "Senegal",
    "Seychelles",
    "Sierra Leone",
    "Singapore",
    "Slovakia",
    "Slovenia",
    "Solomon Islands",
    "Somalia",
    "South Africa",
    "Spain",
    "Sri Lanka",
    "Sudan",
    "Suriname",
    "Swaziland",
    "Sweden",
    "Switzerland",
    "Syria",
    "S\xE3""o Tom\xE9"" and Pr\xED""ncipe",
    "Taiwan",
    "Tajikistan",
    "Tanzania",
    "Thailand",
    "Togo",
    "Tokelau",
    "Tonga",
    "Trinidad and Tobago",
    "Tunisia",
    "Turkey",
    "Turkmenistan",
    "Tuvalu",
    "Uganda",
    "Ukraine",
    "United Arab Emirates",
    "Uruguay",
    "Uzbekistan",
    "Vanuatu",
    "Vatican",
    "Venezuela",
    "Vietnam",
    "Virgin Islands (British)",
    "Virgin Islands (U.S.)",
    "Wales",
    "Yemen",
    "Yugoslavia",
    "Zambia",
    "Zimbabwe",
};

namespace {

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The whole file, or an empty buffer when it does not exist.
LocationFileStatus LoadBytes(const std::string& path, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    if (!FileExists(path))
        return kLocationOk;
    return ReadWholeFile(path, bytes) ? kLocationOk : kLocationCannotOpen;
}

} // namespace

LocationFileStatus ParseLocationRecords(const std::vector<uint8_t>& bytes, std::vector<LocationRecord>* records)
{
    records->clear();
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = bytes[at];
        if (at + 1 + length > bytes.size())
            return kLocationTruncated;
        // The fixed fields take 16 bytes; the name needs at least its NUL.
        if (length < kLocationFixedBytes)
            return kLocationBadRecord;
        const uint8_t* p = bytes.data() + at + 1;
        LocationRecord r;
        r.region = GetI16(p);
        r.latitudeArcsec = GetI32(p + 2);
        r.longitudeArcsec = GetI32(p + 6);
        r.utcOffsetHours = GetF32(p + 10);
        r.reserved = GetI16(p + 14);
        const char* name = reinterpret_cast<const char*>(p + 16);
        const size_t room = length - 16;
        size_t n = 0;
        while (n < room && name[n] != '\0')
            ++n;
        if (n == room)
            return kLocationBadRecord;
        r.name.assign(name, n);
        r.fileOffset = static_cast<uint32_t>(at);
        records->push_back(std::move(r));
        at += 1 + length;
    }
    return kLocationOk;
}

LocationFileStatus ReadLocationFile(const std::string& path, std::vector<LocationRecord>* records)
{
    records->clear();
    std::vector<uint8_t> bytes;
    const LocationFileStatus loaded = LoadBytes(path, &bytes);
    if (loaded != kLocationOk)
        return loaded;
    return ParseLocationRecords(bytes, records);
}

LocationFileStatus EncodeLocationRecord(const LocationRecord& record, std::vector<uint8_t>* out)
{
    const size_t length = record.name.size() + kLocationFixedBytes;
    if (length > 255)
        return kLocationTooLong;
    uint8_t fixed[17];
    PutU8(fixed, static_cast<uint8_t>(length));
    PutI16(fixed + 1, record.region);
    PutI32(fixed + 3, record.latitudeArcsec);
    PutI32(fixed + 7, record.longitudeArcsec);
    PutF32(fixed + 11, record.utcOffsetHours);
    PutI16(fixed + 15, record.reserved);
    out->insert(out->end(), fixed, fixed + sizeof fixed);
    out->insert(out->end(), record.name.begin(), record.name.end());
    out->push_back(0);
    return kLocationOk;
}

LocationFileStatus AppendLocationRecord(const std::string& path, const LocationRecord& record)
{
    std::vector<uint8_t> bytes;
    LocationFileStatus status = LoadBytes(path, &bytes);
    if (status != kLocationOk)
        return status;
    std::vector<LocationRecord> records;
    status = ParseLocationRecords(bytes, &records);
    if (status != kLocationOk)
        return status;   // never append behind a broken record
    status = EncodeLocationRecord(record, &bytes);
    if (status != kLocationOk)
        return status;
    return WriteFileAtomically(path, bytes) == kWriteOk ? kLocationOk : kLocationWriteFailed;
}

LocationFileStatus ReplaceLocationCoordinates(const std::string& path, int16_t region, const std::string& name,
                                              int32_t latitudeArcsec, int32_t longitudeArcsec,
                                              float utcOffsetHours)
{
    std::vector<uint8_t> bytes;
    LocationFileStatus status = LoadBytes(path, &bytes);
    if (status != kLocationOk)
        return status;
    std::vector<LocationRecord> records;
    status = ParseLocationRecords(bytes, &records);
    // Records before a damaged one can still be replaced, as a scan of the
    // file would find them; the damaged tail is kept as it is.
    for (const LocationRecord& r : records) {
        if (r.region != region || r.name != name)
            continue;
        uint8_t* p = bytes.data() + r.fileOffset + 1;
        PutI32(p + 2, latitudeArcsec);
        PutI32(p + 6, longitudeArcsec);
        PutF32(p + 10, utcOffsetHours);
        return WriteFileAtomically(path, bytes) == kWriteOk ? kLocationOk : kLocationWriteFailed;
    }
    return status != kLocationOk ? status : kLocationNotFound;
}
