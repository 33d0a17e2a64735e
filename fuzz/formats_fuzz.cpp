// The result formats on arbitrary doubles against glibc's printf, which
// rounds the exact binary value: the first eight bytes are the double's bits,
// so the fuzzer reaches every exponent, the ties and the digit-count edges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/formats.hpp"
#include "printf_reference.hpp"

namespace {

[[noreturn]] void fail(const char* format, double value, const std::string& ours, const std::string& reference) {
    std::fprintf(stderr, "%s of %a: \"%s\", printf \"%s\"\n", format, value, ours.c_str(), reference.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < 8 ? size : 8);
    double value;
    std::memcpy(&value, &bits, 8);
    const std::string trimmed = tessivo::reference::trim_f(value);
    if (const std::string ours = tessivo::trim_f(value); ours != trimmed) fail("trim_f", value, ours, trimmed);
    if (const std::string ours = tessivo::fmt_num(value); ours != trimmed) fail("fmt_num", value, ours, trimmed);
    if (const std::string ours = tessivo::fmt_pct(value); ours != trimmed + " %") fail("fmt_pct", value, ours, trimmed);
    if (const std::string ours = tessivo::fmt_eng(value, tessivo::kKwh); ours != trimmed + " kWh") {
        fail("fmt_eng", value, ours, trimmed);
    }
    const std::string money = tessivo::reference::fmt_money(value);
    if (const std::string ours = tessivo::fmt_money(value); ours != money) fail("fmt_money", value, ours, money);
    return 0;
}
