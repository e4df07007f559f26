/*
 * Turns the object list in d3-celestial's lg.json into two fixed-column text files, one of
 * galaxies and one of globular clusters, each with a definition file that says where its columns
 * lie. BuildUserDataExamples drives the work: it reads and parses the JSON, splits the objects by
 * type, checks the counts, then formats and writes each pair. The Column constants are shared by
 * the line formatter and the definition, so both move together when a column changes. The heading
 * text and the line length are separate and have to be changed by hand.
 */
#include "user_data_examples.h"

#include "source_text.h"

#include "deepsky/user_data_file.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kD3Celestial[] = "d3-celestial";
// Equals the last column of kGroup. With a shorter line, Put would lengthen it or throw for a
// column starting past its end.
constexpr int32_t kLineChars = 100;
constexpr int32_t kGalaxyType = 0;            // "Galaxy" of the Data Type list
constexpr int32_t kGlobularType = 2;          // "Globular Cluster"
constexpr int32_t kExpectedGlobulars = 185;
constexpr int32_t kExpectedGalaxies = 130;

// Both ends are inclusive, so {7, 11} is five characters wide. {0, 0} stands for a field that has
// no column.
struct Column {
    int32_t first;   // 1-based
    int32_t last;
};
// The columns of the header comment, by field of the definition.
constexpr Column kRaHours{1, 2}, kRaMinutes{4, 5}, kRaSeconds{7, 11};
// The degrees take three characters because the sign shares their column.
constexpr Column kDecDegrees{13, 15}, kDecMinutes{17, 18}, kDecSeconds{20, 23};
constexpr Column kMagnitude{25, 29}, kMajor{31, 36}, kMinor{38, 43};
constexpr Column kName{45, 64}, kOther{66, 81}, kKind{83, 94}, kGroup{96, 100};

// Pads the text with blanks or cuts it to exactly the column's width, so the line keeps its length
// and later columns stay in place. Text too long for its column is cut without notice.
void Put(std::string* line, Column c, const std::string& text)
{
    const size_t width = static_cast<size_t>(c.last - c.first + 1);
    line->replace(static_cast<size_t>(c.first - 1), width, (text + std::string(width, ' ')).substr(0, width));
}

// The format must take exactly one double; a result beyond 31 characters is cut.
std::string Printf(const char* format, double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// "6.8x5.9" or "1.8" to the two axes; blank texts when unknown.
void SplitDimensions(const std::string& dim, std::string* major, std::string* minor)
{
    major->clear();
    minor->clear();
    if (dim.empty())
        return;
    // strtod stops at the "x", so "6.8x5.9" gives 6.8 here and 5.9 from the text after it. Without
    // a readable first number both axes stay blank; without a second only the minor one does.
    const size_t x = dim.find('x');
    char* end = nullptr;
    const double a = std::strtod(dim.c_str(), &end);
    if (end == dim.c_str() || !std::isfinite(a))
        return;
    *major = Printf("%6.2f", a);
    if (x != std::string::npos) {
        const char* b0 = dim.c_str() + x + 1;
        const double b = std::strtod(b0, &end);
        if (end != b0 && std::isfinite(b))
            *minor = Printf("%6.2f", b);
    }
}

}  // namespace

// Describes one data file in the layout FormatUserExampleLine writes. The type is used unchecked
// as an index into kUserDataTypeStyles, so it must be a valid entry of that table.
UserDataDefinition UserExampleDefinition(const std::string& dataFile, int32_t type)
{
    UserDataDefinition d;
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", dataFile.c_str());
    std::snprintf(d.definitionFileName, sizeof d.definitionFileName, "%s",
                  DefinitionNameForDataFile(dataFile).c_str());
    d.dataTypeIndex = type;
    d.styleIndex = kUserDataTypeStyles[type];
    d.sizeUnits = kUdArcmin;
    d.equinox = 2000.0f;
    d.firstRecord = kUserExampleCommentLines;
    d.lastRecord = -1;
    d.enabled = 0;   // the default chart stays as it was until the user switches them on
    // Has to come before the loop, which sets only the fields that have a column.
    d.ClearColumns();
    // The position in this list is the field's index in columnStart and columnLength, so the {0,
    // 0} entries must stay to keep the later fields at their numbers.
    const Column fields[] = {kRaHours, kRaMinutes, kRaSeconds, kDecDegrees, kDecMinutes, kDecSeconds,
                             kMagnitude, {0, 0}, kMajor, kMinor, {0, 0}, kName, kOther, kKind, kGroup};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(fields)); ++i) {
        if (fields[i].first == 0)
            continue;
        // From 1-based columns to a 0-based start and a length: the seconds {7, 11} become start
        // 6, length 5.
        d.columnStart[i] = fields[i].first - 1;
        d.columnLength[i] = fields[i].last - fields[i].first + 1;
    }
    std::snprintf(d.fieldLabels[0], kUserDataLabelBytes, "Other Desig.");
    std::snprintf(d.fieldLabels[1], kUserDataLabelBytes, "Type");
    std::snprintf(d.fieldLabels[2], kUserDataLabelBytes, "Group");
    return d;
}

// Stops at the first feature that fails a check and returns false with the message; objects may
// then hold the features read before it.
bool ParseLocalGroupJson(const std::string& json, std::vector<LocalGroupObject>* objects, std::string* message)
{
    objects->clear();
    // With exceptions switched off, a syntax error yields a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("features") || !doc["features"].is_array()) {
        *message = "not a feature collection";
        return false;
    }
    for (const auto& f : doc["features"]) {
        if (!f.is_object() || !f.contains("properties") || !f.contains("geometry")) {
            *message = "a feature without properties or geometry";
            return false;
        }
        const auto& p = f["properties"];
        // A geometry without coordinates gets an empty array and so fails the size test below.
        const auto& c = f["geometry"].value("coordinates", nlohmann::json::array());
        if (!p.is_object() || !c.is_array() || c.size() < 2 || !c[0].is_number() || !c[1].is_number()) {
            *message = "a feature without a point";
            return false;
        }
        LocalGroupObject o;
        o.name = p.value("name", "");
        o.designation = p.value("desig", "");
        o.type = p.value("type", "");
        o.subgroup = p.value("sub", "");
        o.magnitude = p.value("mag", "");
        o.dimensions = p.value("dim", "");
        o.lonDeg = c[0].get<double>();
        o.latDeg = c[1].get<double>();
        if (!std::isfinite(o.lonDeg) || !std::isfinite(o.latDeg) || std::fabs(o.latDeg) > 90.0) {
            *message = "a position out of range for " + o.name;
            return false;
        }
        objects->push_back(o);
    }
    return true;
}

// Returns an empty string when the name is empty or cannot be converted, and the caller leaves the
// object out. Other texts that cannot be converted only leave their columns blank.
std::string FormatUserExampleLine(const LocalGroupObject& o, SourceText* text)
{
    std::string name, other, type, group;
    if (!text->FromUtf8(o.name, &name) || name.empty())
        return "";
    if (!text->FromUtf8(o.designation, &other))
        other.clear();
    if (!text->FromUtf8(o.type, &type))
        type.clear();
    if (!text->FromUtf8(o.subgroup, &group))
        group.clear();
    std::string line(kLineChars, ' ');
    const double raDeg = o.lonDeg < 0.0 ? o.lonDeg + 360.0 : o.lonDeg;
    // Rounding once to whole hundredths before splitting keeps the seconds from printing as 60.00.
    // Longitude 10.6847 gives 256433, which is 00 42 44.33.
    int64_t raCs = std::llround(raDeg / 15.0 * 360000.0);   // 0.01 s of time
    // A value just below 360 degrees can round up to 8640000, a full 24 hours, and wraps to 0
    // here.
    raCs %= 8640000;
    const int64_t decDas = std::llround(std::fabs(o.latDeg) * 36000.0);   // 0.1 arc second
    Put(&line, kRaHours, Printf("%02.0f", static_cast<double>(raCs / 360000)));
    Put(&line, kRaMinutes, Printf("%02.0f", static_cast<double>(raCs % 360000 / 6000)));
    Put(&line, kRaSeconds, Printf("%05.2f", static_cast<double>(raCs % 6000) / 100.0));
    // The sign comes from the latitude itself, since whole degrees of 0 would lose it: -0.5 prints
    // as -00 30 00.0.
    Put(&line, kDecDegrees, std::string(o.latDeg < 0.0 ? "-" : "+") +
                                Printf("%02.0f", static_cast<double>(decDas / 36000)));
    Put(&line, kDecMinutes, Printf("%02.0f", static_cast<double>(decDas % 36000 / 600)));
    Put(&line, kDecSeconds, Printf("%04.1f", static_cast<double>(decDas % 600) / 10.0));
    char* end = nullptr;
    const double mag = std::strtod(o.magnitude.c_str(), &end);
    // Text that does not start with a number leaves the magnitude blank instead of printing 0.0.
    if (end != o.magnitude.c_str() && std::isfinite(mag))
        Put(&line, kMagnitude, Printf("%5.1f", mag));
    std::string major, minor;
    SplitDimensions(o.dimensions, &major, &minor);
    Put(&line, kMajor, major);
    Put(&line, kMinor, minor);
    Put(&line, kName, name);
    Put(&line, kOther, other);
    Put(&line, kKind, type);
    Put(&line, kGroup, group);
    return line;
}

std::string FormatUserExampleFile(const std::string& title, const std::vector<LocalGroupObject>& objects,
                                  SourceText* text, int32_t* written)
{
    std::string file = "# " + title + "\r\n";
    // The titles line up with the Column constants, the "#" standing in the first hour column.
    // Each output file has these two heading lines ahead of its objects.
    file += "#h mm ss.ss sdd mm ss.s   mag  major  minor name                 other designation"
            "  type         group\r\n";
    *written = 0;
    for (const LocalGroupObject& o : objects) {
        const std::string line = FormatUserExampleLine(o, text);
        if (line.empty())
            continue;
        file += line + "\r\n";
        // Counts lines written, which can be fewer than the objects passed in.
        ++*written;
    }
    return file;
}

// A source that cannot be read gives kBuildSourceMissing; one that does not parse or has
// unexpected counts gives kBuildSourceBad. Both are decided before anything is written.
BuildStatus BuildUserDataExamples(const BuildContext& ctx, std::string* message)
{
    const std::string source = SourcePath(ctx, kD3Celestial, "data/lg.json");
    std::vector<uint8_t> bytes;
    if (!ReadSourceFile(source, &bytes, message))
        return kBuildSourceMissing;
    std::vector<LocalGroupObject> objects;
    if (!ParseLocalGroupJson(std::string(bytes.begin(), bytes.end()), &objects, message))
        return kBuildSourceBad;
    std::vector<LocalGroupObject> galaxies, globulars;
    // Everything but "GC" goes to the galaxies, an empty type included.
    for (const LocalGroupObject& o : objects)
        (o.type == "GC" ? globulars : galaxies).push_back(o);
    // The counts must match exactly, so a changed source list stops the build until the constants
    // are adjusted. The message repeats both numbers as plain text and has to change with them.
    if (static_cast<int32_t>(globulars.size()) != kExpectedGlobulars ||
        static_cast<int32_t>(galaxies.size()) != kExpectedGalaxies) {
        *message = "expected 130 galaxies and 185 globular clusters, found " + std::to_string(galaxies.size()) +
                   " and " + std::to_string(globulars.size());
        return kBuildSourceBad;
    }
    // One converter serves both files, and its report ends the final message.
    SourceText text("object names");
    struct Output {
        const char* data;
        const char* title;
        const std::vector<LocalGroupObject>* objects;
        int32_t type;
    };
    const Output outputs[] = {
        {"localgroup.txt", "Local Group galaxies, d3-celestial 0.7.35 data/lg.json (BSD-3-Clause)", &galaxies,
         kGalaxyType},
        {"mwglobulars.txt", "Milky Way globular clusters, d3-celestial 0.7.35 data/lg.json (BSD-3-Clause)",
         &globulars, kGlobularType},
    };
    std::string counts;
    for (const Output& out : outputs) {
        int32_t written = 0;
        const std::string file = FormatUserExampleFile(out.title, *out.objects, &text, &written);
        const std::string dataPath = ctx.outFolder + "/" + out.data;
        // A failure here or below returns at once and leaves the files already written in place.
        if (WriteFileAtomically(dataPath, std::vector<uint8_t>(file.begin(), file.end())) != kWriteOk) {
            *message = "cannot write " + dataPath;
            return kBuildWriteFailed;
        }
        // The definition gets the bare file name, without the output folder.
        const UserDataDefinition d = UserExampleDefinition(out.data, out.type);
        // Relies on each data name ending in ".txt": "localgroup.txt" gives "localgroup.udd".
        const std::string base(out.data, std::strlen(out.data) - std::strlen(".txt"));
        const std::string uddPath = ctx.outFolder + "/" + base + ".udd";
        if (WriteFileAtomically(uddPath, EncodeUserDataDefinition(d)) != kWriteOk) {
            *message = "cannot write " + uddPath;
            return kBuildWriteFailed;
        }
        counts += (counts.empty() ? "" : ", ") + std::to_string(written) + " objects in " + out.data;
    }
    *message = counts + " (definitions switched off)" + text.Report();
    return kBuildOk;
}
