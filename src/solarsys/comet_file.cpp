// comet.txt: the line parser and writer, the comet computation and the trail.
#include "solarsys/comet_file.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "platform/line_reader.h"
#include "settings/astro_time.h"
#include "settings/view_params.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/vsop87.h"

std::vector<CometRecord> g_cometTable;
std::vector<CometNameRecord> g_cometNames;
int32_t g_cometCount = 0;
std::vector<CometRecord> g_cometTrail;
int32_t g_cometTrailCount = 0;
int32_t g_cometTrailCapacity = 0;
int32_t g_cometTrailLimit = 0;
int32_t g_cometTrailFull = 0;
int32_t g_cometTrailExists = 0;
CometHooksRecord g_cometHooks;

namespace {
// The lines of comet.txt whose bad-line message was last shown: the table is
// recomputed every animation frame and every minute, and one bad line is
// said once per change of the file, not at each of those.
std::vector<std::string> g_cometLinesReported;
bool g_cometLinesReportedSet = false;
}  // namespace

namespace {

constexpr double kCometEquinox = 2000.0;
constexpr float kEquinoxMin = 1800.0f;
constexpr float kEquinoxMax = 2100.0f;
constexpr float kLabelUnknown = -99.9f;
// ParseCometLine stores these for a blank G or K. Neither is above -99, so FormatCometLine leaves
// the field blank again.
constexpr float kBlankG = -99.9f;
constexpr float kBlankK = -99.0f;

// Columns [first, first + width) of the line, shorter where the line ends.
std::string Columns(const std::string& line, size_t first, size_t width)
{
    // substr throws when first lies beyond the end of the line. A short line gives an empty field
    // instead, which then fails its scan or counts as blank.
    if (first >= line.size())
        return {};
    return line.substr(first, width);
}

bool Blank(const std::string& s)
{
    for (char c : s)
        if (c != ' ')
            return false;
    return true;
}

// Copies text and drops trailing characters that are not printable graphic ones.
void CopyTrimmed(const std::string& text, char* out, size_t capacity)
{
    // Room for the NUL is taken off first, so capacity must be at least 1 or the subtraction wraps
    // round. The cast in the loop keeps bytes above 127 from reaching isgraph as negative values.
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    while (n > 0 && std::isgraph(static_cast<unsigned char>(text[n - 1])) == 0)
        --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// A bad line is said with its number (from 1) and the comet it names, so it
// can be found among hundreds, then the field's own message.
std::string BadLineMessage(const std::string& line, int32_t index, const char* message)
{
    // CopyTrimmed cuts only the end, so leading blanks are removed here first. An all-blank field
    // gives npos, and then the whole text is erased.
    auto trimmed = [&line](size_t first, size_t width) {
        std::string text = Columns(line, first, width);
        const size_t begin = text.find_first_not_of(' ');
        text.erase(0, begin == std::string::npos ? text.size() : begin);
        char out[32] = {};
        CopyTrimmed(text, out, sizeof out);
        return std::string(out);
    };
    const std::string name = trimmed(0, 30);
    const std::string designation = trimmed(30, 12);
    std::string text = "Line " + std::to_string(index + 1) + " of " + kCometFileName;
    if (!name.empty() && !designation.empty())
        text += ", comet " + name + " (" + designation + ")";
    else if (!name.empty() || !designation.empty())
        text += ", comet " + name + designation;
    return text + ":\n" + (message != nullptr ? message : "");
}

// The format must match T, because sscanf writes through the pointer: %hd for int16, %f for float,
// %lf for double. An empty or blank field converts nothing and gives false; text after the number
// is ignored.
template <typename T>
bool Scan(const std::string& field, const char* format, T* value)
{
    return std::sscanf(field.c_str(), format, value) == 1;
}

// A number right-aligned in width columns with at most decimals places,
// fewer when it would not fit. False when even no decimals do not fit.
bool PutNumber(std::string* line, size_t first, size_t width, double value, int decimals)
{
    // Drops one decimal at a time until the text fits. With width 5 and two decimals, -12.34 needs
    // six characters, so the second pass writes -12.3. The format pads on the left, so a text that
    // fits is exactly width long and the replace keeps later columns in place.
    for (int d = decimals; d >= 0; --d) {
        char buf[64];
        const int n = std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(width), d, value);
        if (n > 0 && static_cast<size_t>(n) <= width) {
            line->replace(first, width, buf);
            return true;
        }
    }
    return false;
}

// Writes left-aligned and leaves the rest of the field as it was, which is blank in a fresh line.
// The text must be NUL-terminated; one longer than width is refused, not cut.
bool PutText(std::string* line, size_t first, size_t width, const char* text)
{
    const size_t n = std::strlen(text);
    if (n > width)
        return false;
    line->replace(first, n, text);
    return true;
}

void MarkNotAvailable(CometRecord* r)
{
    r->active = 0;
    r->ra = -1.0f;
    r->dec = 0;
    r->magnitude = kUnknownMagnitude;
    r->elongation = -9999;
}

void AppendTrailPoint(const CometRecord& r)
{
    if (!g_cometTrailExists || g_cometTrailFull)
        return;
    CometRecord p = r;
    int32_t x = 0;
    int32_t y = 0;
    // A place that is unknown or off the chart keeps x and y at kCometNotPlotted, but the point is
    // still stored and counted.
    if (r.ra >= 0.0f && ProjectToChart(r.ra, r.dec, &x, &y) && InsideChart(x, y)) {
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(y);
    }
    g_cometTrail.push_back(p);
    ++g_cometTrailCount;
    // The limit is tested before the capacity, so no room is reserved for a trail that takes no
    // more points. Below the limit, storing the 500th point raises the capacity from 500 to 1000.
    if (g_cometTrailCount >= g_cometTrailLimit) {
        g_cometTrailFull = 1;
    } else if (g_cometTrailCount >= g_cometTrailCapacity) {
        g_cometTrailCapacity += kCometTrailStep;
        g_cometTrail.reserve(static_cast<size_t>(g_cometTrailCapacity));
    }
}

}  // namespace

void FreeCometTrail()
{
    g_cometTrail.clear();
    // clear alone keeps the memory; this asks for it to be released.
    g_cometTrail.shrink_to_fit();
    g_cometTrailCount = 0;
    g_cometTrailCapacity = 0;
    g_cometTrailLimit = 0;
    g_cometTrailFull = 0;
    // With the flag at 0, the next computation that asks for a trail starts a new one and takes
    // its limit from the comet count at that time.
    g_cometTrailExists = 0;
}

CometLineStatus ParseCometLine(const std::string& line, CometElements* elements, CometNameRecord* names,
                               const char** message)
{
    // Parsing fills local copies, so a refused line leaves the caller's elements and names
    // untouched.
    CometElements e;
    CometNameRecord n;
    const char* bad = nullptr;
    e.active = Columns(line, 125, 1) == "X" ? 0 : 1;
    const std::string name = Columns(line, 0, 30);
    const std::string desig = Columns(line, 30, 12);
    // These copies keep the padding blanks and add no NUL; the trimmed forms go into n.
    std::memcpy(e.name, name.data(), name.size());
    std::memcpy(e.designation, desig.data(), desig.size());
    CopyTrimmed(name, n.name, sizeof n.name);
    CopyTrimmed(desig, n.designation, sizeof n.designation);

    const std::string gField = Columns(line, 118, 6);
    const std::string kField = Columns(line, 126, 5);
    // One chain, so the first field that fails supplies the message and later fields are not read.
    // Each range test relies on the scan before it having stored a value. The isfinite tests are
    // needed because sscanf accepts nan and inf, and a nan would pass the range comparisons, which
    // are all false for it.
    if (!Scan(Columns(line, 42, 4), "%hd", &e.perihelionYear))
        bad = "Invalid value for YEAR of Perihelion Date.";
    else if (e.perihelionYear < kCometYearMin || e.perihelionYear > kCometYearMax)
        bad = "Perihelion date YEAR is out of range (1800 to 2300).";
    else if (!Scan(Columns(line, 47, 2), "%hd", &e.perihelionMonth))
        bad = "Invalid value for MONTH of Perihelion Date.";
    else if (e.perihelionMonth < 1 || e.perihelionMonth > 12)
        bad = "Perihelion date MONTH is out of range (1 to 12).";
    else if (!Scan(Columns(line, 50, 8), "%f", &e.perihelionDay) || !std::isfinite(e.perihelionDay))
        bad = "Invalid value for DAY of Perihelion Date.";
    else if (e.perihelionDay < 0.0f || e.perihelionDay > 32.0f)
        bad = "Perihelion date DAY is out of range (0 to 32).";
    else if (!Scan(Columns(line, 59, 11), "%lf", &e.q) || !std::isfinite(e.q))
        bad = "Invalid value for Perihelion Distance.";
    else if (e.q < 0.0)
        bad = "Perihelion Distance cannot be < 0.";
    else if (!Scan(Columns(line, 71, 10), "%lf", &e.e) || !std::isfinite(e.e))
        bad = "Invalid value for Eccentricity.";
    else if (e.e < 0.0 || e.e > 3.0)
        bad = e.e < 0.0 ? "Eccentricity cannot be < 0." : "Eccentricity is out of range (0 to 3).";
    else if (!Scan(Columns(line, 82, 11), "%lf", &e.omega) || !std::isfinite(e.omega))
        bad = "Invalid value for Argument of Perihelion.";
    else if (e.omega < 0.0 || e.omega > 360.0)
        bad = "Argument of Perihelion is out of range (0 to 360).";
    else if (!Scan(Columns(line, 94, 11), "%lf", &e.node) || !std::isfinite(e.node))
        bad = "Invalid value for Long. of Ascending Node.";
    else if (e.node < 0.0 || e.node > 360.0)
        bad = "Long. of Ascending Node is out of range (0 to 360).";
    else if (!Scan(Columns(line, 106, 11), "%lf", &e.i) || !std::isfinite(e.i))
        bad = "Invalid value for Inclination.";
    else if (e.i < 0.0 || e.i > 180.0)
        bad = "Inclination is out of range (0 to 180).";
    else if (!Blank(Columns(line, 118, 5)) && (!Scan(gField, "%f", &e.g) || !std::isfinite(e.g)))
        bad = "Invalid value for G.\nLeave blank if unknown.";
    else if (!Blank(kField) && (!Scan(kField, "%f", &e.k) || !std::isfinite(e.k)))
        bad = "Invalid value for K.\nLeave blank if unknown.";
    else if (!Scan(Columns(line, 132, 7), "%f", &e.equinox) || !std::isfinite(e.equinox))
        bad = "Invalid value for Equinox.";
    else if (e.equinox < kEquinoxMin || e.equinox > kEquinoxMax)
        bad = "Equinox is out of range (1800.0 to 2100.0).";
    if (bad != nullptr) {
        if (message != nullptr)
            *message = bad;
        return kCometLineBad;
    }
    if (Blank(Columns(line, 118, 5)))
        e.g = kBlankG;
    if (Blank(kField))
        e.k = kBlankK;
    e.perihelionJd = JulianDateFromCalendar(e.perihelionYear, e.perihelionMonth, e.perihelionDay, 0, 0, 0, 1, 0);
    // Both years are cut to whole numbers, so 2000.0 to 2000.9 counts as J2000 and is left alone,
    // while 1950.0 has its three angles precessed in place.
    if (static_cast<int32_t>(e.equinox) != static_cast<int32_t>(kCometEquinox))
        PrecessOrbitalElements(&e.i, &e.node, &e.omega, e.equinox, static_cast<float>(kCometEquinox));
    *elements = e;
    if (names != nullptr)
        *names = n;
    return kCometLineOk;
}

CometWriteStatus FormatCometLine(const CometElements& e, const char* remarks, std::string* out)
{
    // Starting from a full line of blanks lets each field be written at its fixed columns and
    // leaves the gaps blank. The chain of && stops at the first field that does not fit, and *out
    // then keeps its old content.
    std::string line(kCometLineColumns, ' ');
    char year[16];
    std::snprintf(year, sizeof year, "%d", e.perihelionYear);
    bool ok = PutText(&line, 0, 30, e.name) && PutText(&line, 30, 12, e.designation) && PutText(&line, 42, 4, year);
    ok = ok && PutNumber(&line, 47, 2, e.perihelionMonth, 0) && PutNumber(&line, 50, 8, e.perihelionDay, 4);
    ok = ok && PutNumber(&line, 59, 11, e.q, 6) && PutNumber(&line, 71, 10, e.e, 6);
    ok = ok && PutNumber(&line, 82, 11, e.omega, 5) && PutNumber(&line, 94, 11, e.node, 5) &&
         PutNumber(&line, 106, 11, e.i, 5);
    if (ok && e.g > -99.0f)
        ok = PutNumber(&line, 118, 6, e.g, 2);
    if (ok && e.k > -99.0f)
        ok = PutNumber(&line, 126, 5, e.k, 2);
    ok = ok && PutNumber(&line, 132, 7, e.equinox, 1);
    if (!ok)
        return kCometWriteTooLong;
    if (e.active == 0)
        line[125] = 'X';
    // The line is 140 columns long here, so appended remarks begin at column 140. Without remarks
    // it is cut to 139, just after the equinox in 132-138.
    if (remarks != nullptr && remarks[0] != '\0')
        line += remarks;
    else
        line.resize(kCometLineColumns - 1);   // no trailing blank after the equinox
    *out = line;
    return kCometWriteOk;
}

bool ReadCometFileLines(std::vector<std::string>* lines)
{
    return ReadTextFileLines(FindFileNoCase(".", kCometFileName), lines);
}

bool WriteCometFileLines(const std::vector<std::string>& lines)
{
    // An existing file is rewritten at the path the lookup returns; the plain name is used only
    // when nothing is found.
    std::string path = FindFileNoCase(".", kCometFileName);
    if (path.empty())
        path = kCometFileName;
    // The whole content is built in memory and handed over in one call. An empty list gives an
    // empty file, which is how deleting the last comet ends.
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

void SetCometLineActive(std::string* line, bool active)
{
    // Column 125 exists only from a length of 126 on.
    if (line->size() <= kCometActiveColumn)
        line->resize(kCometActiveColumn + 1, ' ');
    (*line)[kCometActiveColumn] = active ? ' ' : 'X';
}

bool CometLineActive(const std::string& line)
{
    // A line too short to reach the column counts as active, the same as in ParseCometLine, where
    // the empty field is not "X".
    return line.size() <= kCometActiveColumn || line[kCometActiveColumn] != 'X';
}

int ReadCometElements(int32_t index, char name[31], char designation[13], CometElements* elements)
{
    std::vector<std::string> lines;
    // The negative test comes before the cast to size_t, which would turn -1 into a huge number.
    if (index < 0 || !ReadCometFileLines(&lines) || static_cast<size_t>(index) >= lines.size())
        return 0;
    CometNameRecord n;
    const char* message = nullptr;
    if (ParseCometLine(lines[static_cast<size_t>(index)], elements, &n, &message) != kCometLineOk) {
        // The message is only noted: unlike ComputeCometPositions, this function does not call
        // ShowPendingSolarMessage.
        NoteSolarMessage(BadLineMessage(lines[static_cast<size_t>(index)], index, message).c_str());
        return 0;
    }
    std::memcpy(name, n.name, sizeof n.name);
    std::memcpy(designation, n.designation, sizeof n.designation);
    return 1;
}

void ComputeCometPositions(double jd, int32_t redraw, int32_t trail)
{
    std::vector<std::string> lines;
    // Returns before any table or trail is touched, so the last good positions stay in use.
    if (!ReadCometFileLines(&lines)) {
        NoteSolarMessage("Error opening file COMET.TXT");
        ShowPendingSolarMessage();
        return;
    }
    // CometRecord::index is an int16, so lines beyond 32767 get no entry.
    const int32_t count = static_cast<int32_t>(lines.size() > 32767 ? 32767 : lines.size());
    g_cometCount = count;
    g_cometTable.assign(static_cast<size_t>(count), CometRecord{});
    g_cometNames.assign(static_cast<size_t>(count), CometNameRecord{});
    if (trail != 0) {
        // An existing trail is kept and goes on growing from call to call. Its limit is fixed when
        // it is made: 3 comets give 1500 points, even if the file later gains lines.
        if (!g_cometTrailExists) {
            g_cometTrail.clear();
            g_cometTrail.reserve(kCometTrailStep);
            g_cometTrailCapacity = kCometTrailStep;
            g_cometTrailCount = 0;
            g_cometTrailFull = 0;
            g_cometTrailLimit = count * kCometTrailStep;
            g_cometTrailExists = 1;
        }
    } else {
        FreeCometTrail();
    }
    if (jd < 0.0)
        jd = CurrentJulianDate();
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    const bool sun = ComputeSunVectorJ2000(jd, &X, &Y, &Z) != 0;
    // Worked out before the loop, because lines may be moved from after it. Equal content means
    // these bad lines were already reported.
    const bool lineMessagesSaid = g_cometLinesReportedSet && g_cometLinesReported == lines;
    bool badLine = false;
    for (int32_t i = 0; i < count; ++i) {
        CometRecord& r = g_cometTable[static_cast<size_t>(i)];
        r.index = static_cast<int16_t>(i);
        r.jd = jd;
        // Marked first, so that a continue below leaves the entry as not available.
        MarkNotAvailable(&r);
        CometElements e;
        const char* message = nullptr;
        if (ParseCometLine(lines[static_cast<size_t>(i)], &e, &g_cometNames[static_cast<size_t>(i)], &message) !=
            kCometLineOk) {
            if (!lineMessagesSaid)
                NoteSolarMessage(BadLineMessage(lines[static_cast<size_t>(i)], i, message).c_str());
            badLine = true;
            continue;
        }
        // Without the Sun's vector no place can be computed, but the lines are still parsed, so
        // names are filled and bad lines are reported as usual.
        if (!sun)
            continue;
        double a = 0.0, b = 0.0, c = 0.0, A = 0.0, B = 0.0, C = 0.0, rSun = 0.0;
        ComputeOrbitEquatorialConstants(e.node, e.i, &a, &b, &c, &A, &B, &C);
        float ra = 0.0f;
        int32_t dec = 0;
        if (ComputeMinorBodyPosition(kMinorComet, a, b, c, A, B, C, jd, X, Y, Z, &e, nullptr, &r.earthDistance, &rSun,
                                     &r.illuminatedPercent, &r.elongation, &r.magnitude, &ra, &dec) == 0) {
            // The failed call had pointers straight into r and may have written some values, so
            // the entry is marked again.
            MarkNotAvailable(&r);
            continue;
        }
        r.ra = ra;
        r.dec = dec;
        r.sunDistance = static_cast<float>(rSun);
        // A comet marked X is computed like the others and also joins the trail; only this flag
        // differs.
        r.active = static_cast<uint8_t>(e.active != 0 ? 1 : 0);
        AppendTrailPoint(r);
    }
    // A run with no bad line clears the flag, so if the same bad content returns later it is
    // reported again. The lines are stored only when newly reported; otherwise the stored copy is
    // already equal.
    g_cometLinesReportedSet = badLine;
    if (badLine && !lineMessagesSaid)
        g_cometLinesReported = std::move(lines);
    ShowPendingSolarMessage();
    if (redraw != 0 && ViewParams.ssShowComets != 0) {
        if (g_cometHooks.closeInfoWindows)
            g_cometHooks.closeInfoWindows();
        if (g_cometHooks.redrawChart)
            g_cometHooks.redrawChart();
    }
}

int GetCometPosition(int32_t index, float* ra, int32_t* dec)
{
    if (index < 0 || index >= static_cast<int32_t>(g_cometTable.size()))
        return 0;
    const CometRecord& r = g_cometTable[static_cast<size_t>(index)];
    // The branches split at -99.9, the bound below which a magnitude is unknown. With a limit of
    // 12.0, a comet of 14.2 takes the first unless cometPlotAnyMag is set. Neither branch returns,
    // so a filtered comet still gives its place. A comet that was not computed carries
    // kUnknownMagnitude, so it can raise the second warning and still return 0.
    if (r.magnitude >= kLabelUnknown && r.magnitude > ViewParams.cometMagLimit && ViewParams.cometPlotAnyMag == 0) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "Object will not be displayed.\nMagnitude (%.1f) is out of magnitude filter range.",
                      static_cast<double>(r.magnitude));
        NoteSolarMessage(text);
        ShowPendingSolarMessage();
    } else if (r.magnitude < kLabelUnknown && ViewParams.cometPlotUnknownMag == 0) {
        NoteSolarMessage("Object will not be displayed.\nMagnitude is unknown.\nFilter for unknown mags is turned on.");
        ShowPendingSolarMessage();
    }
    if (r.ra < 0.0f)
        return 0;
    *ra = r.ra;
    *dec = r.dec;
    return 1;
}

void ResetCometState()
{
    g_cometTable.clear();
    g_cometNames.clear();
    g_cometCount = 0;
    FreeCometTrail();
    g_cometHooks = CometHooksRecord{};
    // Forgetting the reported lines makes the next computation report a bad line afresh, even if
    // the file has not changed.
    g_cometLinesReported.clear();
    g_cometLinesReportedSet = false;
}
