#pragma once

namespace tessivo {

// Two decimals, as money is shown: the exact binary value rounded to the
// nearest cent, ties to even, and a minus sign whenever the sign bit is set
// (negative zero included). Returns the end of the text, at most 22
// characters, and may write up to 8 bytes past it: `out` needs room for 32.
// Returns nullptr and writes nothing when the value is not finite or the
// value times 100 does not fit 64 bits; those take the general path.
char* write_cents_small(char* out, double value);

// trim_f's text: five decimals of the exact binary value (ties to even) with
// trailing zeros and the point removed, and "0" for every value that rounds
// to zero. The trimming is counted, not searched for, since its length varies
// from value to value. Room, and nullptr when the value is not finite or the
// value times 10^5 does not fit 64 bits, as above.
char* write_trimmed_small(char* out, double value);

}  // namespace tessivo
