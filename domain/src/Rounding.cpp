#include "wycenix/domain/Rounding.h"

#include <cmath>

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

} // namespace

double roundTo(double value, int decimals)
{
    return std::isfinite(value) ? roundScaled(value, std::pow(10.0, decimals)) : 0;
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
