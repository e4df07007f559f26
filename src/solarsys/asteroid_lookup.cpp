// Asteroid lookups, the editor's record builder and the record writers.
#include "solarsys/asteroid_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/solar_messages.h"

namespace {

constexpr int32_t kElementBlock = 1000;   // element records read at a time
constexpr int kReferenceBytes = 8;
constexpr float kUnknownMagnitude = -99.9f;

const char kPositionsMissingText[] =
    "Asteroid positions have not been computed.\nExecute 'SolarSys | Compute All Asteroid Positions'.";

void Show(const std::string& text)
{
    NoteSolarMessage(text.c_str());
    ShowPendingSolarMessage();
}

void ShowNotFound(const char* text)
{
    char message[96];
    std::snprintf(message, sizeof message, "Asteroid %s not found.", text);
    Show(message);
}

// The first 18 characters of a name, upper-cased, with trailing blanks and
// NULs dropped: the form both sides of a name comparison take.
std::string NameKey(const char* text, size_t size)
{
    std::string key;
    for (size_t k = 0; k < size && k < static_cast<size_t>(kAsteroidNameChars) && text[k] != '\0'; ++k)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

struct NameColumns {
    size_t name = 7;
    size_t numberWidth = 6;
};

NameColumns ColumnsOf(int32_t layout)
{
    return layout == 2 ? NameColumns{6, 5} : NameColumns{7, 6};
}

bool ReadIntField(const char* text, size_t width, int32_t* value)
{
    char field[16] = {};
    std::memcpy(field, text, std::min(width, sizeof field - 1));
    int v = 0;
    if (std::sscanf(field, "%d", &v) != 1)
        return false;
    *value = v;
    return true;
}

// Places text left-aligned at first, blank-padded and cut to width.
void Place(std::string* line, size_t first, size_t width, const std::string& text)
{
    for (size_t k = 0; k < width && first + k < line->size(); ++k)
        (*line)[first + k] = k < text.size() ? text[k] : ' ';
}

std::string Printed(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The daily motion (degrees per day) of a, printed in at most width characters.
std::string MotionText(double a, size_t width)
{
    const double motion = AsteroidDailyMotion(a);
    for (int decimals = 8; decimals >= 0; --decimals) {
        char text[64];
        const int n = std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(width), decimals, motion);
        if (n > 0 && static_cast<size_t>(n) <= width)
            return text;
    }
    return "0.0";
}

// Reads the whole selected element file; false after the message.
bool ReadWholeElementFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        Show("Error opening file " + PathToCp1252Text(path));
        return false;
    }
    bytes->clear();
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0)
        bytes->insert(bytes->end(), block, block + got);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok)
        Show("Error reading file " + PathToCp1252Text(path));
    return ok;
}

}  // namespace

void SplitAsteroidNameOrNumber(const char* text, char name[kAsteroidNameChars + 1], int32_t* number)
{
    std::memset(name, 0, kAsteroidNameChars + 1);
    size_t n = std::min(std::strlen(text), static_cast<size_t>(kAsteroidNameChars));
    while (n > 0 && text[n - 1] == ' ')
        --n;
    std::memcpy(name, text, n);
    *number = 0;
    bool digits = n >= 1 && n <= 6;
    for (size_t k = 0; k < n && digits; ++k)
        digits = std::isdigit(static_cast<unsigned char>(name[k])) != 0;
    if (digits)
        *number = std::atoi(name);
}

int FindAsteroidPosition(int32_t number, const char* name, float* ra, int32_t* dec)
{
    AsteroidPositionsReader reader;
    if (OpenAsteroidPositions(AsteroidPositionsPath(g_asteroidElementPath), &reader) != kPositionsOpen) {
        CloseAsteroidPositions(&reader);
        Show(kPositionsMissingText);
        return 0;
    }
    const std::string key = NameKey(name, std::strlen(name));
    std::vector<AsteroidPositionRecord> block;
    AsteroidPositionRecord match;
    bool found = false;
    for (int32_t first = 0; !found && first < reader.count; first += kAsteroidReadBlock) {
        if (ReadAsteroidPositionBlock(&reader, first, kAsteroidReadBlock, &block) == 0)
            break;
        for (const AsteroidPositionRecord& r : block) {
            if (number > 0 ? r.number == number : NameKey(r.name, kAsteroidNameChars) == key) {
                match = r;
                found = true;
                break;
            }
        }
    }
    CloseAsteroidPositions(&reader);
    if (!found) {
        ShowNotFound(name);
        return 0;
    }
    // A placeholder record (its elements could not be computed) has no place to centre on.
    if (match.ra < 0.0f) {
        Show("Data for this object is not available.");
        return 0;
    }
    *ra = match.ra;
    *dec = match.dec;
    char message[160];
    if (match.magnitude >= kUnknownMagnitude && match.magnitude > ViewParams.minorMagLimit &&
        ViewParams.asteroidIgnoreMagLimit == 0) {
        std::snprintf(message, sizeof message,
                      "Object will not be displayed.\nMagnitude (%.1f) is out of magnitude filter range.",
                      static_cast<double>(match.magnitude));
        Show(message);
    } else if (match.magnitude < kUnknownMagnitude && ViewParams.asteroidPlotUnknownMag == 0) {
        Show("Object will not be displayed.\nMagnitude is unknown.\nFilter for unknown mags is turned on.");
    }
    return 1;
}

int32_t FindAsteroidElementRecord(char name[kAsteroidNameChars + 1], int32_t* number)
{
    const std::string path = SelectedAsteroidElementPath();
    const size_t length = g_asteroidRecordLength;
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr || length == 0 || g_asteroidFileLayout < 1 || g_asteroidFileLayout > 3) {
        if (f != nullptr)
            std::fclose(f);
        char message[600];
        std::snprintf(message, sizeof message, "Error opening file %s.", PathToCp1252Text(path).c_str());
        Show(message);
        return -1;
    }
    const NameColumns c = ColumnsOf(g_asteroidFileLayout);
    const std::string key = NameKey(name, kAsteroidNameChars);
    std::vector<char> block(static_cast<size_t>(kElementBlock) * length);
    int32_t index = -1;
    int32_t base = 0;
    while (index < 0) {
        const size_t got = std::fread(block.data(), length, kElementBlock, f);
        for (size_t k = 0; k < got && index < 0; ++k) {
            const char* record = block.data() + k * length;
            if (length < c.name + kAsteroidNameChars)
                break;
            if (*number > 0) {
                int32_t n = 0;
                if (ReadIntField(record, c.numberWidth, &n) && n == *number)
                    index = base + static_cast<int32_t>(k);
            } else if (NameKey(record + c.name, kAsteroidNameChars) == key) {
                index = base + static_cast<int32_t>(k);
            }
        }
        if (index >= 0) {
            const char* record = block.data() + static_cast<size_t>(index - base) * length;
            if (*number > 0) {
                std::memset(name, 0, kAsteroidNameChars + 1);
                std::memcpy(name, record + c.name, kAsteroidNameChars);
                for (int k = kAsteroidNameChars - 1; k >= 0 && (name[k] == ' ' || name[k] == '\0'); --k)
                    name[k] = '\0';
            } else if (!ReadIntField(record, c.numberWidth, number)) {
                *number = 0;
            }
        }
        if (got < static_cast<size_t>(kElementBlock))
            break;
        base += kElementBlock;
    }
    std::fclose(f);
    return index;
}

bool BuildAsteroidEditorRecord(const std::string& base, int32_t layout, size_t contentLength,
                               const AsteroidEditorFields& f, std::string* record)
{
    if (layout < 1 || layout > 3)
        return false;
    const size_t s = layout == 3 ? 1 : 0;
    const size_t needed = layout == 1 ? 129 : 181 + s;
    if (contentLength < needed)
        return false;
    std::string line = base;
    line.resize(contentLength, ' ');
    if (base.empty()) {
        if (layout == 1) {
            Place(&line, 106, 3, "0.0");
            Place(&line, 187, 4, "0000");
        } else {
            for (size_t column : {72, 76, 80, 84, 88, 92, 265})
                Place(&line, column + s, 1, "0");
        }
    }
    const std::string name(f.name, std::min(std::strlen(f.name), static_cast<size_t>(kAsteroidNameChars)));
    if (layout == 1) {
        char packed[6];
        if (!PackEpoch(f.epochYear, f.epochMonth, f.epochDay, packed))
            return false;
        Place(&line, 0, 6, f.number >= 1 ? Printed("%6d", f.number) : "");
        Place(&line, 7, 18, name);
        Place(&line, 34, 5, f.H);
        Place(&line, 40, 5, f.G);
        Place(&line, 46, 5, packed);
        Place(&line, 51, 78, "");   // the element block, blanked whole
        Place(&line, 52, 9, f.M);
        Place(&line, 63, 9, f.omega);
        Place(&line, 74, 9, f.node);
        Place(&line, 85, 9, f.i);
        Place(&line, 96, 9, f.e);
        Place(&line, 107, 10, MotionText(f.aValue, 10));
        Place(&line, 118, 11, f.a);
    } else {
        if (f.epochYear < 0 || f.epochYear > 9999 || f.epochMonth < 1 || f.epochMonth > 12 || f.epochDay < 0 ||
            f.epochDay > 99)
            return false;
        Place(&line, 0, layout == 2 ? 5 : 6,
              f.number >= 1 ? Printed(layout == 2 ? "%5d" : "%6d", f.number) : "");
        Place(&line, 6 + s, 18, name);
        Place(&line, 41 + s, 5, f.H);
        Place(&line, 47 + s, 5, f.G);
        Place(&line, 105 + s, 4, Printed("%04d", f.epochYear));
        Place(&line, 109 + s, 2, Printed("%02d", f.epochMonth));
        Place(&line, 111 + s, 2, Printed("%02d", f.epochDay));
        Place(&line, 114 + s, 66, "");   // the element block, blanked whole
        Place(&line, 114 + s, 10, f.M);
        Place(&line, 125 + s, 10, f.omega);
        Place(&line, 136 + s, 10, f.node);
        Place(&line, 147 + s, 9, f.i);
        Place(&line, 157 + s, 10, f.e);
        Place(&line, 168 + s, 12, f.a);
    }
    *record = line;
    return true;
}

bool ReadAsteroidElementLine(int32_t index, std::string* line)
{
    const std::string path = SelectedAsteroidElementPath();
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr) {
        Show("Error opening file " + PathToCp1252Text(path));
        return false;
    }
    line->assign(g_asteroidRecordLength, '\0');
    const bool ok = index >= 0 && g_asteroidRecordLength > 0 &&
                    std::fseek(f, static_cast<long>(index) * static_cast<long>(g_asteroidRecordLength), SEEK_SET) == 0 &&
                    std::fread(line->data(), 1, line->size(), f) == line->size();
    std::fclose(f);
    if (!ok) {
        char message[600];
        std::snprintf(message, sizeof message, "Error reading file %s", PathToCp1252Text(path).c_str());
        Show(message);
    }
    return ok;
}

AsteroidEditStatus WriteAsteroidElementRecord(int32_t index, const std::string& record)
{
    const std::string path = SelectedAsteroidElementPath();
    const size_t length = g_asteroidRecordLength;
    std::vector<uint8_t> bytes;
    if (!ReadWholeElementFile(path, &bytes))
        return kEditCannotOpen;
    if (record.size() != length || length == 0) {
        Show("Error reading file " + PathToCp1252Text(path));
        return kEditCannotRead;
    }
    if (index >= 0) {
        if ((static_cast<size_t>(index) + 1) * length > bytes.size()) {
            Show("Error reading file " + PathToCp1252Text(path));
            return kEditCannotRead;
        }
        std::memcpy(bytes.data() + static_cast<size_t>(index) * length, record.data(), length);
    } else {
        // A last line without its line end would swallow the new record.
        const size_t endLength = std::strlen(g_asteroidLineEnd);
        if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
            bytes.insert(bytes.end(), g_asteroidLineEnd, g_asteroidLineEnd + endLength);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    if (WriteFileAtomically(path, bytes) != kWriteOk) {
        char message[600];
        std::snprintf(message, sizeof message, "Error writing file %s", path.c_str());
        Show(message);
        return kEditCannotWrite;
    }
    if (index < 0)
        g_asteroidRecordCount = static_cast<int32_t>(bytes.size() / length);
    return kEditWritten;
}

int32_t AsteroidPositionsCount()
{
    AsteroidPositionsReader reader;
    const bool open = OpenAsteroidPositions(AsteroidPositionsPath(g_asteroidElementPath), &reader) == kPositionsOpen;
    const int32_t count = open ? reader.count : -1;
    CloseAsteroidPositions(&reader);
    return count;
}

RecomputeStatus RecomputeAsteroidRecord(int32_t index, int32_t append)
{
    const std::string positionsPath = AsteroidPositionsPath(g_asteroidElementPath);
    AsteroidPositionsReader reader;
    switch (OpenAsteroidPositions(positionsPath, &reader, kPositionsUpdate)) {
    case kPositionsOpen:
        break;
    case kPositionsMissing:
        return kRecomputeNoPositions;
    case kPositionsNoReference:
        Show("Error reading reference time.");
        return kRecomputeFailed;
    }
    std::FILE* f = reader.file;
    const double jd = reader.referenceJd;
    const int32_t count = reader.count;
    const int32_t record = append != 0 ? g_asteroidRecordCount - 1 : index;
    // An append must land exactly after the last record, so indices stay those of the element file.
    if (record < 0 || (append != 0 ? record != count : record >= count)) {
        std::fclose(f);
        return kRecomputeFailed;
    }
    std::string line;
    if (!ReadAsteroidElementLine(record, &line)) {
        std::fclose(f);
        return kRecomputeFailed;
    }
    AsteroidElements elements;
    if (ParseAsteroidElementLine(line, g_asteroidFileLayout, &elements) == 0) {
        std::fclose(f);
        Show("Error reading file  Error reading asteroid elements.");
        return kRecomputeFailed;
    }
    std::vector<uint8_t> bytes;
    ComputeAsteroidPositionBytes(line.data(), line.size(), static_cast<uint32_t>(line.size()), g_asteroidFileLayout, 1,
                                 jd, &bytes);
    g_asteroidPos = DecodeAsteroidPosition(bytes.data());
    // Appending: the record and the reference time after it go out in one write.
    const size_t writeSize = append != 0 ? kAsteroidPositionBytes + kReferenceBytes : kAsteroidPositionBytes;
    const bool ok = std::fseek(f, static_cast<long>(record) * kAsteroidPositionBytes, SEEK_SET) == 0 &&
                    std::fwrite(bytes.data(), 1, writeSize, f) == writeSize && std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        char message[600];
        std::snprintf(message, sizeof message, "Error writing file %s", positionsPath.c_str());
        Show(message);
        return kRecomputeFailed;
    }
    return kRecomputeDone;
}
