// The daemon's work on a request stream, stage by stage, for instruction
// counts under callgrind (bench/daemon_stages.sh):
//   stage_cost STAGE KIND [--count N]
// makes the N request lines of KIND (as daemon_bench does) and takes each
// through the stages up to STAGE, in process, without pipes:
//   lines    split the text into lines, nothing more;
//   utf8     and check each line's encoding and trim its space;
//   grammar  and read each with the JSON reader, every event ignored but
//            the numbers' values, which a reader that is inlined would
//            otherwise not convert at all;
//   request  and read each into a Request instead, as the daemon does;
//   answer   or else check its encoding and answer it as the daemon does.
// Each stage costs what the one before it costs and its own work, so the
// difference of two counts is the cost of the later stage.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "calc/unicode_space.hpp"
#include "daemon/dispatch.hpp"
#include "daemon/request.hpp"
#include "daemon/request_sink.hpp"
#include "daemon/utf8.hpp"
#include "json/event_reader.hpp"
#include "request_mix.hpp"

namespace {

enum class Stage { Lines, Utf8, Grammar, Request, Answer };

// Keeps nothing but a sum of the numbers: what the grammar costs by itself.
struct IgnoredEvents {
    double sum = 0;
    void begin_object() {}
    void end_object() {}
    void begin_array() {}
    void end_array() {}
    void key(std::string_view) {}
    void string(std::string_view) {}
    void number(const tessivo::json::Number& number, std::string_view) { sum += number.as_double(); }
    void boolean(bool) {}
    void null() {}
};

bool parse_stage(std::string_view name, Stage& stage) {
    constexpr std::pair<std::string_view, Stage> kStages[] = {{"lines", Stage::Lines},     {"utf8", Stage::Utf8},
                                                              {"grammar", Stage::Grammar}, {"request", Stage::Request},
                                                              {"answer", Stage::Answer}};
    for (const auto& [stage_name, value] : kStages) {
        if (name == stage_name) {
            stage = value;
            return true;
        }
    }
    return false;
}

// What each stage leaves, so the compiler cannot drop the work.
struct Tally {
    std::size_t bytes = 0;
    std::size_t errors = 0;
    std::size_t given = 0;
    double sum = 0;
};

void take_line(Stage stage, std::span<char> line, tessivo::daemon::LineAnswerer& answerer,
               tessivo::daemon::Request& request, tessivo::daemon::Output& out, Tally& tally) {
    tally.bytes += line.size();
    if (stage == Stage::Lines) return;
    const std::string_view text(line.data(), line.size());
    if (!tessivo::daemon::is_valid_utf8(text)) ++tally.errors;
    if (stage == Stage::Answer) {
        answerer.answer_line(line, out);
        if (out.size() > (1 << 16)) {
            tally.bytes += out.size();
            out.clear();
        }
        return;
    }
    const std::string_view trimmed = tessivo::trim_unicode_space(text);
    if (stage == Stage::Utf8) {
        tally.bytes += trimmed.size();
        return;
    }
    const std::span<char> body = line.subspan(static_cast<std::size_t>(trimmed.data() - line.data()), trimmed.size());
    if (stage == Stage::Grammar) {
        IgnoredEvents events;
        if (tessivo::json::read(body, events)) ++tally.errors;
        tally.sum += events.sum;
        return;
    }
    tessivo::daemon::RequestSink sink(request, body.data() + body.size());
    if (tessivo::json::read(body, sink)) ++tally.errors;
    tally.given += request.member_at(tessivo::daemon::kRequestToolMember).text.size();
}

}  // namespace

int main(int argc, char** argv) {
    Stage stage;
    std::size_t count = 100'000;
    if (argc == 5 && std::string_view(argv[3]) == "--count") count = std::strtoull(argv[4], nullptr, 10);
    if ((argc != 3 && argc != 5) || !parse_stage(argv[1], stage) || count == 0) {
        std::fputs("usage: stage_cost lines|utf8|grammar|request|answer KIND [--count N]\n", stderr);
        return 2;
    }
    std::string text = tessivo::bench::make_requests(argv[2], count);
    tessivo::daemon::LineAnswerer answerer;
    tessivo::daemon::Request request;
    tessivo::daemon::Output out;
    out.reserve(1 << 17);
    Tally tally;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        take_line(stage, std::span<char>(text.data() + start, end - start), answerer, request, out, tally);
    }
    std::printf("%zu bytes, %zu errors, %zu, %g\n", tally.bytes + out.size(), tally.errors, tally.given, tally.sum);
    return 0;
}
