// The daemon's work per request without the pipes: the same varied request
// stream as the stream benchmark, answered in process, and the result formats
// over varied values, so that mispredicted branches show as they do there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/formats.hpp"
#include "daemon/dispatch.hpp"
#include "request_mix.hpp"

namespace {

// The mixes hold no escapes, so reading a line in place leaves it as it was
// and every round reads the same text.
std::vector<std::span<char>> lines_of(std::string& text) {
    std::vector<std::span<char>> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.emplace_back(text.data() + start, end - start);
    }
    return lines;
}

void answer_all(benchmark::State& state, std::string_view kind) {
    std::string requests = tessivo::bench::make_requests(kind, 100'000);
    const std::vector<std::span<char>> lines = lines_of(requests);
    tessivo::daemon::LineAnswerer answerer;
    tessivo::daemon::Output out;
    out.reserve(1 << 20);
    for (auto _ : state) {
        for (std::span<char> line : lines) {
            answerer.answer_line(line, out);
            if (out.size() > (1 << 19)) out.clear();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

void BM_answer_ohm(benchmark::State& state) { answer_all(state, "ohm"); }
void BM_answer_list(benchmark::State& state) { answer_all(state, "list"); }
BENCHMARK(BM_answer_ohm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_answer_list)->Unit(benchmark::kMillisecond);

// Results of the kind a solver gives: whole, short and long fractions, small
// and large magnitudes.
std::vector<double> varied_values() {
    std::mt19937_64 rng(5);
    std::vector<double> values(4096);
    for (double& value : values) {
        switch (rng() % 4) {
            case 0: value = static_cast<double>(rng() % 1000); break;
            case 1: value = static_cast<double>(rng() % 100000) / 100; break;
            case 2: value = std::sqrt(static_cast<double>(1 + rng() % 100000)); break;
            default: value = std::ldexp(static_cast<double>(rng() % 1000000), -static_cast<int>(rng() % 30)); break;
        }
    }
    return values;
}

template <typename Format>
void format_all(benchmark::State& state, Format format) {
    const std::vector<double> values = varied_values();
    char text[tessivo::kMaxFormatted + 16];
    for (auto _ : state) {
        for (double value : values) benchmark::DoNotOptimize(format(text, value));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void BM_fmt_eng_varied(benchmark::State& state) {
    format_all(state, [](char* text, double value) { return tessivo::fmt_eng_to(text, value, tessivo::kVolts); });
}
void BM_fmt_money_varied(benchmark::State& state) {
    format_all(state, [](char* text, double value) { return tessivo::fmt_money_to(text, value); });
}
BENCHMARK(BM_fmt_eng_varied);
BENCHMARK(BM_fmt_money_varied);

}  // namespace

BENCHMARK_MAIN();
