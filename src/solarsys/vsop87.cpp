// VSOP87 series evaluation and the Sun's J2000 vector.
#include "solarsys/vsop87.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "solarsys/planet_series_file.h"
#include "solarsys/solar_messages.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerMillennium = 365250.0;

// Scratch of one summation, kept between calls so that a computation
// allocates nothing once the largest record has been summed.
struct SumScratch {
    std::vector<double> argument;    // B + C t, by term in file order
    std::vector<uint8_t> bin;        // the group of each argument
    std::vector<double> cosine;      // cos of it, by term in file order
    std::vector<double> grouped;     // arguments grouped by bin
    std::vector<int32_t> groupedTerm;  // the term of each grouped argument
};
thread_local SumScratch t_scratch;

// The arguments are grouped before the cosines are taken. Beyond small
// arguments the library's cosine reduces its argument by quarter turns and
// branches on the quarter and on the size of the remainder; in file order
// those alternate at random and nearly every call mispredicts, while grouped
// by the sixteenth of a turn they fall in they run in long runs, about twice
// as fast. Each cosine is the same call on the same argument, and the terms
// are still added in file order: the sums are bit for bit those of a plain
// loop. The grouping only speeds the calls up, so it is cheap rather than
// exact (arguments either side of 0 share a group).
constexpr int32_t kBins = 16;
constexpr double kBinsPerRadian = kBins / (2.0 * std::numbers::pi);
// Arguments are spread over four lanes so that consecutive terms do not wait
// for each other's counter.
constexpr int32_t kLanes = 4;

uint8_t BinOf(double x)
{
    const double scaled = x * kBinsPerRadian;
    if (!(std::fabs(scaled) < 1.0e15))   // huge, or not a number
        return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & (kBins - 1));
}

// Fills s.cosine[0..n) with cos(B + C t) of the n terms from first.
void TermCosines(const Vsop87Term* first, int32_t n, double t, SumScratch& s)
{
    if (const auto size = static_cast<size_t>(n); s.argument.size() < size) {
        s.argument.resize(size);
        s.bin.resize(size);
        s.cosine.resize(size);
        s.grouped.resize(size);
        s.groupedTerm.resize(size);
    }
    // Plain pointers: the byte stores of the bins would otherwise make the
    // compiler reload every vector's data on each term.
    double* argument = s.argument.data();
    uint8_t* bin = s.bin.data();
    double* cosine = s.cosine.data();
    double* grouped = s.grouped.data();
    int32_t* groupedTerm = s.groupedTerm.data();
    // next[bin][lane]: where the next argument of that bin and lane goes.
    int32_t next[kBins][kLanes] = {};
    for (int32_t i = 0; i < n; ++i) {
        const double x = first[i].b + first[i].c * t;
        argument[i] = x;
        bin[i] = BinOf(x);
        ++next[bin[i]][i % kLanes];
    }
    int32_t at = 0;
    for (auto& lanes : next) {
        for (int32_t& slot : lanes) {
            const int32_t count = slot;
            slot = at;
            at += count;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = next[bin[i]][i % kLanes]++;
        grouped[j] = argument[i];
        groupedTerm[j] = i;
    }
    for (int32_t j = 0; j < n; ++j)
        cosine[groupedTerm[j]] = std::cos(grouped[j]);
}

// The series of one record at t Julian millennia.
void SumRecord(int32_t record, double t, Vsop87Position* out)
{
    const PlanetSeriesTable& table = g_planetSeries;
    const Vsop87Term* term = table.terms.data() + table.first[record];
    int32_t total = 0;
    for (int32_t k = 0; k < kPlanetSeriesPerRecord; ++k)
        total += table.counts[record][k];
    SumScratch& scratch = t_scratch;
    TermCosines(term, total, t, scratch);
    const double* cosine = scratch.cosine.data();
    double coords[3] = {0.0, 0.0, 0.0};
    for (int coord = 0; coord < 3; ++coord) {
        double sum = 0.0;
        double power = 1.0;
        for (int k = 0; k < 6; ++k) {
            double s = 0.0;
            for (int32_t n = table.counts[record][coord * 6 + k]; n > 0; --n, ++term, ++cosine)
                s += term->a * *cosine;
            sum += s * power;
            power *= t;
        }
        coords[coord] = sum;
    }
    out->L = coords[0] - std::floor(coords[0] / kTwoPi) * kTwoPi;
    out->B = coords[1];
    out->R = coords[2];
}

// SumRecord, refusing a sum that is not finite. Every term read is finite,
// but terms from a shifted or overwritten file can sum to infinities whose
// difference is not a number: the body is not available, and the file is
// named.
bool SumRecordChecked(int32_t record, double t, Vsop87Position* out)
{
    Vsop87Position sum;
    SumRecord(record, t, &sum);
    if (!std::isfinite(sum.L) || !std::isfinite(sum.B) || !std::isfinite(sum.R)) {
        NoteDamagedPlanetSeries();
        return false;
    }
    *out = sum;
    return true;
}

struct EarthMemoState {
    int32_t scopes = 0;
    bool valid = false;
    double T = 0.0;
    Vsop87Position earth;
};
EarthMemoState g_earthMemo;

}  // namespace

EarthSeriesMemo::EarthSeriesMemo()
{
    if (g_earthMemo.scopes++ == 0)
        g_earthMemo.valid = false;
}

EarthSeriesMemo::~EarthSeriesMemo()
{
    if (--g_earthMemo.scopes == 0)
        g_earthMemo.valid = false;
}

void NoteDamagedPlanetSeries()
{
    NoteSolarMessage((std::string("Error reading file ") + kPlanetTermFileName).c_str());
}

int EvaluateVsop87Body(int32_t record, double T, Vsop87Position* out)
{
    if (record < 0 || record >= kPlanetSeriesRecords || LoadPlanetSeries() != kPlanetSeriesOk)
        return 0;
    const bool memo = record == kSeriesEarth && g_earthMemo.scopes > 0;
    if (memo && g_earthMemo.valid && g_earthMemo.T == T) {
        *out = g_earthMemo.earth;
        return 1;
    }
    if (!SumRecordChecked(record, T / 10.0, out))
        return 0;
    if (memo) {
        g_earthMemo.valid = true;
        g_earthMemo.T = T;
        g_earthMemo.earth = *out;
    }
    return 1;
}

int ComputeSunVectorJ2000(double jd, double* X, double* Y, double* Z)
{
    if (LoadPlanetSeries() != kPlanetSeriesOk)
        return 0;
    Vsop87Position earth;
    if (!SumRecordChecked(kSeriesEarthJ2000, (jd - kJ2000) / kDaysPerMillennium, &earth))
        return 0;
    double lambda = earth.L + std::numbers::pi;
    lambda -= std::floor(lambda / kTwoPi) * kTwoPi;
    const double beta = -earth.B;
    const double x = earth.R * std::cos(beta) * std::cos(lambda);
    const double y = earth.R * std::cos(beta) * std::sin(lambda);
    const double z = earth.R * std::sin(beta);
    *X = x + 0.00000044036 * y - 0.000000190919 * z;
    *Y = -0.000000479966 * x + 0.917482137087 * y - 0.397776982902 * z;
    *Z = 0.397776982902 * y + 0.917482137087 * z;
    return 1;
}
