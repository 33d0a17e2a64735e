// tessivo-mcp's work per message without the pipes, on one core: the streams
// of bench/mcp_instructions.sh answered in process by one Session, for the
// calls a second that a core gives when nothing else limits it.
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mcp/session.hpp"
#include "request_mix.hpp"

namespace {

// The streams hold no escapes, so reading a message in place leaves it as
// it was and every round reads the same text.
std::vector<std::span<char>> lines_of(std::string& text) {
    std::vector<std::span<char>> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.emplace_back(text.data() + start, end - start);
    }
    return lines;
}

void answer_all(benchmark::State& state, std::string_view kind) {
    std::string opening = tessivo::bench::session_opening(kind);
    std::string requests = tessivo::bench::make_requests(kind, 100'000);
    tessivo::mcp::Session session;
    std::string out;
    out.reserve(1 << 20);
    for (std::span<char> line : lines_of(opening)) session.answer(line, out);
    const std::vector<std::span<char>> lines = lines_of(requests);
    for (auto _ : state) {
        for (std::span<char> line : lines) {
            session.answer(line, out);
            if (out.size() > (1 << 19)) out.clear();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

void BM_tools_call_session(benchmark::State& state) { answer_all(state, "mcp-mix"); }
void BM_tools_call_stateless(benchmark::State& state) { answer_all(state, "mcp-mix-stateless"); }
void BM_tools_list_session(benchmark::State& state) { answer_all(state, "mcp-list"); }
void BM_server_discover(benchmark::State& state) { answer_all(state, "mcp-discover"); }
void BM_resources_read_session(benchmark::State& state) { answer_all(state, "mcp-card"); }
BENCHMARK(BM_tools_call_session)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tools_call_stateless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tools_list_session)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_server_discover)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resources_read_session)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
