#include "gsc_convert.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "stars/gsc_zone_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr size_t kFitsBlock = 2880;
constexpr size_t kCard = 80;

struct AsciiColumn {
    size_t start = 0;   // 0-based byte in the row
    size_t width = 0;
};

struct AsciiTable {
    size_t rowBytes = 0;
    size_t rows = 0;
    size_t dataOffset = 0;
    std::map<std::string, AsciiColumn> columns;
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" '");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" '") - a + 1);
}

// Reads the headers until the ASCII table extension; false with a message.
bool FindAsciiTable(const std::vector<uint8_t>& bytes, AsciiTable* table, std::string* message)
{
    size_t at = 0;
    while (at + kFitsBlock <= bytes.size()) {
        std::map<std::string, std::string> cards;
        bool end = false;
        while (!end) {
            if (at + kCard > bytes.size()) {
                *message = "header without END";
                return false;
            }
            const std::string card(reinterpret_cast<const char*>(bytes.data() + at), kCard);
            at += kCard;
            const std::string key = Trim(card.substr(0, 8));
            if (key == "END")
                end = true;
            else if (card.size() > 10 && card[8] == '=') {
                std::string value = card.substr(10);
                const size_t slash = value.find(" /");
                if (slash != std::string::npos && value.find('\'') == std::string::npos)
                    value.resize(slash);
                cards[key] = Trim(value);
            }
        }
        at = (at + kFitsBlock - 1) / kFitsBlock * kFitsBlock;
        const auto number = [&](const std::string& key) -> long {
            const auto it = cards.find(key);
            return it == cards.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
        };
        const long naxis1 = number("NAXIS1");
        const long naxis2 = number("NAXIS2");
        const long fields = number("TFIELDS");
        size_t dataBytes = 0;
        if (number("NAXIS") > 0 && naxis1 > 0 && naxis2 >= 0)
            dataBytes = static_cast<size_t>(naxis1) * static_cast<size_t>(naxis2);
        if (cards["XTENSION"] == "TABLE") {
            table->rowBytes = static_cast<size_t>(naxis1);
            table->rows = static_cast<size_t>(naxis2);
            table->dataOffset = at;
            if (naxis1 <= 0 || at + dataBytes > bytes.size()) {
                *message = "table data past the end of the file";
                return false;
            }
            for (long i = 1; i <= fields; ++i) {
                const std::string n = std::to_string(i);
                const long col = number("TBCOL" + n);
                const std::string form = cards["TFORM" + n];
                const long width = form.size() > 1 ? std::strtol(form.c_str() + 1, nullptr, 10) : 0;
                if (col < 1 || width < 1 || static_cast<size_t>(col - 1 + width) > table->rowBytes) {
                    *message = "column " + n + " lies outside the row";
                    return false;
                }
                table->columns[cards["TTYPE" + n]] = AsciiColumn{static_cast<size_t>(col - 1), static_cast<size_t>(width)};
            }
            return true;
        }
        at += (dataBytes + kFitsBlock - 1) / kFitsBlock * kFitsBlock;
    }
    *message = "no ASCII table extension";
    return false;
}

struct RegionBox {
    double raMin = 1e9, raMax = -1e9, decMin = 1e9, decMax = -1e9;   // degrees
};

}  // namespace

BuildStatus ConvertGscRegions(const std::string& inFolder, const std::string& outFolder, std::string* message)
{
    std::vector<std::vector<GscZoneRecord>> zones(kGscZoneCount);
    std::map<int32_t, RegionBox> regions;
    size_t stars = 0;
    QDirIterator it(QString::fromStdString(inFolder), QDir::Files, QDirIterator::Subdirectories);
    std::vector<std::string> files;
    while (it.hasNext())
        files.push_back(it.next().toStdString());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const QString base = QFileInfo(QString::fromStdString(file)).completeBaseName();
        bool numeric = false;
        const int region = base.toInt(&numeric);
        if (!numeric || !QFileInfo(QString::fromStdString(file)).suffix().toLower().startsWith(QStringLiteral("gsc")))
            continue;
        if (region < 1 || region > 16383) {
            *message = file + ": region number " + std::to_string(region) + " does not fit";
            return kBuildSourceBad;
        }
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(file, &bytes)) {
            *message = "cannot read " + file;
            return kBuildSourceMissing;
        }
        AsciiTable table;
        if (!FindAsciiTable(bytes, &table, message)) {
            *message = file + ": " + *message;
            return kBuildSourceBad;
        }
        static const char* const kNeeded[] = {"GSC_ID", "RA_DEG", "DEC_DEG", "POS_ERR", "MAG", "MAG_ERR", "MAG_BAND", "CLASS"};
        for (const char* name : kNeeded) {
            if (table.columns.count(name) == 0) {
                *message = file + ": no column " + name;
                return kBuildSourceBad;
            }
        }
        for (size_t row = 0; row < table.rows; ++row) {
            const char* rowText = reinterpret_cast<const char*>(bytes.data() + table.dataOffset + row * table.rowBytes);
            double v[8];
            for (int c = 0; c < 8; ++c) {
                const AsciiColumn& col = table.columns[kNeeded[c]];
                const std::string text = Trim(std::string(rowText + col.start, col.width));
                char* end = nullptr;
                v[c] = std::strtod(text.c_str(), &end);
                if (text.empty() || *end != '\0' || !std::isfinite(v[c])) {
                    *message = file + " row " + std::to_string(row + 1) + ": " + kNeeded[c] + " \"" + text +
                               "\" is not a number";
                    return kBuildSourceBad;
                }
            }
            const auto refuse = [&](int c) {
                *message = file + " row " + std::to_string(row + 1) + ": " + kNeeded[c] + " " + std::to_string(v[c]) +
                           " does not fit the zone record";
                return kBuildSourceBad;
            };
            // Limits of the record fields: 14-bit number, 9-bit position error
            // in 0.1", byte magnitude in 0.1 mag, 4-bit error, band, 3-bit class.
            if (v[0] < 1 || v[0] > 16383 || v[0] != std::floor(v[0]))
                return refuse(0);
            if (v[1] < 0 || v[1] >= 360)
                return refuse(1);
            if (v[2] < -90 || v[2] > 90)
                return refuse(2);
            if (v[3] < 0 || std::lround(v[3] * 10) > 511)
                return refuse(3);
            if (v[4] < 0 || std::lround(v[4] * 10) > 255)
                return refuse(4);
            if (v[5] < 0 || std::lround(v[5] * 10) > 15)
                return refuse(5);
            if (v[6] < 0 || v[6] > 15 || v[6] != std::floor(v[6]))
                return refuse(6);
            if (v[7] < 0 || v[7] > 7 || v[7] != std::floor(v[7]))
                return refuse(7);
            const double decArcsec = v[2] * 3600.0;
            const int32_t zone = std::clamp(static_cast<int32_t>((324000.0 - decArcsec) / kGscZoneArcsec), 0,
                                            kGscZoneCount - 1);
            GscZoneRecord r;
            r.identifier = GscIdentifier(static_cast<uint32_t>(region), static_cast<uint32_t>(v[0]),
                                         static_cast<uint32_t>(std::lround(v[5] * 10)));
            r.position = GscPositionWord(v[1] * 240.0, static_cast<uint32_t>(std::lround(v[3] * 10)));
            r.decOffset = GscDecOffset(zone, decArcsec);
            r.magnitude = static_cast<uint8_t>(std::lround(v[4] * 10));
            r.classByte = static_cast<uint8_t>(static_cast<uint32_t>(v[7]) | (static_cast<uint32_t>(v[6]) << 3));
            zones[static_cast<size_t>(zone)].push_back(r);
            RegionBox& box = regions[region];
            box.raMin = std::min(box.raMin, v[1]);
            box.raMax = std::max(box.raMax, v[1]);
            box.decMin = std::min(box.decMin, v[2]);
            box.decMax = std::max(box.decMax, v[2]);
            ++stars;
        }
    }
    if (regions.empty()) {
        *message = "no GSC region files (NNNN.gsc) under " + inFolder;
        return kBuildSourceMissing;
    }
    if (!QDir().mkpath(QString::fromStdString(outFolder))) {
        *message = "cannot create " + outFolder;
        return kBuildWriteFailed;
    }
    for (int32_t z = 0; z < kGscZoneCount; ++z) {
        const std::string path = outFolder + "/" + GscZoneFileName(z);
        if (WriteGscZoneFile(path, zones[static_cast<size_t>(z)]) != kStarFileOk) {
            *message = "cannot write " + path;
            return kBuildWriteFailed;
        }
    }
    std::vector<uint8_t> reg(8 * static_cast<size_t>(regions.rbegin()->first), 0);
    for (const auto& [region, box] : regions) {
        uint8_t* p = reg.data() + 8 * static_cast<size_t>(region - 1);
        PutI16(p, static_cast<int16_t>(std::floor(box.raMin * 4.0)));        // minutes of time
        PutI16(p + 2, static_cast<int16_t>(std::ceil(box.raMax * 4.0)));
        PutI16(p + 4, static_cast<int16_t>(std::floor(box.decMin * 60.0)));  // arc minutes
        PutI16(p + 6, static_cast<int16_t>(std::ceil(box.decMax * 60.0)));
    }
    if (WriteFileAtomically(outFolder + "/gscreg.bin", reg) != kWriteOk) {
        *message = "cannot write " + outFolder + "/gscreg.bin";
        return kBuildWriteFailed;
    }
    *message = std::to_string(stars) + " objects of " + std::to_string(regions.size()) +
               " regions in 00.gsc-71.gsc and gscreg.bin";
    return kBuildOk;
}
