#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tessivo::reliability {

// What the daemon must answer to a generated line, independent of its code.
enum class Expect {
    NoReply,      // blank
    ToolReply,    // a success reply of `tool` (for ohm also its sign error)
    MissingTool,  // "missing \"tool\" field"
    UnknownTool,  // the unknown-tool message
    InvalidJson,  // "invalid JSON: " + `reader_message` + " at line 1 column N"
};

struct MixedLine {
    std::string text;  // without the line end
    bool crlf = false;
    Expect expect = Expect::NoReply;
    std::string tool;                 // for ToolReply
    std::string_view reader_message;  // for InvalidJson
};

// A seeded, endless mix of request lines: calls of every tool with numbers of
// every kind and stray members, envelope errors, malformed JSON for every
// reader message, deep nesting, blank lines and CRLF endings, and now and then
// a long line (hundreds of kilobytes). Each kind of long line comes twice within
// the first thousand lines, so the daemon's memory reaches its high-water mark
// there.
class RequestMix {
public:
    explicit RequestMix(std::uint64_t seed) : random_(seed) {}
    MixedLine next();

private:
    std::mt19937_64 random_;
    std::size_t index_ = 0;
    std::size_t long_lines_ = 0;

    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    std::string pick_space();
    std::string number_literal();
    std::string member_value();
    MixedLine tool_call();
    MixedLine envelope_error();
    MixedLine malformed();
    MixedLine deep_nesting();
    MixedLine blank();
    MixedLine long_line();
};

// The reply line (without its line feed) checked against the line's expectation;
// empty when it fits, else what is wrong.
std::string check_reply(const MixedLine& line, std::string_view reply);

}  // namespace tessivo::reliability
