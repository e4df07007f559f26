// VSOP87 series evaluation and the Sun's J2000 vector.
#include "solarsys/vsop87.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "solarsys/light_time_estimate.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/solar_messages.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerMillennium = 365250.0;

// The terms of one record, as the table's three arrays.
struct RecordTerms {
    const double* amplitude;
    const double* phase;
    const double* frequency;
    int32_t count;
};

RecordTerms TermsOf(int32_t record)
{
    const PlanetSeriesTable& table = g_planetSeries;
    const auto first = static_cast<size_t>(table.first[record]);
    int32_t count = 0;
    for (int32_t k = 0; k < kPlanetSeriesPerRecord; ++k)
        count += table.counts[record][k];
    return {table.amplitude.data() + first, table.phase.data() + first,
            table.frequency.data() + first, count};
}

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

// Fills s.cosine with cos(B + C t) of the record's terms, in file order.
void TermCosines(const RecordTerms& terms, double t, SumScratch& s)
{
    const double* phase = terms.phase;
    const double* frequency = terms.frequency;
    const int32_t n = terms.count;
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
        const double x = phase[i] + frequency[i] * t;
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
    const RecordTerms terms = TermsOf(record);
    SumScratch& scratch = t_scratch;
    TermCosines(terms, t, scratch);
    const double* amplitude = terms.amplitude;
    const double* cosine = scratch.cosine.data();
    double coords[3] = {0.0, 0.0, 0.0};
    for (int coord = 0; coord < 3; ++coord) {
        double sum = 0.0;
        double power = 1.0;
        for (int k = 0; k < 6; ++k) {
            double s = 0.0;
            for (int32_t n = table.counts[record][coord * 6 + k]; n > 0; --n, ++amplitude, ++cosine)
                s += *amplitude * *cosine;
            sum += s * power;
            power *= t;
        }
        coords[coord] = sum;
    }
    out->L = coords[0] - std::floor(coords[0] / kTwoPi) * kTwoPi;
    out->B = coords[1];
    out->R = coords[2];
}

// cos x by CheapSinCos for |x| below 1e6; larger arguments and values that
// are not numbers take the library's cosine. Inlined, so that the loop over
// a record's terms can run it two at a time (the unused sine is dropped).
[[gnu::always_inline]] inline double EstimateCosInRange(double x)
{
    double sinX, cosX;
    solarsys_detail::CheapSinCos(x, &sinX, &cosX);
    return cosX;
}

constexpr double kEstimateCosLimit = 1.0e6;

// cosine[i] = ApproximateCosine(B + C t) of the record's terms, in a loop
// without branches the compiler can run two or four terms at a time.
void EstimateCosines(const RecordTerms& terms, double t, double* cosine)
{
    const double* phase = terms.phase;
    const double* frequency = terms.frequency;
    const int32_t n = terms.count;
    double outside = 0.0;   // a count, kept in a double so the loop vectorises
    for (int32_t i = 0; i < n; ++i) {
        const double x = phase[i] + frequency[i] * t;
        cosine[i] = EstimateCosInRange(x);
        outside += std::fabs(x) < kEstimateCosLimit ? 0.0 : 1.0;
    }
    if (outside == 0.0)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const double x = phase[i] + frequency[i] * t;
        if (!(std::fabs(x) < kEstimateCosLimit))
            cosine[i] = std::cos(x);
    }
}

// The largest error ApproximateCosine is allowed (its test holds it to this).
constexpr double kEstimateCosError = 1.0e-14;
constexpr double kUnitRoundoff = 0x1p-53;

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

double ApproximateCosine(double x)
{
    return std::fabs(x) < kEstimateCosLimit ? EstimateCosInRange(x) : std::cos(x);
}

int EstimateVsop87Body(int32_t record, double T, Vsop87Estimate* out)
{
    if (record < 0 || record >= kPlanetSeriesRecords || !g_planetSeriesLoaded || !std::isfinite(T))
        return 0;
    const PlanetSeriesTable& table = g_planetSeries;
    const RecordTerms terms = TermsOf(record);
    const double* amplitude = terms.amplitude;
    const double t = T / 10.0;
    const double at = std::fabs(t);
    SumScratch& scratch = t_scratch;
    if (scratch.cosine.size() < static_cast<size_t>(terms.count))
        scratch.cosine.resize(static_cast<size_t>(terms.count));
    EstimateCosines(terms, t, scratch.cosine.data());
    const double* cosine = scratch.cosine.data();
    double coords[3] = {0.0, 0.0, 0.0};
    double bounds[3] = {0.0, 0.0, 0.0};
    for (int coord = 0; coord < 3; ++coord) {
        double sum = 0.0;
        double power = 1.0;
        double magnitude = 0.0;      // sum over k of |t|^k times the sum of |A|
        double absPower = 1.0;
        int32_t longest = 0;
        for (int k = 0; k < 6; ++k) {
            const int32_t count = table.counts[record][coord * 6 + k];
            longest = count > longest ? count : longest;
            // Four partial sums, so that the additions need not wait for
            // each other (the bound below holds for any order).
            double s[4] = {0.0, 0.0, 0.0, 0.0};
            double amplitudes[4] = {0.0, 0.0, 0.0, 0.0};
            int32_t n = 0;
            for (; n + 4 <= count; n += 4) {
                for (int lane = 0; lane < 4; ++lane) {
                    s[lane] += amplitude[n + lane] * cosine[n + lane];
                    amplitudes[lane] += std::fabs(amplitude[n + lane]);
                }
            }
            for (; n < count; ++n) {
                s[0] += amplitude[n] * cosine[n];
                amplitudes[0] += std::fabs(amplitude[n]);
            }
            amplitude += count;
            cosine += count;
            sum += ((s[0] + s[1]) + (s[2] + s[3])) * power;
            const double amplitude = (amplitudes[0] + amplitudes[1]) + (amplitudes[2] + amplitudes[3]);
            magnitude += amplitude * absPower;
            power *= t;
            absPower *= at;
        }
        // Below 1e300 the evaluated sums cannot overflow either: both
        // computations then fail or succeed together.
        if (!(magnitude < 1.0e300))
            return 0;
        coords[coord] = sum;
        // Every term is at most |A| t^k, so either sum, with the library's
        // cosine (within a unit of the last place) or with ApproximateCosine, lies
        // within (n + 16) units of roundoff of magnitude from the true sum
        // of its own cosines (n terms, the products, the powers of t and the
        // six partial sums); the two sets of cosines differ by at most
        // kEstimateCosError each. Doubled, for the reasoning's sake.
        bounds[coord] = 2.0 * (2.0 * (longest + 16) * kUnitRoundoff + kEstimateCosError) * magnitude;
    }
    for (int coord = 0; coord < 3; ++coord) {
        if (!std::isfinite(coords[coord]) || !std::isfinite(bounds[coord]))
            return 0;
    }
    out->position.L = coords[0] - std::floor(coords[0] / kTwoPi) * kTwoPi;
    out->position.B = coords[1];
    out->position.R = coords[2];
    // The turn taken off L may differ by one between the two sums, and each
    // reduction rounds by a few units of the sum's size.
    out->errorL = bounds[0] + 8.0 * kUnitRoundoff * (std::fabs(coords[0]) + bounds[0] + kTwoPi);
    out->errorB = bounds[1];
    out->errorR = bounds[2];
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
