// User data files: scan, import, lookup and write-back.
#include "deepsky/user_data_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "chart/coord_utils.h"
#include "deepsky/dso_hooks.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/text_codec.h"

// Turns fixed-column text lines into sky objects and keeps them in memory, one table per
// definition. ScanUserDataDefinitions builds the list of definitions; ImportUserDataFiles then
// passes the lines of each enabled data file through ParseUserDataLine and stores what it accepts
// in the table of the same index. That shared index is the only link between a definition and its
// objects, so a scan that changes the list has to be followed by an import. Lookups read the
// tables, and the exit step saves the definitions before it empties the globals.
std::vector<UserDataDefinition> g_userDataDefinitions;
int32_t g_userDataDefinitionCount = 0;
int32_t g_userDataEnabledCount = 0;
UserDataTable g_userDataRecords[kUserDataMaxDefinitions];

namespace {

constexpr double kNoRaPart = -1.0;
constexpr double kRaUnitsPerDay = 8640000.0;       // 0.01 s of time
constexpr double kDecUnitsPole = 3240000.0;        // 0.1 arc second
// The limits lie slightly above the exact values so that a plain "<" still admits 90 degrees
// itself. What the slack lets through beyond the pole is caught later by the test of the summed
// declination.
constexpr double kDegreesValid = 90.0001;
constexpr double kMinutesValid = 5400.0001;
constexpr double kSecondsValid = 324000.0001;
// From here on, rounding would give 255, the mark for no angle: 254.4 + 0.5 truncates to 254,
// 254.5 + 0.5 to 255.
constexpr double kPositionAngleWrap = 254.5;
constexpr int32_t kWholeEquinoxJ2000 = 2000;
// Offsets are int32 in the records; a data file beyond that is read no further.
constexpr int64_t kLargestOffset = 2147483647;

// The field's text when the line holds all of it.
bool FieldText(const UserDataDefinition& d, std::string_view line, int32_t field, std::string_view* text)
{
    if (!d.HasField(field))
        return false;
    const size_t start = static_cast<size_t>(d.columnStart[field]);
    const size_t length = static_cast<size_t>(d.columnLength[field]);
    // A field cut off by the end of the line counts as absent. Otherwise "12.3" cut after two
    // characters would pass as 12.
    if (start + length > line.size())
        return false;
    *text = line.substr(start, length);
    return true;
}

// A number at the start of the text (blanks skipped), as the C scanner reads
// it; false when there is none or it is not finite. negative tells whether
// the number's text carries a minus sign, so that "-00" is south.
bool ScanNumber(std::string_view text, double* value, bool* negative = nullptr)
{
    // strtod needs a NUL-terminated string, which a view into the line is not. Text beyond 63
    // characters is ignored.
    char buffer[64];
    const size_t n = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    const char* p = buffer;
    // strtod would skip blanks by itself, but p has to stand on the number's first character for
    // the sign test below.
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // strtod also accepts "inf" and "nan" and returns infinity on overflow; none of these may
    // reach the arithmetic of the callers.
    if (end == p || !std::isfinite(v))
        return false;
    *value = v;
    if (negative != nullptr)
        *negative = *p == '-';
    return true;
}

// On failure *value keeps what the caller put there, as ScanNumber assigns only after its checks.
bool FieldNumber(const UserDataDefinition& d, std::string_view line, int32_t field, double* value,
                 bool* negative = nullptr)
{
    std::string_view text;
    return FieldText(d, line, field, &text) && ScanNumber(text, value, negative);
}

// Rounds halves up for values of 0 or more, so callers pass magnitudes and apply a sign
// afterwards. It also absorbs binary error: 17.30 x 100 gives 1730 even if the product falls just
// below it.
double Rounded(double value, double scale) { return std::trunc(value * scale + 0.5); }

float Scaled(double value, float multiplier)
{
    return static_cast<float>(multiplier > 0.0f ? value * multiplier : value);
}

// Definition files already reported as unusable in this run: each is named
// once, not on every rescan.
std::set<std::string> g_reportedDefinitions;

// Tells the user that a definition file is left out and why. The file itself
// is left as it is; a definition saved over it later keeps it beside first
// (and says so then).
void ReportUnusableDefinition(const std::string& name, const std::string& problem)
{
    // The insert both tests and records the name: second is false when it was already in the set.
    if (!g_reportedDefinitions.insert(name).second || g_dsoHooks.showMessage == nullptr)
        return;
    const std::string text = "User data definition file " + PathToCp1252Text(name) + " cannot be used: " + problem +
                             ".\nIts objects are not shown. The file is left as it is until a definition is saved under its "
                             "name; it is then kept beside as a copy first.";
    g_dsoHooks.showMessage(text.c_str());
}

}  // namespace

// Nothing is written to the record until both coordinates have passed, so a refused line leaves it
// unchanged. After that no field can refuse the line; an unusable one gets its "none" value.
bool ParseUserDataLine(const UserDataDefinition& d, std::string_view line, UserDataRecord* r)
{
    // Right ascension: the parts that are 0 or more.
    static constexpr double kRaScale[3] = {360000.0, 6000.0, 100.0};
    double ra = 0.0;
    bool anyRa = false;
    for (int32_t i = 0; i < 3; ++i) {
        double part = kNoRaPart;
        // Each part is rounded to whole units before it is added: 05 35 17.30 gives 1800000 +
        // 210000 + 1730 = 2011730. A negative part is passed over, not subtracted.
        if (FieldNumber(d, line, kUdRaHours + i, &part) && part >= 0.0) {
            ra += Rounded(part, kRaScale[i]);
            anyRa = true;
        }
    }
    // Tested while the sum is still a double, so that a huge part cannot overflow the cast to
    // int32_t. Exactly 24 h is refused.
    if (!anyRa || !(ra < kRaUnitsPerDay))
        return false;

    // Declination: the valid parts; the sign from the first one's text.
    static constexpr double kDecScale[3] = {36000.0, 600.0, 10.0};
    static constexpr double kDecValid[3] = {kDegreesValid, kMinutesValid, kSecondsValid};
    double dec = 0.0;
    bool anyDec = false;
    bool south = false;
    for (int32_t i = 0; i < 3; ++i) {
        double part = 0.0;
        bool negative = false;
        // A part out of range is skipped as if absent, and its sign is not used either.
        if (!FieldNumber(d, line, kUdDecDegrees + i, &part, &negative) || !(std::fabs(part) < kDecValid[i]))
            continue;
        if (!anyDec)
            south = negative;
        anyDec = true;
        // Magnitudes are added and the sign is applied to the sum, so minutes lead away from the
        // equator: -10 30 gives 360000 + 18000 = 378000, then -378000.
        dec += Rounded(std::fabs(part), kDecScale[i]);
    }
    if (!anyDec || dec > kDecUnitsPole)
        return false;

    int32_t raUnits = static_cast<int32_t>(ra);
    int32_t decUnits = static_cast<int32_t>(south ? -dec : dec);
    // The cast drops the fraction, so 2000.4 counts as 2000 and the position stays as read.
    if (static_cast<int32_t>(d.equinox) != kWholeEquinoxJ2000)
        PrecessToJ2000(d.equinox, &raUnits, &decUnits);
    r->ra = raUnits;
    r->dec = decUnits;

    double value = 0.0;
    r->mag1 = FieldNumber(d, line, kUdMag1, &value) ? Scaled(value, d.magMultiplier1) : kUserDataNoMagnitude;
    r->mag2 = FieldNumber(d, line, kUdMag2, &value) ? Scaled(value, d.magMultiplier2) : kUserDataNoMagnitude;
    r->majorAxis = FieldNumber(d, line, kUdMajorAxis, &value) ? Scaled(value, d.majorAxisMultiplier) : 0.0f;
    r->minorAxis = FieldNumber(d, line, kUdMinorAxis, &value) ? Scaled(value, d.minorAxisMultiplier) : 0.0f;
    // The file's number is finite, but its product with the multiplier may not fit a float.
    if (!std::isfinite(r->mag1))
        r->mag1 = kUserDataNoMagnitude;
    if (!std::isfinite(r->mag2))
        r->mag2 = kUserDataNoMagnitude;
    if (!std::isfinite(r->majorAxis))
        r->majorAxis = 0.0f;
    if (!std::isfinite(r->minorAxis))
        r->minorAxis = 0.0f;

    r->positionAngle = kUserDataNoPositionAngle;
    if (FieldNumber(d, line, kUdPositionAngle, &value)) {
        double angle = d.positionAngleMultiplier > 0.0f ? value * d.positionAngleMultiplier : value;
        // An axis turned by 180 degrees is the same axis; one byte cannot hold 255 and more.
        if (angle >= kPositionAngleWrap)
            angle = std::fmod(angle, 180.0);
        if (std::isfinite(angle) && angle >= 0.0)
            r->positionAngle = static_cast<uint8_t>(std::trunc(angle + 0.5));
    }

    // Clearing the whole array supplies the closing NUL, because at most kUserDataDesignationChars
    // bytes are copied into an array one longer.
    std::memset(r->designation, 0, sizeof r->designation);
    std::string_view name;
    if (FieldText(d, line, kUdDesignation, &name)) {
        // Trailing blanks are the column's padding, not the name: a padded
        // file must still find "M 31" by name.
        size_t n = std::min(name.size(), static_cast<size_t>(kUserDataDesignationChars));
        while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t'))
            --n;
        std::memcpy(r->designation, name.data(), n);
    }
    return true;
}

std::FILE* OpenUserDataFile(const char* storedPath)
{
    if (storedPath == nullptr || storedPath[0] == '\0')
        return nullptr;
    const std::string path = NormalizeStoredPath(storedPath);
    std::FILE* f = OpenFileForReading(path);
    // The second attempt is limited to bare names, since the search looks in the current folder
    // only.
    if (f == nullptr && IsPlainFileName(path)) {
        const std::string found = FindFileNoCase(".", path);
        if (!found.empty())
            f = OpenFileForReading(found);
    }
    return f;
}

bool ImportUserDataFile(const UserDataDefinition& d, UserDataTable* table)
{
    // Emptied before the open, so a file that fails to open leaves no objects from an earlier
    // import.
    table->present = false;
    table->records.clear();
    std::FILE* f = OpenUserDataFile(d.dataFilePath);
    if (f == nullptr)
        return false;
    table->present = true;
    // "First" - 1 lines are skipped; "Last" is the number of records read
    // from there (lines without a position store nothing and do not count).
    const int32_t first = std::max(d.firstRecord, 0);
    // The stored value is one less than the number of objects: 9 reads ten, and a negative value
    // sets no limit. The sum is done in 64 bits so that the largest int32 does not overflow.
    const int64_t wanted = d.lastRecord >= 0 ? static_cast<int64_t>(d.lastRecord) + 1 : INT64_MAX;
    LineReader reader(f);
    std::string line;
    int64_t lineIndex = 0;
    while (static_cast<int64_t>(table->records.size()) < wanted) {
        // Taken before the read, because the record must point to the start of its line.
        const int64_t offset = reader.bytesRead();
        if (offset > kLargestOffset || !reader.ReadLine(&line))
            break;
        // Every line read advances the index, with or without a position. A first of 2 skips
        // indexes 0 and 1 and starts at the third line.
        if (lineIndex++ < first)
            continue;
        UserDataRecord record;
        if (!ParseUserDataLine(d, line, &record))
            continue;
        record.fileOffset = static_cast<int32_t>(offset);
        table->records.push_back(record);
    }
    std::fclose(f);
    return true;
}

void CountEnabledUserData()
{
    g_userDataEnabledCount = 0;
    for (const UserDataDefinition& d : g_userDataDefinitions)
        if (d.enabled == 1)
            ++g_userDataEnabledCount;
}

int32_t FirstEnabledUserDataIndex()
{
    for (int32_t i = 0; i < g_userDataDefinitionCount && i < static_cast<int32_t>(g_userDataDefinitions.size()); ++i)
        if (g_userDataDefinitions[static_cast<size_t>(i)].enabled == 1)
            return i;
    return -1;
}

void ScanUserDataDefinitions()
{
    g_userDataDefinitions.clear();
    g_userDataDefinitionCount = 0;
    g_userDataEnabledCount = 0;
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code form, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        // Without this test, size() - 4 would wrap round for a shorter name and substr would
        // throw.
        if (name.size() < 4)
            continue;
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".udd" && entry.is_regular_file(error))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting gives each definition the same index on every run
    // with the same files. The comparison is by bytes, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Counts accepted definitions, so files left out use up no place. The limit also keeps
        // each index inside g_userDataRecords.
        if (static_cast<int32_t>(g_userDataDefinitions.size()) >= kUserDataMaxDefinitions)
            break;
        UserDataDefinition d;
        std::string problem;
        const UserDataFileStatus status = ReadUserDataDefinitionFile(name, &d, &problem);
        if (status == kUddReadError || status == kUddBadRecord)
            ReportUnusableDefinition(name, problem);
        if (status != kUddOk)
            continue;
        // Opened only to learn whether it can be; the import opens it again.
        std::FILE* data = OpenUserDataFile(d.dataFilePath);
        if (data == nullptr)
            continue;
        std::fclose(data);
        // SaveUserDataDefinitions writes back to this name, not to the one stored inside the
        // definition.
        d.loadedFrom = name;
        g_userDataDefinitions.push_back(d);
    }
    g_userDataDefinitionCount = static_cast<int32_t>(g_userDataDefinitions.size());
    CountEnabledUserData();
}

int32_t ImportUserDataFiles()
{
    // Every table is emptied, including those of definitions since disabled or gone.
    for (UserDataTable& t : g_userDataRecords)
        t = UserDataTable{};
    for (int32_t i = 0; i < g_userDataDefinitionCount && i < kUserDataMaxDefinitions; ++i) {
        UserDataDefinition& d = g_userDataDefinitions[static_cast<size_t>(i)];
        if (d.enabled != 1)
            continue;
        // When the data file cannot be opened, recordCount keeps the value read from the
        // definition file.
        if (ImportUserDataFile(d, &g_userDataRecords[i]))
            d.recordCount = static_cast<int32_t>(g_userDataRecords[i].records.size());
    }
    return 1;
}

int32_t FindUserDataObjectByName(const char* name, int32_t fileIndex, float* ra, int32_t* dec)
{
    // Checked against the array size, not the definition count; an index without a definition ends
    // at the present test below.
    if (name == nullptr || fileIndex < 0 || fileIndex >= kUserDataMaxDefinitions)
        return 0;
    const UserDataTable& t = g_userDataRecords[fileIndex];
    if (!t.present)
        return 0;
    for (const UserDataRecord& r : t.records) {
        // The first match wins when a designation occurs twice. Stored names have lost their
        // trailing blanks, so a padded name does not match.
        if (std::strcmp(r.designation, name) == 0) {
            *ra = static_cast<float>(r.ra / 100.0);
            *dec = r.dec / 10;
            return 1;
        }
    }
    return 0;
}

int32_t SaveUserDataDefinitions()
{
    int32_t failed = 0;
    for (const UserDataDefinition& d : g_userDataDefinitions) {
        if (!IsPlainFileName(d.loadedFrom))
            continue;
        // A failed write is counted and the loop goes on, so one bad file does not keep the others
        // from being saved.
        if (WriteUserDataDefinitionFile(d.loadedFrom, d) != kUddOk)
            ++failed;
    }
    return failed;
}

void WriteUserDataDefinitions()
{
    (void)SaveUserDataDefinitions();
    // Must follow the save, which reads the list emptied here.
    ResetUserDataGlobals();
}

void ResetUserDataGlobals()
{
    // A definition file already named to the user can be reported again after a reset.
    g_reportedDefinitions.clear();
    g_userDataDefinitions.clear();
    g_userDataDefinitionCount = 0;
    g_userDataEnabledCount = 0;
    for (UserDataTable& t : g_userDataRecords)
        t = UserDataTable{};
}
