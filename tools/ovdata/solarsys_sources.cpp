// Builder steps for the planetary series, the Moon table and the Pluto table.
#include "solarsys_sources.h"

#include "solarsys_js_numbers.h"

#include "platform/byte_io.h"

#include <cmath>

namespace {

constexpr char kPackage[] = "astronomia";

bool ReadSource(const BuildContext& ctx, const std::string& relative, std::string* text,
                std::string* message)
{
    return ReadSourceText(SourcePath(ctx, kPackage, relative), text, message);
}

bool IsNanRow(const JsValue& row)
{
    if (row.kind != JsValue::kArray || row.items.size() != 3)
        return false;
    for (const JsValue& v : row.items)
        if (v.kind != JsValue::kNumber || !std::isnan(v.number))
            return false;
    return true;
}

// The polynomial of `const NAME = base.horner(T, ...)`, count coefficients.
bool ReadPolynomial(const std::string& text, const std::string& name, int count, double* out,
                    std::string* message)
{
    const size_t at = FindAfter(text, "const " + name + " = base.horner(");
    std::vector<std::string> args;
    if (at == std::string::npos || !SplitCallArguments(text, at - 1, &args)) {
        *message = "no polynomial for " + name;
        return false;
    }
    if (static_cast<int>(args.size()) != count + 1 || args[0] != "T") {
        *message = "polynomial " + name + ": expected T and " + std::to_string(count) +
                   " coefficients at line " + std::to_string(LineOf(text, at));
        return false;
    }
    for (int k = 0; k < count; ++k) {
        if (!ParseScaledNumber(args[k + 1], "D2R", &out[k])) {
            *message = "polynomial " + name + ": coefficient '" + args[k + 1] + "' at line " +
                       std::to_string(LineOf(text, at)) + " is not a number in degrees";
            return false;
        }
    }
    return true;
}

// The rows of `const NAME = [[...], ...]`, each of `width` finite numbers.
bool ReadRows(const std::string& text, const std::string& name, size_t width,
              std::vector<std::vector<double>>* rows, std::string* message)
{
    const size_t at = FindAfter(text, "const " + name + " = [");
    JsValue table;
    if (at == std::string::npos) {
        *message = "no table " + name;
        return false;
    }
    if (!ParseJsLiteral(text, at - 1, &table, message))
        return false;
    rows->clear();
    for (const JsValue& row : table.items) {
        if (row.kind != JsValue::kArray || row.items.size() != width) {
            *message = "table " + name + ": row " + std::to_string(rows->size() + 1) + " is not " +
                       std::to_string(width) + " numbers";
            return false;
        }
        std::vector<double> values;
        for (const JsValue& v : row.items) {
            if (v.kind != JsValue::kNumber || !std::isfinite(v.number)) {
                *message = "table " + name + ": row " + std::to_string(rows->size() + 1) +
                           " holds a value that is not a finite number";
                return false;
            }
            values.push_back(v.number);
        }
        rows->push_back(values);
    }
    return true;
}

// A value in degrees or au as a whole number of the file's unit.
bool ToUnits(double value, double perUnit, int32_t* out)
{
    const double scaled = value / perUnit;
    const double whole = std::round(scaled);
    if (!std::isfinite(scaled) || std::fabs(scaled - whole) > 1.0e-3 || std::fabs(whole) > 2.0e9)
        return false;
    *out = static_cast<int32_t>(whole);
    return true;
}

}  // namespace

bool ParseVsop87Module(const std::string& text, const std::vector<NanAllowance>& allow,
                       PlanetSeriesBody* body, int* dropped, std::string* message)
{
    *body = PlanetSeriesBody{};
    *dropped = 0;
    const size_t open = text.find('{');
    JsValue module;
    if (open == std::string::npos) {
        *message = "no object in the module";
        return false;
    }
    if (!ParseJsLiteral(text, open, &module, message))
        return false;
    const char coordinates[3] = {'L', 'B', 'R'};
    for (int c = 0; c < 3; ++c) {
        const JsValue* coord = module.Member(std::string(1, coordinates[c]));
        if (coord == nullptr || coord->kind != JsValue::kObject) {
            *message = std::string("no series ") + coordinates[c];
            return false;
        }
        for (const auto& [key, series] : coord->members) {
            if (key.size() != 1 || key[0] < '0' || key[0] > '5' || series.kind != JsValue::kArray) {
                *message = std::string("series ") + coordinates[c] + ": bad power '" + key + "'";
                return false;
            }
            const int power = key[0] - '0';
            int nanLeft = 0;
            for (const NanAllowance& a : allow)
                if (a.coordinate == coordinates[c] && a.power == power)
                    nanLeft += a.rows;
            std::vector<Vsop87Term>& out = body->series[c * 6 + power];
            for (const JsValue& row : series.items) {
                if (IsNanRow(row) && nanLeft > 0) {
                    --nanLeft;
                    ++*dropped;
                    continue;
                }
                bool ok = row.kind == JsValue::kArray && row.items.size() == 3;
                for (size_t k = 0; ok && k < 3; ++k)
                    ok = row.items[k].kind == JsValue::kNumber && std::isfinite(row.items[k].number);
                if (!ok) {
                    *message = std::string("series ") + coordinates[c] + key + ", term " +
                               std::to_string(out.size() + 1) +
                               ": not three finite numbers";
                    return false;
                }
                out.push_back({row.items[0].number, row.items[1].number, row.items[2].number});
            }
        }
    }
    return true;
}

bool ParseLunarModule(const std::string& text, PublishedLunarTables* tables, std::string* message)
{
    struct Polynomial {
        const char* name;
        int slot;
        int count;
    };
    const Polynomial polynomials[] = {
        {"l_", kMoonSlotMeanLongitude, 5}, {"d", kMoonSlotElongation, 5},
        {"m", kMoonSlotSunAnomaly, 4},     {"m_", kMoonSlotMoonAnomaly, 5},
        {"f", kMoonSlotLatitudeArgument, 5},
    };
    for (const Polynomial& p : polynomials)
        if (!ReadPolynomial(text, p.name, p.count, &tables->polynomial[p.slot], message))
            return false;

    std::vector<std::vector<double>> rows;
    if (!ReadRows(text, "ta", 6, &rows, message))
        return false;
    if (static_cast<int>(rows.size()) != kLunarTermCount) {
        *message = "longitude table: " + std::to_string(rows.size()) + " rows, expected 60";
        return false;
    }
    for (int k = 0; k < kLunarTermCount; ++k) {
        const LunarLongitudeTerm& t = kLunarLongitudeTerms[k];
        const std::vector<double>& r = rows[k];
        if (r[0] != t.d || r[1] != t.m || r[2] != t.mp || r[3] != t.f) {
            *message = "longitude table row " + std::to_string(k + 1) +
                       ": argument differs from the routine's table";
            return false;
        }
        tables->longitude[k] = r[4];
        tables->distance[k] = r[5];
    }
    if (!ReadRows(text, "tb", 5, &rows, message))
        return false;
    if (static_cast<int>(rows.size()) != kLunarTermCount) {
        *message = "latitude table: " + std::to_string(rows.size()) + " rows, expected 60";
        return false;
    }
    for (int k = 0; k < kLunarTermCount; ++k) {
        const LunarLatitudeTerm& t = kLunarLatitudeTerms[k];
        const std::vector<double>& r = rows[k];
        if (r[0] != t.d || r[1] != t.m || r[2] != t.mp || r[3] != t.f) {
            *message = "latitude table row " + std::to_string(k + 1) +
                       ": argument differs from the routine's table";
            return false;
        }
        tables->latitude[k] = r[4];
    }
    return true;
}

bool ParsePlutoModule(const std::string& text, PlutoTable* table, std::string* message)
{
    for (const char* constant : {"238.958116", "3.908239", "40.7241346"}) {
        if (text.find(constant) == std::string::npos) {
            *message = std::string("constant term ") + constant +
                       " not found: the table is not of the edition the routine uses";
            return false;
        }
    }
    PlutoTable read;
    int n = 0;
    size_t at = 0;
    while ((at = FindAfter(text, "new Pt(", at)) != std::string::npos) {
        std::vector<std::string> args;
        if (!SplitCallArguments(text, at - 1, &args) || args.size() != 9) {
            *message = "line " + std::to_string(LineOf(text, at)) + ": a row is not nine numbers";
            return false;
        }
        if (n == kPlutoTermCount) {
            *message = "more than 43 rows";
            return false;
        }
        double v[9];
        for (int k = 0; k < 9; ++k) {
            if (!ParseScaledNumber(args[k], "", &v[k])) {
                *message = "line " + std::to_string(LineOf(text, at)) + ": '" + args[k] +
                           "' is not a number";
                return false;
            }
        }
        for (int k = 0; k < 3; ++k) {
            if (v[k] != std::round(v[k]) || std::fabs(v[k]) > 100.0) {
                *message = "line " + std::to_string(LineOf(text, at)) + ": multiplier not a small whole number";
                return false;
            }
        }
        read.i[n] = static_cast<int16_t>(v[0]);
        read.j[n] = static_cast<int16_t>(v[1]);
        read.k[n] = static_cast<int16_t>(v[2]);
        const bool ok = ToUnits(v[3], 1.0e-6, &read.lonSin[n]) && ToUnits(v[4], 1.0e-6, &read.lonCos[n]) &&
                        ToUnits(v[5], 1.0e-6, &read.latSin[n]) && ToUnits(v[6], 1.0e-6, &read.latCos[n]) &&
                        ToUnits(v[7], 1.0e-7, &read.radSin[n]) && ToUnits(v[8], 1.0e-7, &read.radCos[n]);
        if (!ok) {
            *message = "line " + std::to_string(LineOf(text, at)) +
                       ": a coefficient is not a whole number of 1e-6 degree or 1e-7 au";
            return false;
        }
        ++n;
    }
    if (n != kPlutoTermCount) {
        *message = std::to_string(n) + " rows, expected 43";
        return false;
    }
    *table = read;
    return true;
}

BuildStatus BuildPlanetSeriesFiles(const BuildContext& ctx, std::string* message)
{
    struct Source {
        const char* file;
        std::vector<NanAllowance> allow;
    };
    const Source sources[kPlanetSeriesRecords] = {
        {"data/vsop87Bearth.js", {}},   {"data/vsop87Dmercury.js", {}},
        {"data/vsop87Dvenus.js", {}},   {"data/vsop87Dearth.js", {}},
        {"data/vsop87Dmars.js", {}},    {"data/vsop87Djupiter.js", {}},
        {"data/vsop87Dsaturn.js", {}},  {"data/vsop87Duranus.js", {{'L', 4, 1}}},
        {"data/vsop87Dneptune.js", {{'L', 4, 1}, {'B', 3, 2}}},
    };
    std::vector<PlanetSeriesBody> bodies(kPlanetSeriesRecords);
    int terms = 0;
    int dropped = 0;
    for (int r = 0; r < kPlanetSeriesRecords; ++r) {
        std::string text;
        if (!ReadSource(ctx, sources[r].file, &text, message))
            return kBuildSourceMissing;
        int droppedHere = 0;
        if (!ParseVsop87Module(text, sources[r].allow, &bodies[r], &droppedHere, message)) {
            *message = std::string(sources[r].file) + ": " + *message;
            return kBuildSourceBad;
        }
        dropped += droppedHere;
        for (const auto& series : bodies[r].series)
            terms += static_cast<int>(series.size());
    }
    if (terms != kVsop87TermsExpected) {
        *message = std::to_string(terms) + " terms read, expected " +
                   std::to_string(kVsop87TermsExpected);
        return kBuildSourceBad;
    }
    const PlanetSeriesStatus status =
        WritePlanetSeriesFiles(ctx.outFolder + "/" + kPlanetIndexFileName,
                               ctx.outFolder + "/" + kPlanetTermFileName, bodies);
    if (status != kPlanetSeriesOk) {
        *message = status == kPlanetSeriesBadInput ? "a first index or count beyond int16"
                                                   : "cannot write PLANETS.NDX or PLANETS.BIN";
        return status == kPlanetSeriesBadInput ? kBuildSourceBad : kBuildWriteFailed;
    }
    *message = std::to_string(terms) + " terms (" + std::to_string(dropped) +
               " NaN rows dropped) written to PLANETS.NDX and PLANETS.BIN";
    return kBuildOk;
}

BuildStatus BuildMoonDataFile(const BuildContext& ctx, std::string* message)
{
    std::string text;
    if (!ReadSource(ctx, "src/moonposition.js", &text, message))
        return kBuildSourceMissing;
    PublishedLunarTables tables;
    double slots[kMoonCoefficientCount];
    if (!ParseLunarModule(text, &tables, message) ||
        BuildMoonCoefficients(tables, slots, message) != kMoonDataOk) {
        *message = "src/moonposition.js: " + *message;
        return kBuildSourceBad;
    }
    if (WriteMoonDataFile(ctx.outFolder + "/" + kMoonDataFileName, slots) != kMoonDataOk) {
        *message = std::string("cannot write ") + kMoonDataFileName;
        return kBuildWriteFailed;
    }
    *message = "189 coefficients written to moondat.bin";
    return kBuildOk;
}

BuildStatus BuildPlutoDataFile(const BuildContext& ctx, std::string* message)
{
    std::string text;
    if (!ReadSource(ctx, "src/pluto.js", &text, message))
        return kBuildSourceMissing;
    PlutoTable table;
    if (!ParsePlutoModule(text, &table, message)) {
        *message = "src/pluto.js: " + *message;
        return kBuildSourceBad;
    }
    if (WritePlutoDataFile(ctx.outFolder + "/" + kPlutoDataFileName, table) != kPlutoDataOk) {
        *message = std::string("cannot write ") + kPlutoDataFileName;
        return kBuildWriteFailed;
    }
    *message = "43 terms written to plutodat.bin";
    return kBuildOk;
}
