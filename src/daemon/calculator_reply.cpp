#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "daemon/calculator_inputs.hpp"
#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"
#include "json/writer.hpp"

namespace tessivo::daemon {

namespace {

using tessivo::Format;

// Calculator C's success reply after its opening brace, as the text it
// always holds with holes for its results: the bytes between two results
// (the closing quote, the unit, the comma, the next keys with the tool's
// name, the next quote) are one constant piece, copied at once.
template <std::size_t C>
struct ReplyPieces {
    static constexpr std::size_t kHoles = calculator<C>.results.size();
    // Room for the pieces of each calculator; one that outgrows it stops the build in put.
    static constexpr std::size_t kMaxText = 512;
    std::array<char, kMaxText> text{};
    std::size_t size = 0;
    // Piece h is text[start[h], start[h + 1]); result[h] fills the hole after it.
    std::array<std::size_t, kHoles + 2> start{};
    std::array<std::size_t, kHoles> result{};
    // The most a run from piece h writes, h 0 or just after a Text hole: its
    // pieces and formatted results up to the next Text hole, which writes itself.
    std::array<std::size_t, kHoles + 1> run_bound{};

    constexpr void put(std::string_view bytes) {
        for (char c : bytes) text[size++] = c;
    }
};

template <std::size_t C>
inline constexpr auto kPieces = [] {
    ReplyPieces<C> pieces;
    std::size_t hole = 0;
    for (std::size_t index : catalogue::kReplyOrder<C>) {
        pieces.put("\"");
        pieces.put(catalogue::reply_member_name<C>(index));
        pieces.put("\":\"");
        if (index == catalogue::kReplyToolMember) {
            pieces.put(calculator<C>.name);
            pieces.put("\",");
            continue;
        }
        const auto& result = calculator<C>.results[index];
        // Reply::text writes a text's quotes and comma.
        if (result.format == Format::Text) --pieces.size;
        pieces.result[hole] = index;
        pieces.start[++hole] = pieces.size;
        if (result.format == Format::Eng) {
            pieces.put(kUnitSeparator);
            pieces.put(result.unit);
        }
        if (result.format != Format::Text) pieces.put("\",");
    }
    pieces.start[hole + 1] = pieces.size;
    std::size_t run = 0;
    for (std::size_t h = 0; h <= ReplyPieces<C>::kHoles; ++h) {
        const bool text_before = h > 0 && calculator<C>.results[pieces.result[h - 1]].format == Format::Text;
        if (text_before) run = h;
        pieces.run_bound[run] += pieces.start[h + 1] - pieces.start[h];
        if (h < ReplyPieces<C>::kHoles && calculator<C>.results[pieces.result[h]].format != Format::Text) {
            pieces.run_bound[run] += kMaxFormatted;
        }
    }
    return pieces;
}();

// The same pieces as the content of a JSON text, each quote and backslash
// escaped, for the reply's text that tessivo-mcp sends beside the reply: made
// when the program is built, so the text costs copies, not an escape.
template <std::size_t C>
inline constexpr auto kTextPieces = [] {
    constexpr auto& raw = kPieces<C>;
    ReplyPieces<C> pieces;
    for (std::size_t h = 0; h <= ReplyPieces<C>::kHoles; ++h) {
        pieces.start[h] = pieces.size;
        for (std::size_t i = raw.start[h]; i < raw.start[h + 1]; ++i) {
            if (raw.text[i] == '"' || raw.text[i] == '\\') pieces.put("\\");
            pieces.text[pieces.size++] = raw.text[i];
        }
    }
    pieces.start[ReplyPieces<C>::kHoles + 1] = pieces.size;
    return pieces;
}();

// What a reply writes beside itself: nothing, for the daemon.
struct NoText {
    static constexpr bool kOn = false;
};

// The reply's JSON as the content of a JSON text, into `out`: the text
// pieces, the formatted results as they are (they hold nothing that JSON
// escapes), a text result escaped twice.
class ReplyText {
public:
    static constexpr bool kOn = true;
    explicit ReplyText(Output& out) : out_(out) {}

    template <std::size_t C, std::size_t H>
    void piece() {
        constexpr auto& pieces = kTextPieces<C>;
        out_.append({pieces.text.data() + pieces.start[H], pieces.start[H + 1] - pieces.start[H]});
    }
    void put(std::string_view bytes) { out_.append(bytes); }
    void result(const char* begin, const char* end) { out_.append({begin, static_cast<std::size_t>(end - begin)}); }
    // A text result, which the reply writes escaped with its quotes and comma.
    void text(std::string_view text, bool written_as_is) {
        put(R"(\")");
        if (written_as_is) {
            put(text);
        } else {
            std::string once;
            json::write_string_content(text, once);
            std::string twice;
            json::write_string_content(once, twice);
            put(twice);
        }
        put(R"(\",)");
    }
    // The last member's comma becomes the closing brace, as in the reply.
    void close() { *(out_.room(0) - 1) = '}'; }

private:
    Output& out_;
};

template <std::size_t C, std::size_t H>
char* write_piece(char* p) {
    constexpr auto& pieces = kPieces<C>;
    constexpr std::size_t size = pieces.start[H + 1] - pieces.start[H];
    std::memcpy(p, pieces.text.data() + pieces.start[H], size);
    return p + size;
}

// Whether the writer leaves every name of a choice's rows as it is. Out of
// line, so that no reply holds its strings.
[[gnu::noinline]] bool row_names_written_as_is(const ChoiceTable& table) {
    for (std::string_view name : table.names) {
        if (!written_as_is(name)) return false;
    }
    return true;
}

// The result of hole H; a text commits what is written and opens a new run
// after it. Beside the reply, `text` gets the result as the reply's text holds it.
template <std::size_t C, std::size_t H, class Text>
char* write_result(char* p, const auto& values, Reply& reply, Text& text) {
    constexpr const auto& result = calculator<C>.results[kPieces<C>.result[H]];
    if constexpr (result.format != Format::Text) {
        char* const start = p;
        if constexpr (result.format == Format::Num || result.format == Format::Eng) {
            p = fmt_num_to(p, values.*result.number);
        } else if constexpr (result.format == Format::Money) {
            p = fmt_money_to(p, values.*result.number);
        } else {
            p = fmt_pct_to(p, values.*result.number);
        }
        if constexpr (Text::kOn) text.result(start, p);
        return p;
    } else {
        reply.commit(p);
        if constexpr (result.row_name) {
            // Asked once: escaping the name was a fifth of a token_cost reply.
            static const bool as_is = row_names_written_as_is(*choice_table_of(calculator<C>));
            if (as_is) {
                reply.plain_text(values.*result.text);
            } else {
                reply.text(values.*result.text);
            }
            if constexpr (Text::kOn) text.text(values.*result.text, as_is);
        } else {
            reply.text(values.*result.text);
            if constexpr (Text::kOn) text.text(values.*result.text, false);
        }
        return reply.room(kPieces<C>.run_bound[H + 1]);
    }
}

template <std::size_t C, std::size_t H, class Text>
void text_piece(Text& text) {
    if constexpr (Text::kOn) text.template piece<C, H>();
}

// Whether calculator C's results for these inputs have a note, asked for
// every tool call of tessivo-mcp: each declared case and every number
// result, unrolled, so that the usual call costs a few instructions; add_notes
// then says which.
template <std::size_t C>
bool may_have_notes(const auto& inputs, const auto& values) {
    constexpr const auto& described = calculator<C>;
    const bool declared = [&]<std::size_t... N>(std::index_sequence<N...>) {
        return (described.notes[N].applies(inputs, values) || ...);
    }(std::make_index_sequence<described.notes.size()>{});
    // 0 times a number is NaN exactly when the number is not finite. The
    // inputs need no look: a request's numbers are within the range of a
    // double (tessivo-mcp refuses a literal beyond it).
    double zero = 0;
    [&]<std::size_t... R>(std::index_sequence<R...>) {
        ([&] {
            if constexpr (described.results[R].format != Format::Text) {
                zero += 0 * (values.*described.results[R].number);
            }
        }(), ...);
    }(std::make_index_sequence<described.results.size()>{});
    return declared || zero != 0;
}

// Each calculator's reply, one function per calculator made by the compiler
// from its description: names, members, units and formats are constants
// there, so a reply costs what one written by hand costs. Against a loop over
// the outputs with a switch on the format, an ohm request takes a tenth fewer
// instructions and no mispredicted jump. Flattened: the calculator and the
// formats are made part of it, which saves another 3% of an ohm request's
// instructions and 2% of a mixed one's (the out-of-line rare paths of the
// formats stay out).
template <std::size_t C, class Text>
[[gnu::flatten]] void answer(const Request& request, Reply& reply, Text& text, ReplyFacts* facts) {
    constexpr const auto& described = calculator<C>;
    const auto inputs = calculator_inputs<C>(request, facts != nullptr ? &facts->unmatched_choice : nullptr);
    // tessivo-mcp refuses the call instead: no reply to write.
    if (facts != nullptr && facts->unmatched_choice) [[unlikely]] return;
    if constexpr (!described.refusal.empty()) {
        if (!described.accepts(inputs)) {
            // Copied when the writer would leave it as it is, which is asked once: its escape cost more
            // than the rest of the refusal's reply.
            static const bool as_is = written_as_is(described.refusal);
            return as_is ? plain_error_reply(described.refusal, reply) : error_reply(described.refusal, reply);
        }
    }
    const auto values = described.compute(inputs);
    if (facts != nullptr && may_have_notes<C>(inputs, values)) [[unlikely]] {
        add_notes(described, inputs, values, facts->notes);
    }
    char* p = reply.room(kPieces<C>.run_bound[0]);
    if constexpr (Text::kOn) text.put("{");
    [&]<std::size_t... H>(std::index_sequence<H...>) {
        ((p = write_piece<C, H>(p), text_piece<C, H>(text), p = write_result<C, H>(p, values, reply, text)), ...);
    }(std::make_index_sequence<ReplyPieces<C>::kHoles>{});
    reply.commit(write_piece<C, ReplyPieces<C>::kHoles>(p));
    if constexpr (Text::kOn) {
        text.template piece<C, ReplyPieces<C>::kHoles>();
        text.close();
    }
}

template <std::size_t C>
void answer(const Request& request, Reply& reply) {
    NoText none;
    answer<C>(request, reply, none, nullptr);
}

template <std::size_t C>
void answer_with_text(const Request& request, Reply& reply, Output& text, ReplyFacts* facts) {
    ReplyText beside(text);
    answer<C>(request, reply, beside, facts);
}

using Answer = void (*)(const Request& request, Reply& reply);
constexpr auto kAnswers = []<std::size_t... C>(std::index_sequence<C...>) {
    return std::array<Answer, sizeof...(C)>{answer<C>...};
}(std::make_index_sequence<kCalculatorCount>{});

using AnswerWithText = void (*)(const Request& request, Reply& reply, Output& text, ReplyFacts* facts);
constexpr auto kAnswersWithText = []<std::size_t... C>(std::index_sequence<C...>) {
    return std::array<AnswerWithText, sizeof...(C)>{answer_with_text<C>...};
}(std::make_index_sequence<kCalculatorCount>{});

}  // namespace

void calculator_reply(std::size_t tool_index, const Request& request, Reply& reply) {
    kAnswers[tool_index](request, reply);
}

void calculator_reply_and_text(std::size_t tool_index, const Request& request, Reply& reply, Output& text,
                               ReplyFacts* facts) {
    kAnswersWithText[tool_index](request, reply, text, facts);
}

}  // namespace tessivo::daemon
