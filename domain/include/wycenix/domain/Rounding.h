#pragma once

namespace wycenix {

// Rounds to `decimals` places: the value times 10^decimals, to the nearest whole number with
// halves going up (towards +∞), divided again. The product is taken in plain double precision,
// so 1.005 gives 1. Non-finite values give 0.
double roundTo(double value, int decimals = 2);

// Rounds to three decimals like roundTo, but non-finite values pass through unchanged.
double round3(double value);

// Amounts and measures that are not finite numbers count as 0.
double finiteOrZero(double value);

} // namespace wycenix
