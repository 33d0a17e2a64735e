#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tessivo {

// Unit texts shared by the window and the daemon.
inline constexpr std::string_view kWatts = "Watts(W)";
inline constexpr std::string_view kAmps = "Amps(A)";
inline constexpr std::string_view kOhms = "Ohms(\u03A9)";
inline constexpr std::string_view kVolts = "Volts(V)";
inline constexpr std::string_view kKwh = "kWh";

// Five decimals of the exact binary value (ties to even), trailing zeros and
// point removed, "-0" shown as "0"; "NaN", "inf", "-inf" for non-finite values.
std::string trim_f(double value);
// Whole amounts below 1e12 as integers, everything else as trim_f.
std::string fmt_num(double value);
// fmt_num, kUnitSeparator, the unit unchanged.
inline constexpr std::string_view kUnitSeparator = " ";
std::string fmt_eng(double value, std::string_view unit);
// "$" and two decimals, not trimmed; the minus sign follows the dollar sign.
std::string fmt_money(double value);
// trim_f and " %".
std::string fmt_pct(double value);

// The same texts written at `first`, which has room for kMaxFormatted bytes
// (and for fmt_eng the unit's bytes besides); each returns the end of its text.
// For a reply built in one buffer.
inline constexpr std::size_t kMaxFormatted = 320;
char* fmt_num_to(char* first, double value);
// Inline, so that a constant unit is copied without a call.
inline char* fmt_eng_to(char* first, double value, std::string_view unit) {
    char* end = fmt_num_to(first, value);
    std::memcpy(end, kUnitSeparator.data(), kUnitSeparator.size());
    end += kUnitSeparator.size();
    std::memcpy(end, unit.data(), unit.size());
    return end + unit.size();
}
char* fmt_money_to(char* first, double value);
char* fmt_pct_to(char* first, double value);

}  // namespace tessivo
