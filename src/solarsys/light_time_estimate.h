// Pieces of the cheap estimates that decide the light time of planets and
// asteroids (internal header): a sine and cosine without library calls or
// branches, for the routines that run them over many arguments at once, and
// the float an estimate with a bound decides.
#pragma once

#include <cmath>
#include <numbers>

namespace solarsys_detail {

// x less the nearest quarter turn q pi/2 (pi/2 in three parts, the first two
// exact when multiplied by q), then the Taylor series of the sine and cosine
// of the remainder (|r| <= pi/4, the first terms left out below 5e-17),
// arranged by the quarter. Within 1e-14 for |x| up to 1e6 (its tests hold it
// well below that); each caller keeps its own limit and takes another path
// beyond it, and for values that are not numbers.
constexpr double kTwoOverPi = 2.0 / std::numbers::pi;
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;    // pi/2 to 33 bits
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;   // the next 33 bits
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;   // the rest, rounded
constexpr double kRoundingShift = 0x1.8p52;          // adding it rounds to an integer

// Inlined, so that loops over many arguments can run it two or four at a
// time; a caller that takes only one of the two loses the other's work.
[[gnu::always_inline]] inline void CheapSinCos(double x, double* sinX, double* cosX)
{
    const double q = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
    // The quarter q mod 4 (0-3), from an exact floor of q / 4.
    const double turns = ((q * 0.25 - 0.375) + kRoundingShift) - kRoundingShift;
    const double quarter = q - 4.0 * turns;
    const double r = ((x - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3;
    // The polynomials in r^2 by Estrin's scheme: shorter chains of
    // dependent operations than Horner's, for the same terms.
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double cosTail = ((-1.0 / 2 + z * (1.0 / 24)) + z2 * (-1.0 / 720 + z * (1.0 / 40320))) +
                           z4 * ((-1.0 / 3628800 + z * (1.0 / 479001600)) +
                                 z2 * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0)));
    const double sinTail = ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880))) +
                           z4 * ((-1.0 / 39916800 + z * (1.0 / 6227020800.0)) +
                                 z2 * (-1.0 / 1307674368000.0));
    const double c = 1.0 + z * cosTail;
    const double sn = r + r * (z * sinTail);
    // Quarter 0: (sin r, cos r); 1: (cos r, -sin r); 2: (-sin r, -cos r);
    // 3: (-cos r, sin r). The weights are 1, 0 or -1, so the products and
    // the sums are exact.
    const double w1 = std::fabs(quarter - 2.0) - 1.0;
    const double w2 = std::fabs(quarter - 1.0) - 1.0;
    *sinX = sn * w1 - c * w2;
    *cosX = c * w1 + sn * w2;
}

// The light-time step takes a body's distance only rounded to a float: when
// every value within bound of the estimate rounds to one float, that float
// is the one the exact computation gives. False when the bound straddles two
// floats, or the estimate or its bound is not finite.
[[nodiscard]] inline bool DecidedFloat(double estimate, double bound, float* value)
{
    const float low = static_cast<float>(estimate - bound);
    const float high = static_cast<float>(estimate + bound);
    if (low != high || !std::isfinite(low))
        return false;
    *value = low;
    return true;
}

}  // namespace solarsys_detail
