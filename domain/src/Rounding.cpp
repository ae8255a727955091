#include "wycenix/domain/Rounding.h"

#include <cmath>
#include <iterator>

namespace wycenix {
namespace {

// Nearest whole number, halves towards +∞. floor(x + 0.5) would round 0.49999999999999994 up, because
// the sum itself rounds to 1; the fraction x - floor(x) is exact.
double roundHalfUp(double x)
{
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

// A finite value too large to scale has no fractional digits left to round.
double roundScaled(double value, double scale)
{
    const double scaled = value * scale;
    return std::isfinite(scaled) ? roundHalfUp(scaled) / scale : value;
}

// 10^decimals; the usual few from a table (every figure of every offer is rounded on load), each
// exactly the double std::pow gives, as powers of ten up to 10^22 are exact.
double powerOfTen(int decimals)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (decimals >= 0 && decimals < static_cast<int>(std::size(kPowers)))
        return kPowers[decimals];
    return std::pow(10.0, decimals);
}

} // namespace

double roundTo(double value, int decimals)
{
    return std::isfinite(value) ? roundScaled(value, powerOfTen(decimals)) : 0;
}

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

double round3(double value)
{
    return std::isfinite(value) ? roundScaled(value, 1000) : value;
}

} // namespace wycenix
