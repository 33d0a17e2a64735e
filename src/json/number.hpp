#pragma once
#include <cstdint>

#include "json/parse_error.hpp"

namespace tessivo::json {

// A number literal with the kind the reader keeps: u64 for a non-negative
// integer that fits, i64 for a negative one, double for everything else.
struct Number {
    enum class Kind : std::uint8_t { Unsigned, Signed, Double };
    Kind kind = Kind::Unsigned;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
    double double_value = 0;

    // The nearest double, as a tool reads it.
    double as_double() const {
        switch (kind) {
            case Kind::Unsigned: return static_cast<double>(unsigned_value);
            case Kind::Signed: return static_cast<double>(signed_value);
            case Kind::Double: break;
        }
        return double_value;
    }
};

// Reads the literal that starts at `p`, a minus sign or a digit, and returns
// the position after it; returns null and fills `error` when it is malformed.
// A literal beyond the range of a double reads as an infinite double: the
// caller decides whether that is an error.
const char* read_number(const char* p, const char* end, Number& out, ErrorAt& error);

}  // namespace tessivo::json
