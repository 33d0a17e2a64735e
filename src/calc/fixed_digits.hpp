#pragma once

namespace tessivo {

// Fixed notation with `Decimals` (2 or 5) digits after the point: the exact
// binary value rounded to the nearest multiple of 10^-Decimals, ties to even,
// and a minus sign whenever the sign bit is set (negative zero included).
// Writes at most 22 characters at `out` and returns their end, or returns
// nullptr and writes nothing when the value is not finite or the value times
// 10^Decimals does not fit 64 bits; those take the general path.
template <int Decimals>
char* write_fixed_small(char* out, double value);

// trim_f's text for the same values: five decimals with trailing zeros and
// the point removed, and "0" for every value that rounds to zero. The trimming
// is counted, not searched for, since its length varies from value to value.
char* write_trimmed_small(char* out, double value);

}  // namespace tessivo
