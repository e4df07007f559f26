// The Object List's rules that need no window.
#include "deepsky/object_list_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "deepsky/list_lines.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_dialogs.h"

namespace {

// The position fills columns 61 to 80 counted from 0, so a line needs 81 characters to hold all of
// it.
constexpr size_t kMinPositionLine = 81;

// Reads an integer as "%d" does (leading white space skipped); the value
// is held to +-1e9 so no later sum can overflow.
bool ReadInt(const char** cursor, int32_t* value)
{
    char* end = nullptr;
    // Text too large for long long comes back as its limit, which the clamp then brings to +-1e9.
    // The cursor moves only on success, so the next read starts right after this number.
    const long long v = std::strtoll(*cursor, &end, 10);
    if (end == *cursor)
        return false;
    *value = static_cast<int32_t>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
    *cursor = end;
    return true;
}

bool ReadFloat(const char** cursor, float* value)
{
    char* end = nullptr;
    const float v = std::strtof(*cursor, &end);
    // strtof also accepts "inf" and "nan"; they are refused here because a clamp cannot turn NaN
    // into a number.
    if (end == *cursor || !std::isfinite(v))
        return false;
    *value = std::clamp(v, -1.0e9f, 1.0e9f);
    *cursor = end;
    return true;
}

int32_t ClampToInt(double value)
{
    // The clamp comes before the cast, since converting a double outside the int32_t range is
    // undefined. Hours of 1e9 would give 3.6e14 hundredths.
    return static_cast<int32_t>(std::clamp(value, -2.0e9, 2.0e9));
}

bool PositionOfLine(const std::string& line, int32_t* ra, int32_t* dec)
{
    ListLinePosition p;
    if (line.size() < kMinPositionLine || !ParseListLinePosition(line, &p))
        return false;
    *ra = ClampToInt(std::trunc((p.hours * 3600.0 + p.minutes * 60.0 + p.seconds) * 100.0));
    const double arcsec = std::abs(static_cast<double>(p.degrees)) * 3600.0 + p.arcMinutes * 60.0 + p.arcSeconds;
    // The sign comes from the flag because "-00" parses as plain 0. For "-00 30 00" arcsec is 1800
    // and the result -18000.
    if (p.negative)
        *dec = ClampToInt(-arcsec * 10.0);
    else
        *dec = ClampToInt((p.degrees * 3600.0 + p.arcMinutes * 60.0 + p.arcSeconds) * 10.0);
    return true;
}

}  // namespace

bool ParseListLinePosition(const std::string& line, ListLinePosition* position)
{
    // substr throws when its start lies past the end, so short lines must leave first.
    if (line.size() <= static_cast<size_t>(kListPositionColumn))
        return false;
    const std::string field = line.substr(kListPositionColumn, kListPositionChars);
    // The cursor points into field, which has to stay alive and unchanged until all six numbers
    // are read.
    const char* cursor = field.c_str();
    // Filled locally, so the caller's position is untouched unless all six reads succeed.
    ListLinePosition p;
    if (!ReadInt(&cursor, &p.hours) || !ReadInt(&cursor, &p.minutes) || !ReadFloat(&cursor, &p.seconds) ||
        !ReadInt(&cursor, &p.degrees) || !ReadInt(&cursor, &p.arcMinutes) || !ReadInt(&cursor, &p.arcSeconds))
        return false;
    // The sign column counts from the start of the line, not of the cut-out field.
    p.negative = line.size() > static_cast<size_t>(kListDecSignColumn) && line[kListDecSignColumn] == '-';
    *position = p;
    return true;
}

void FindListLinePosition(const std::vector<std::string>& lines, int32_t index, int32_t* ra, int32_t* dec)
{
    *ra = -1;
    *dec = -1;
    // An empty line gives up at once, while a line holding one blank goes on to try the line
    // below.
    if (index < 0 || static_cast<size_t>(index) >= lines.size() || lines[static_cast<size_t>(index)].empty())
        return;
    int32_t r = 0, d = 0;
    if (!PositionOfLine(lines[static_cast<size_t>(index)], &r, &d)) {
        // A designations line or a heading stands for the line below it.
        const size_t next = static_cast<size_t>(index) + 1;
        // Only one line down is tried. A blank line above a designations line therefore has no
        // position, even if data follows further on.
        if (next >= lines.size() || !PositionOfLine(lines[next], &r, &d))
            return;
    }
    *ra = r;
    *dec = d;
}

bool ListLocateCentre(int32_t ra, int32_t dec, float* centreRa, int32_t* centreDec)
{
    // The RA test also catches the -1 of a position not found; a Dec of -1 alone is a valid 0.1"
    // south.
    if (ra < 0 || ra > kRaDayHundredths + 1 || dec < -kDecPoleTenths || dec > kDecPoleTenths)
        return false;
    *centreRa = static_cast<float>((ra + 50) / 100);
    *centreDec = dec / 10;
    return true;
}

bool NameListCentre(const std::string& line, float* centreRa, int32_t* centreDec)
{
    ListLinePosition p;
    // Unlike PositionOfLine this sets no 81-character minimum; six readable numbers are enough.
    if (!ParseListLinePosition(line, &p))
        return false;
    const double ra = p.hours * 3600.0 + p.minutes * 60.0 + p.seconds;
    const double arcsec = std::abs(static_cast<double>(p.degrees)) * 3600.0 + p.arcMinutes * 60.0 + p.arcSeconds;
    // "-05 23 28" gives 5 * 3600 + 23 * 60 + 28 = 19408, negated to -19408.
    const double dec = p.negative ? -arcsec : p.degrees * 3600.0 + p.arcMinutes * 60.0 + p.arcSeconds;
    // The same limits Locate keeps: no centre past the end of the day or a pole.
    if (ra < 0.0 || ra > (kRaDayHundredths + 1) / 100.0 || dec < -kDecPoleTenths / 10.0 ||
        dec > kDecPoleTenths / 10.0)
        return false;
    *centreRa = static_cast<float>(ra);
    *centreDec = static_cast<int32_t>(dec);
    return true;
}

void SplitObservingListLines(const std::vector<std::string>& fileLines, std::vector<std::string>* listLines,
                             std::vector<int32_t>* origin)
{
    listLines->clear();
    origin->clear();
    for (size_t n = 0; n < fileLines.size(); ++n) {
        const std::string& line = fileLines[n];
        size_t start = 0;
        // The body runs before the test, so an empty file line still yields one list line. A line
        // of 199 characters gives one piece, one of 250 gives 199 and 51.
        do {
            listLines->push_back(line.substr(start, kObservingListPieceChars));
            origin->push_back(static_cast<int32_t>(n));
            start += kObservingListPieceChars;
        } while (start < line.size());
    }
}

ObservingFlagStatus FlagObservingListFileLine(const std::string& path, int32_t fileLine, char flag)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kFlagCannotOpen;
    if (fileLine < 0)
        return kFlagNoSuchLine;
    size_t start = 0;
    // Each round moves start just past one LF, so the loop ends on the first byte of the wanted
    // line.
    for (int32_t line = 0; line < fileLine; ++line) {
        while (start < bytes.size() && bytes[start] != '\n')
            ++start;
        if (start >= bytes.size())
            return kFlagNoSuchLine;
        ++start;
    }
    // An empty line has no column 0 to replace; writing there would overwrite its line break and
    // join it to the next line.
    if (start >= bytes.size() || bytes[start] == '\n' || bytes[start] == '\r')
        return kFlagNoSuchLine;
    // The flag is already there, so success is reported without rewriting the file.
    if (bytes[start] == static_cast<uint8_t>(flag))
        return kFlagWritten;
    bytes[start] = static_cast<uint8_t>(flag);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kFlagWritten : kFlagWriteFailed;
}

bool IsBlankListLine(const std::string& line)
{
    for (char c : line)
        if (c != ' ' && c != '\0' && c != '\n' && c != '\r')
            return false;
    return true;
}

std::string ListClipboardText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

ListPrintPlan PlanListPages(int32_t lineCount, int32_t pageHeight, int32_t lineHeight)
{
    ListPrintPlan plan;
    // The minimum of 1 also guards the division below: 25 / 10 - 2 is 0 and would otherwise be the
    // divisor.
    plan.linesPerPage = lineHeight > 0 ? std::max(pageHeight / lineHeight - 2, 1) : 1;
    // Adding linesPerPage - 1 rounds up: 61 lines at 60 a page give 120 / 60 = 2.
    plan.pages = lineCount > 0 ? (lineCount + plan.linesPerPage - 1) / plan.linesPerPage : 0;
    return plan;
}

std::vector<int32_t> ListPrintPageOrder(int32_t pages, int32_t copies, bool collate)
{
    std::vector<int32_t> order;
    copies = std::max(copies, 1);
    if (collate) {
        for (int32_t c = 0; c < copies; ++c)
            for (int32_t p = 0; p < pages; ++p)
                order.push_back(p);
    } else {
        for (int32_t p = 0; p < pages; ++p)
            for (int32_t c = 0; c < copies; ++c)
                order.push_back(p);
    }
    return order;
}

bool IsObservingListName(const std::string& path)
{
    // Only the file name is searched, so the dot in "obs.d/list" is not taken for an extension.
    const std::string name = path.substr(FileNameStart(path));
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot, 4);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".OBS";
}

bool ListModeSavesObservingList(int32_t listMode)
{
    // Mode 10 stays out, since the range starts at kListDatabase, which is 11.
    return listMode == kListPlottedDsos || listMode == kListDoubleStars || listMode == kListVariableStars ||
           listMode == 4 || (listMode >= kListDatabase && listMode <= 15);
}
