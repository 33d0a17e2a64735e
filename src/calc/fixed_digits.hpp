#pragma once

namespace tessivo {

// Two decimals, as money is shown: the exact binary value rounded to the
// nearest cent, ties to even, and a minus sign whenever the sign bit is set
// (negative zero included). Writes at most 22 characters at `out` and returns
// their end, or returns nullptr and writes nothing when the value is not
// finite or the value times 100 does not fit 64 bits; those take the general
// path.
char* write_cents_small(char* out, double value);

// trim_f's text: five decimals of the exact binary value (ties to even) with
// trailing zeros and the point removed, and "0" for every value that rounds
// to zero. The trimming is counted, not searched for, since its length varies
// from value to value. Returns nullptr and writes nothing, as above, when the
// value is not finite or the value times 10^5 does not fit 64 bits.
char* write_trimmed_small(char* out, double value);

}  // namespace tessivo
