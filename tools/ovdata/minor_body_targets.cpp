// comet.txt and the planet pictures.
#include "minor_body_targets.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "deepsky_sources.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/astro_time.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/planet_pictures.h"

namespace {

using Json = nlohmann::json;

constexpr double kSlopeToK = 2.5;   // K = 2.5 n: the magnitude law g + 5 log D + 2.5 n log r

// A name the code page cannot hold is left empty (and counted by text); the
// body itself is kept under its designation.
void CopyField(SourceText* text, const std::string& utf8, char* out, size_t capacity)
{
    // The conversion comes before the cut, so capacity counts code page bytes and not UTF-8 bytes.
    // A refused text leaves bytes empty, which is why the result can be ignored.
    std::string bytes;
    (void)text->FromUtf8(utf8, &bytes);
    // One byte is kept for the terminator, so capacity must be at least 1; with 0 the subtraction
    // would wrap to a huge size.
    const size_t n = bytes.size() < capacity - 1 ? bytes.size() : capacity - 1;
    std::memcpy(out, bytes.data(), n);
    out[n] = '\0';
}

// "C/1995 O1 (Hale-Bopp)" -> "Hale-Bopp", "C/1995 O1"; "1P/Halley" -> "Halley", "1P";
// "P/2013 EW90" -> "", "P/2013 EW90".
void SplitDesignation(const std::string& full, std::string* name, std::string* designation)
{
    // In "C/1995 O1 (Hale-Bopp)" the " (" is at 9 and the length is 21, so the name starts at 11
    // and has 21 - 9 - 3 = 9 characters, without the closing parenthesis.
    const size_t open = full.find(" (");
    if (open != std::string::npos && full.back() == ')') {
        *name = full.substr(open + 2, full.size() - open - 3);
        *designation = full.substr(0, open);
        return;
    }
    const size_t slash = full.find('/');
    // The leading digit separates "1P/Halley", where the slash ends the designation, from "P/2013
    // EW90", where the slash belongs to it.
    if (slash != std::string::npos && slash > 0 && std::isdigit(static_cast<unsigned char>(full[0]))) {
        *name = full.substr(slash + 1);
        *designation = full.substr(0, slash);
        return;
    }
    name->clear();
    *designation = full;
}

// Accepts JSON numbers but not numbers written as text, unlike RowNumber below. On failure *v
// keeps its old value, so callers must test the result or set a default first.
bool Number(const Json& o, const char* key, double* v)
{
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return false;
    *v = it->get<double>();
    return true;
}

// Planet colours, RGB.
struct PlanetLook {
    int body;
    QColor base;
    QColor band;
    bool rings;
};

// Draws either the picture or its mask with the same geometry, so that the two cover the same
// area. The mask is black where the planet is and white around it; the picture has a black
// background.
QImage PlanetImage(const PlanetLook& look, int size, bool mask)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(mask ? Qt::white : Qt::black);
    QPainter p(&image);
    // Smoothing would put grey pixels along the edge of the mask, which has to stay pure black and
    // white.
    p.setRenderHint(QPainter::Antialiasing, !mask);
    const double c = size / 2.0;
    // Saturn's globe leaves room for its rings inside the square.
    const double globe = look.rings ? size * 0.22 : size / 2.0 - 0.5;
    if (look.rings) {
        // The path's default odd-even fill turns the inner ellipse into a hole. For size 100 the
        // centre is 50 and the globe radius 22; the ring then reaches from 27.5 to 49.5 across and
        // from 10.45 to 18.81 in height.
        QPainterPath ring;
        ring.addEllipse(QPointF(c, c), c - 0.5, (c - 0.5) * 0.38);
        ring.addEllipse(QPointF(c, c), globe * 1.25, globe * 1.25 * 0.38);
        p.setPen(Qt::NoPen);
        p.setBrush(mask ? QColor(Qt::black) : QColor(205, 190, 150));
        p.drawPath(ring);
    }
    // The mask needs just the union of ring and globe, so it ends here; shading, bands and the
    // front of the ring would not change its outline.
    if (mask) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(c, c), globe, globe);
        return image;
    }
    // The light comes from the upper left. The far edge of the globe lies about 1.42 radii from
    // the shifted centre, so the darkest colour is reached just at the lower right limb.
    QRadialGradient shade(QPointF(c - globe * 0.3, c - globe * 0.3), globe * 1.4);
    shade.setColorAt(0.0, look.base.lighter(130));
    shade.setColorAt(1.0, look.base.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QPointF(c, c), globe, globe);
    // Bands across the globe (belts of the giants, dark regions of Mars).
    p.setClipRegion(QRegion(QRect(static_cast<int>(c - globe), static_cast<int>(c - globe),
                                  static_cast<int>(2 * globe) + 1, static_cast<int>(2 * globe) + 1),
                            QRegion::Ellipse));
    p.setBrush(look.band);
    // Offsets of each band's upper edge from the centre, in globe radii; negative is above, since
    // y grows downward.
    const double bands[] = {-0.45, -0.15, 0.2, 0.5};
    for (double b : bands)
        p.drawRect(QRectF(c - globe, c + b * globe, 2 * globe, globe * 0.12));
    if (look.rings) {
        // The ring passes in front of the globe's lower half.
        p.setClipping(false);
        // The clip has to be off by now, or the ring would be cut away outside the globe. The
        // complete ring was painted before the globe, which covered its rear part.
        QPainterPath front;
        front.addEllipse(QPointF(c, c), c - 0.5, (c - 0.5) * 0.38);
        front.addEllipse(QPointF(c, c), globe * 1.25, globe * 1.25 * 0.38);
        QPainterPath lower;
        // Taking just the half below the centre leaves the rear of the ring hidden behind the
        // globe.
        lower.addRect(QRectF(0, c, size, size));
        p.setBrush(QColor(205, 190, 150));
        p.drawPath(front.intersected(lower));
    }
    return image;
}

// This table drives both PlanetPictureOutputs and BuildPlanetPictures, so a new row extends the
// announced names and the written files together.
const PlanetLook kLooks[] = {
    {4, QColor(200, 100, 60), QColor(150, 80, 55), false},
    {5, QColor(215, 190, 160), QColor(170, 130, 100), false},
    {6, QColor(220, 200, 150), QColor(190, 165, 120), true},
    {7, QColor(160, 210, 220), QColor(150, 200, 210), false},
    {8, QColor(90, 130, 220), QColor(80, 115, 200), false},
};

}  // namespace

bool ParseCometSource(const std::string& json, std::vector<CometSourceEntry>* comets, std::string* message,
                      SourceText* text)
{
    SourceText ownText("comet names");
    if (text == nullptr)
        text = &ownText;
    // The list is emptied first, and a later failure can leave it partly filled, so its content
    // counts only when the result is true.
    comets->clear();
    // With exceptions switched off, malformed text gives a discarded value, which the next check
    // turns into a message.
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        *message = "cometels.json is not a list of comets";
        return false;
    }
    for (const Json& o : doc) {
        CometSourceEntry entry;
        CometElements& e = entry.elements;
        const auto full = o.find("Designation_and_name");
        // A comet without a designation could not be named in any report, so it fails the whole
        // list. Missing elements are milder: that comet stays in the list with a skipReason.
        if (full == o.end() || !full->is_string()) {
            *message = "a comet without its designation";
            return false;
        }
        std::string name;
        std::string designation;
        SplitDesignation(full->get<std::string>(), &name, &designation);
        CopyField(text, name, e.name, sizeof e.name);
        CopyField(text, designation, e.designation, sizeof e.designation);
        double year = 0, month = 0, day = 0, h = 0, n = 0;
        // The chain stops at the first missing key and leaves the later elements unread. The entry
        // is therefore incomplete, and skipReason must be looked at before its elements are used.
        if (!Number(o, "Year_of_perihelion", &year) || !Number(o, "Month_of_perihelion", &month) ||
            !Number(o, "Day_of_perihelion", &day) || !Number(o, "Perihelion_dist", &e.q) || !Number(o, "e", &e.e) ||
            !Number(o, "Peri", &e.omega) || !Number(o, "Node", &e.node) || !Number(o, "i", &e.i)) {
            entry.skipReason = "elements missing";
        }
        e.perihelionYear = static_cast<int16_t>(year);
        e.perihelionMonth = static_cast<int16_t>(month);
        e.perihelionDay = static_cast<float>(day);
        // Magnitude and slope are optional: without them the comet is kept, with -99.9 and -99 as
        // markers. A source slope of 4.0 becomes k = 10.0.
        e.g = Number(o, "H", &h) ? static_cast<float>(h) : -99.9f;
        e.k = Number(o, "G", &n) ? static_cast<float>(kSlopeToK * n) : -99.0f;
        e.equinox = 2000.0f;
        comets->push_back(entry);
    }
    return true;
}

std::vector<std::string> CometFileLines(const std::vector<CometSourceEntry>& comets, std::vector<std::string>* skipped)
{
    std::vector<std::string> lines;
    for (const CometSourceEntry& c : comets) {
        // The designation comes first so that a comet whose name was left blank can still be
        // recognised in the report.
        const std::string who = std::string(c.elements.designation) + " " + c.elements.name;
        // This test must precede the formatting, since such an entry may hold elements that were
        // not read.
        if (!c.skipReason.empty()) {
            skipped->push_back(who + ": " + c.skipReason);
            continue;
        }
        std::string line;
        if (FormatCometLine(c.elements, nullptr, &line) != kCometWriteOk) {
            skipped->push_back(who + ": a value does not fit its columns");
            continue;
        }
        // The program's own reader decides: what it would refuse stays out.
        CometElements back;
        const char* why = nullptr;
        // Only the verdict and its reason are used; the elements read back are thrown away.
        if (ParseCometLine(line, &back, nullptr, &why) != kCometLineOk) {
            skipped->push_back(who + ": " + why);
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

BuildStatus BuildCometFile(const BuildContext& ctx, std::string* message)
{
    const std::string out = ctx.outFolder + "/" + kCometFileName;
    // Checked before the source is read, so an existing comet.txt gives success even when the
    // source cache is missing.
    if (QFileInfo::exists(QString::fromStdString(out))) {
        *message = "comet.txt kept (the user's file)";
        return kBuildOk;
    }
    const std::string path = SourcePath(ctx, "kstars-data", "usr/share/kstars/cometels.json.gz");
    std::vector<uint8_t> bytes;
    if (!ReadGzipFile(path, &bytes)) {
        *message = "missing or unreadable " + path;
        return kBuildSourceMissing;
    }
    std::vector<CometSourceEntry> comets;
    SourceText names("comet names");
    if (!ParseCometSource(std::string(bytes.begin(), bytes.end()), &comets, message, &names))
        return kBuildSourceBad;
    std::vector<std::string> skipped;
    const std::vector<std::string> lines = CometFileLines(comets, &skipped);
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    // The whole text is collected in memory and handed over in one call, after parsing and
    // checking have succeeded.
    if (WriteFileAtomically(out, std::vector<uint8_t>(text.begin(), text.end())) != kWriteOk) {
        *message = "cannot write " + out;
        return kBuildWriteFailed;
    }
    *message = std::to_string(lines.size()) + " comets";
    for (const std::string& s : skipped)
        *message += "; left out " + s;
    *message += names.Report();
    return kBuildOk;
}

// Runs through the same loops in the same order as BuildPlanetPictures, the mask before the
// picture; the two have to be changed together or the listed names no longer match the files.
std::vector<std::string> PlanetPictureOutputs()
{
    std::vector<std::string> names;
    for (const PlanetLook& look : kLooks)
        for (int32_t size : kPictureSizes)
            for (bool mask : {true, false})
                names.push_back(PlanetPictureFileName(mask, look.body, size));
    return names;
}

BuildStatus BuildPlanetPictures(const BuildContext& ctx, std::string* message)
{
    int written = 0;
    for (const PlanetLook& look : kLooks) {
        for (int32_t size : kPictureSizes) {
            for (bool mask : {true, false}) {
                const std::string out = ctx.outFolder + "/" + PlanetPictureFileName(mask, look.body, size);
                // Existing pictures are not looked for, unlike the user's files. A failed write
                // ends the build, and pictures written before it stay in the folder.
                if (WriteFileAtomically(out, EncodePictureBitmap(PlanetImage(look, size, mask))) != kWriteOk) {
                    *message = "cannot write " + out;
                    return kBuildWriteFailed;
                }
                ++written;
            }
        }
    }
    *message = std::to_string(written) + " pictures";
    return kBuildOk;
}

namespace {

// A Modified Julian Date counts from midnight: 59800 becomes 2459800.5, the start of 2022 August
// 9.
constexpr double kMjdToJd = 2400000.5;
constexpr float kDefaultSlope = 0.15f;

// A number of a JSON row that may be text, a number or null.
bool RowNumber(const Json& v, double* out)
{
    if (v.is_number()) {
        *out = v.get<double>();
        return true;
    }
    if (!v.is_string())
        return false;
    const std::string t = v.get<std::string>();
    char* end = nullptr;
    const double x = std::strtod(t.c_str(), &end);
    // An unmoved end pointer means that no number was found, as in empty text. The finite check is
    // needed because strtod also accepts "inf" and "nan" and returns infinity on overflow.
    if (end == t.c_str() || !std::isfinite(x))
        return false;
    *out = x;
    return true;
}

}  // namespace

// The tests are independent and their bits add up. q = 0.9 with Q = 1.5 gives 1 + 2 = 3, while q =
// 0.5 with Q = 0.9 gives 2, as the orbit stays inside Earth's. Bits 2, 4 and 8 exclude one another
// because their ranges of q do not overlap; 16 can join any of them.
int16_t OrbitGroupBits(double q, double Q)
{
    int16_t bits = 0;
    if (q < 1.0167 && Q > 0.9833)
        bits |= 1;
    if (q < 1.0167)
        bits |= 2;
    if (q >= 1.0167 && q < 1.3)
        bits |= 4;
    if (q >= 1.3 && q < 1.6660 && Q > 1.3814)
        bits |= 8;
    if (Q > 4.9501)
        bits |= 16;
    return bits;
}

bool ParseAsteroidSource(const std::string& json, std::vector<AsteroidElements>* asteroids, int* skipped,
                         std::string* message, SourceText* text)
{
    SourceText ownText("asteroid names");
    if (text == nullptr)
        text = &ownText;
    asteroids->clear();
    *skipped = 0;
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.contains("fields") || !doc.contains("data") || !doc["data"].is_array()) {
        *message = "asteroids.dat is not the expected small-body list";
        return false;
    }
    std::vector<std::string> fields;
    // A field that is not text is kept as an empty name, since dropping it would shift the index
    // of every column after it.
    for (const Json& f : doc["fields"])
        fields.push_back(f.is_string() ? f.get<std::string>() : std::string());
    // Columns are found by name, so the source may reorder its fields. The -1 for an absent one
    // must be caught before any row is indexed, which the loop below does.
    const auto column = [&fields](const char* name) {
        for (size_t k = 0; k < fields.size(); ++k)
            if (fields[k] == name)
                return static_cast<int>(k);
        return -1;
    };
    const int cName = column("full_name"), cH = column("H"), cG = column("G"), cD = column("diameter"),
              cEpoch = column("epoch_mjd"), cE = column("e"), cA = column("a"), cQ = column("q"), cI = column("i"),
              cNode = column("om"), cW = column("w"), cM = column("ma");
    // H, G and diameter must exist as columns too, although their values may be null in a row.
    for (int c : {cName, cH, cG, cD, cEpoch, cE, cA, cQ, cI, cNode, cW, cM})
        if (c < 0) {
            *message = "asteroids.dat lacks a field the files need";
            return false;
        }
    for (const Json& row : doc["data"]) {
        // The column indexes are below fields.size(), so this length check keeps every later
        // access inside the row. A longer row is accepted.
        if (!row.is_array() || row.size() < fields.size()) {
            ++*skipped;
            continue;
        }
        AsteroidElements e;
        const std::string full = row[static_cast<size_t>(cName)].is_string() ? row[static_cast<size_t>(cName)].get<std::string>() : "";
        // "     1 Ceres (A801 AA)", "       (2020 KQ11)"
        size_t p = full.find_first_not_of(' ');
        std::string name;
        // For "     1 Ceres (A801 AA)" atoi reads 1 and stops at the blank; the rest is "Ceres
        // (A801 AA)", and the cut at " (" leaves "Ceres".
        if (p != std::string::npos && std::isdigit(static_cast<unsigned char>(full[p]))) {
            e.number = std::atoi(full.c_str() + p);
            p = full.find(' ', p);
            name = p == std::string::npos ? std::string() : full.substr(p + 1);
            const size_t open = name.find(" (");
            if (open != std::string::npos)
                name = name.substr(0, open);
            // A numbered body without a name has its designation right after the number. "(2000
            // AB1)" has its closing parenthesis at 9, so 8 characters from position 1 give "2000
            // AB1".
            if (!name.empty() && name[0] == '(')
                name = name.substr(1, name.find(')') - 1);
        } else if (p != std::string::npos) {
            name = full.substr(p);
            if (!name.empty() && name.front() == '(' && name.back() == ')')
                name = name.substr(1, name.size() - 2);
        }
        std::string bytes;
        (void)text->FromUtf8(name, &bytes);   // a name the code page lacks stays blank
        // Pads with blanks and cuts to exactly 18 characters, so "Ceres" is followed by 13 blanks
        // and a refused name is all blanks.
        std::snprintf(e.name, sizeof e.name, "%-18.18s", bytes.c_str());
        double h = 0, g = 0, d = 0, mjd = 0, q = 0;
        const auto at = [&row](int c) -> const Json& { return row[static_cast<size_t>(c)]; };
        // An orbit without H still has a place: its magnitude is unknown (H
        // blank, read back as -9.9). One without an element has none.
        if (!RowNumber(at(cH), &h))
            h = kMissingElementValue;
        // One null here drops the record, as for 2002 PD153, which has no mean anomaly. The
        // perihelion q is not stored; it serves the orbit groups below.
        if (!RowNumber(at(cEpoch), &mjd) || !RowNumber(at(cE), &e.e) ||
            !RowNumber(at(cA), &e.a) || !RowNumber(at(cQ), &q) || !RowNumber(at(cI), &e.i) ||
            !RowNumber(at(cNode), &e.node) || !RowNumber(at(cW), &e.omega) || !RowNumber(at(cM), &e.M)) {
            ++*skipped;
            continue;
        }
        e.H = static_cast<float>(h);
        e.G = RowNumber(at(cG), &g) ? static_cast<float>(g) : kDefaultSlope;
        e.diameter = RowNumber(at(cD), &d) ? static_cast<float>(d) : -9.9f;
        e.bv = -9.9f;
        // The calendar conversion fills all five, but the record keeps just the year, the month
        // and the whole day; the time of day is dropped.
        int year = 0, month = 0, hour = 0, minute = 0;
        double day = 0.0;
        (void)CalendarFromJulianDate(mjd + kMjdToJd, &year, &month, &day, &hour, &minute, 1);
        e.epochYear = static_cast<int16_t>(year);
        e.epochMonth = static_cast<int16_t>(month);
        e.epochDay = static_cast<float>(static_cast<int>(day));
        // An open orbit has no aphelion, so 1e9 au stands in and passes every lower limit on Q.
        // For Ceres, 2.7666 x 1.0786 gives about 2.98, and with q = 2.549 no bit is set.
        const double Q = e.e < 1.0 ? e.a * (1.0 + e.e) : 1e9;
        e.codes[0] = OrbitGroupBits(q, Q);
        asteroids->push_back(e);
    }
    return true;
}

BuildStatus BuildAsteroidFiles(const BuildContext& ctx, std::string* message)
{
    const std::string path = SourcePath(ctx, "kstars-data", "usr/share/kstars/asteroids.dat");
    std::vector<uint8_t> bytes;
    // The source is read before the outputs are looked at, so a missing cache is reported even
    // when both files already exist; BuildCometFile does it the other way round.
    if (!ReadSourceFile(path, &bytes, message))
        return kBuildSourceMissing;
    std::vector<AsteroidElements> asteroids;
    int skipped = 0;
    SourceText names("asteroid names");
    if (!ParseAsteroidSource(std::string(bytes.begin(), bytes.end()), &asteroids, &skipped, message, &names))
        return kBuildSourceBad;
    *message = std::to_string(asteroids.size()) + " asteroids";
    if (skipped > 0)
        *message += " (" + std::to_string(skipped) + " without an element left out)";
    *message += names.Report();
    struct Output {
        const char* name;
        int layout;
    };
    // Each file is decided separately: one may be kept as the user's while the other is written
    // from the same parsed records.
    for (const Output& o : {Output{"asteroid.lwl", 3}, Output{"asteroid.mpc", 1}}) {
        const std::string out = ctx.outFolder + "/" + o.name;
        if (QFileInfo::exists(QString::fromStdString(out))) {
            *message += std::string("; ") + o.name + " kept (the user's file)";
            continue;
        }
        std::string text;
        // Counted anew for each file, because a record may fit the columns of one layout and not
        // those of the other.
        int unfit = 0;
        for (const AsteroidElements& e : asteroids) {
            std::string line;
            // Layout 3 at the element editor's precision: the source carries more digits.
            if (!FormatAsteroidElementLine(e, o.layout, &line, kAsteroidDigitsFull)) {
                ++unfit;
                continue;
            }
            text += line + "\r\n";
        }
        if (WriteFileAtomically(out, std::vector<uint8_t>(text.begin(), text.end())) != kWriteOk) {
            *message = "cannot write " + out;
            return kBuildWriteFailed;
        }
        if (unfit > 0)
            *message += "; " + std::to_string(unfit) + " not fitting " + o.name + " left out";
    }
    return kBuildOk;
}
