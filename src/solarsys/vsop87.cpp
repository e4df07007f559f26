// VSOP87 series evaluation and the Sun's J2000 vector.
#include "solarsys/vsop87.h"

#include <cmath>
#include <numbers>
#include <string>

#include "solarsys/planet_series_file.h"
#include "solarsys/solar_messages.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerMillennium = 365250.0;

// The series of one record at t Julian millennia.
void SumRecord(int32_t record, double t, Vsop87Position* out)
{
    const PlanetSeriesTable& table = g_planetSeries;
    const Vsop87Term* term = table.terms.data() + table.first[record];
    double coords[3] = {0.0, 0.0, 0.0};
    for (int coord = 0; coord < 3; ++coord) {
        double sum = 0.0;
        double power = 1.0;
        for (int k = 0; k < 6; ++k) {
            double s = 0.0;
            for (int32_t n = table.counts[record][coord * 6 + k]; n > 0; --n, ++term)
                s += term->a * std::cos(term->b + term->c * t);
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

}  // namespace

void NoteDamagedPlanetSeries()
{
    NoteSolarMessage((std::string("Error reading file ") + kPlanetTermFileName).c_str());
}

int EvaluateVsop87Body(int32_t record, double T, Vsop87Position* out)
{
    if (record < 0 || record >= kPlanetSeriesRecords || LoadPlanetSeries() != kPlanetSeriesOk)
        return 0;
    return SumRecordChecked(record, T / 10.0, out) ? 1 : 0;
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
