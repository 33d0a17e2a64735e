// Speed of the number text, the formats and every recalculate; the counter
// "allocs" is heap allocations per call, counted by the replaced operator new
// of allocation_count.cpp.
#include <benchmark/benchmark.h>

#include <string>

#include "allocation_count.hpp"

#include "calc/break_even.hpp"
#include "calc/electricity.hpp"
#include "calc/formats.hpp"
#include "calc/margin.hpp"
#include "calc/number_text.hpp"
#include "calc/ohm.hpp"
#include "calc/roi.hpp"
#include "calc/token_cost.hpp"

namespace tessivo {
namespace {

// Runs `body` in the timing loop and reports its allocations per call.
template <typename Body>
void measure(benchmark::State& state, Body&& body) {
    const long before = allocation_count();
    for (auto _ : state) body();
    const long after = allocation_count();
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}

void BM_parse_num(benchmark::State& state, const char* text) {
    const std::string input = text;
    measure(state, [&] { benchmark::DoNotOptimize(parse_num(input, 0)); });
}
BENCHMARK_CAPTURE(BM_parse_num, short, "42");
BENCHMARK_CAPTURE(BM_parse_num, decimal, "  1234.5678\t");
BENCHMARK_CAPTURE(BM_parse_num, exponent, "-6.02214076e23");
BENCHMARK_CAPTURE(BM_parse_num, long_digits, "3.14159265358979323846264338327950288419716939937510");
BENCHMARK_CAPTURE(BM_parse_num, overflow, "1e400");
BENCHMARK_CAPTURE(BM_parse_num, unicode_spaces, "\u3000\u00A012.5\u2029");
BENCHMARK_CAPTURE(BM_parse_num, word, "-Infinity");
BENCHMARK_CAPTURE(BM_parse_num, invalid, "1,000");

void BM_trim_f(benchmark::State& state, double value) {
    measure(state, [&] { benchmark::DoNotOptimize(trim_f(value)); });
}
BENCHMARK_CAPTURE(BM_trim_f, whole, 100.0);
BENCHMARK_CAPTURE(BM_trim_f, fraction, 2.0 / 3);
BENCHMARK_CAPTURE(BM_trim_f, e23, 1e23);
BENCHMARK_CAPTURE(BM_trim_f, e300, 1e300);

void BM_fmt_money(benchmark::State& state, double value) {
    measure(state, [&] { benchmark::DoNotOptimize(fmt_money(value)); });
}
BENCHMARK_CAPTURE(BM_fmt_money, everyday, 2307.6923076923);
BENCHMARK_CAPTURE(BM_fmt_money, negative, -2.5);
BENCHMARK_CAPTURE(BM_fmt_money, e300, 1e300);

void BM_fmt_eng(benchmark::State& state) {
    measure(state, [&] { benchmark::DoNotOptimize(fmt_eng(0.43478260869565216, kAmps)); });
}
BENCHMARK(BM_fmt_eng);

// Each recalculate starts from a state that already holds results, as after
// the previous keystroke.
template <typename State>
void run_recalculate(benchmark::State& bench, State calculator) {
    calculator.recalculate();
    measure(bench, [&] {
        calculator.recalculate();
        benchmark::DoNotOptimize(calculator);
    });
}

void BM_ohm_recalculate(benchmark::State& state) {
    run_recalculate(state, OhmState{"100", "", "", "230"});
}
void BM_be_recalculate(benchmark::State& state) {
    run_recalculate(state, BeState{"5000", "49.99", "12.5"});
}
void BM_roi_recalculate(benchmark::State& state) {
    run_recalculate(state, RoiState{"3000", "1000"});
}
void BM_margin_recalculate(benchmark::State& state) {
    run_recalculate(state, MarginState{"19.99", "29.99"});
}
void BM_elec_recalculate(benchmark::State& state) {
    run_recalculate(state, ElecState{"1500", "8", "", "0.12"});
}
void BM_token_recalculate(benchmark::State& state) {
    TokenState token{"12345", "6789"};
    token.model = 3;
    run_recalculate(state, token);
}
BENCHMARK(BM_ohm_recalculate);
BENCHMARK(BM_be_recalculate);
BENCHMARK(BM_roi_recalculate);
BENCHMARK(BM_margin_recalculate);
BENCHMARK(BM_elec_recalculate);
BENCHMARK(BM_token_recalculate);

}  // namespace
}  // namespace tessivo
