// The formats build their text on the stack and allocate at most the returned
// string itself (nothing at all when it fits the short-string buffer).
#include "calc/formats.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tessivo {
namespace {

// Allocations made by `format`, and the text it gave.
long allocations_of(const std::function<std::string()>& format, std::string& text) {
    const long before = g_allocations.load();
    text = format();
    return g_allocations.load() - before;
}

TEST(FormatAllocations, OnlyTheReturnedText) {
    struct Case {
        const char* name;
        std::function<std::string()> format;
    };
    const std::string long_unit(150, 'u');
    const Case cases[] = {
        {"trim_f small", [] { return trim_f(2.0 / 3); }},
        {"trim_f huge", [] { return trim_f(-1e300); }},
        {"fmt_num whole", [] { return fmt_num(-999999999999.0); }},
        {"fmt_num huge", [] { return fmt_num(1.7e308); }},
        {"fmt_eng small", [] { return fmt_eng(16, kWatts); }},
        {"fmt_eng long", [] { return fmt_eng(0.43478, kOhms); }},
        {"fmt_eng huge", [] { return fmt_eng(1e300, kVolts); }},
        {"fmt_eng huge, long unit", [&long_unit] { return fmt_eng(-1.7e308, long_unit); }},
        {"fmt_money small", [] { return fmt_money(2.675); }},
        {"fmt_money huge", [] { return fmt_money(-1e300); }},
        {"fmt_money nan", [] { return fmt_money(std::numeric_limits<double>::quiet_NaN()); }},
        {"fmt_pct small", [] { return fmt_pct(100.0 / 3); }},
        {"fmt_pct huge", [] { return fmt_pct(1e300); }},
    };
    for (const auto& c : cases) {
        std::string text;
        text.reserve(400);  // assigning the result must not allocate either
        const long count = allocations_of(c.format, text);
        const long heap_texts = text.size() > std::string().capacity() ? 1 : 0;
        EXPECT_EQ(heap_texts, count) << c.name << ": " << text.size() << " bytes";
    }
}

}  // namespace
}  // namespace tessivo
