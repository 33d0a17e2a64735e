/*
 * Builds request lines at random, each paired with the answer it must get, and judges replies
 * against those expectations. `next` picks long lines by position and other lines by a weighted
 * roll; the generator it calls fills in the text together with the expected outcome, so nothing
 * has to be worked out from the text later. `check_reply` takes such a pair and tests the reply's
 * shape first, then the expected outcome, then the member names. The tools, parameters and reply
 * members come from the golden list, and the daemon's tool table decides which parameters are
 * choices. All randomness comes from the one seeded engine, so adding or removing a draw changes
 * every line after it.
 */
#include "request_mix.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "calculator_goldens.hpp"
#include "daemon/catalogue.hpp"
#include "json/reader.hpp"

namespace tessivo::reliability {

namespace {

// An input naming a row of a choice, and the member values the mix gives it.
struct ChoiceMember {
    std::string_view name;
    // Finished JSON values, quotes included, because `tool_call` pastes them in unchanged.
    std::vector<std::string> values;
};

// The values of a choice member: each row's name as the table spells it, in
// lower and in upper case, and ones that name no row or are no text.
std::vector<std::string> values_naming_rows(const ChoiceTable& choice) {
    const auto cased = [](std::string_view name, bool upper) {
        std::string text(name);
        for (char& c : text) c = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
        return text;
    };
    std::vector<std::string> values;
    for (std::string_view name : choice.names) {
        for (const std::string& text : {std::string(name), cased(name, false), cased(name, true)}) {
            values.push_back("\"" + text + "\"");
        }
    }
    // Needs a table with at least one name, and that name must not be empty, since its first
    // character is used below.
    const std::string first(choice.names.front());
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(first[0])));
    // A leading blank, a trailing x, an empty text, a number and a null, then the first name with
    // its first letter written as an escape. The last decodes to exactly the table's spelling.
    values.insert(values.end(), {"\" " + first + "\"", "\"" + first + "x\"", "\"\"", "5", "null",
                                 "\"" + std::string(escaped) + first.substr(1) + "\""});
    return values;
}

// A tool the mix calls, with its numeric inputs and its choices.
struct Tool {
    std::string_view name;
    // Receive values from `member_value`, so they are not always sent a number.
    std::vector<std::string_view> inputs;
    std::vector<ChoiceMember> choices;
};

// list, help and every calculator of the golden list, its inputs as the tool table types them.
const std::vector<Tool> kTools = [] {
    // These two have no golden entry, so they are added by hand; `check_reply` likewise handles
    // them apart from the calculators.
    std::vector<Tool> tools{{"list", {}, {}}, {"help", {}, {}}};
    for (const golden::Calculator& calculator : golden::kCalculators) {
        Tool tool{calculator.tool, {}, {}};
        const daemon::Tool* described = daemon::find_tool(calculator.tool);
        for (std::string_view param : calculator.params) {
            const daemon::ToolInput* input = nullptr;
            // A tool missing from the daemon's table gives an empty span here, so all its
            // parameters fall through to the plain inputs.
            for (const daemon::ToolInput& each : described ? described->inputs : std::span<const daemon::ToolInput>()) {
                if (each.name == param) input = &each;
            }
            if (input && input->choice) {
                tool.choices.push_back({param, values_naming_rows(*input->choice)});
            } else {
                tool.inputs.push_back(param);
            }
        }
        tools.push_back(tool);
    }
    return tools;
}();

// Members of each calculator's success reply, `tool` included.
std::set<std::string_view> reply_keys(std::string_view tool) {
    // The views point into the golden list, which lives as long as the program. A name that is not
    // a calculator gives an empty set.
    for (const golden::Calculator& calculator : golden::kCalculators) {
        if (calculator.tool == tool) return {calculator.reply.begin(), calculator.reply.end()};
    }
    return {};
}

// A text the reader must reject, with the message it must give, minus the position that follows it
// in the reply.
struct Malformed {
    std::string_view text;
    std::string_view message;
};

// Several entries start like a valid call, such as the one that names `list` and then has a
// trailing comma: the whole line must be refused and no tool answered. In the control character
// entry the z also ends the C++ hex escape; a letter from a to f there would be read as part of
// the number.
const Malformed kMalformed[] = {
    {"[", "EOF while parsing a list"},
    {"[1,2", "EOF while parsing a list"},
    {"{\"tool\":\"ohm\",\"x\":[1", "EOF while parsing a list"},
    {"{", "EOF while parsing an object"},
    {"{\"tool\":\"ohm\"", "EOF while parsing an object"},
    {"{\"a\":1,", "EOF while parsing an object"},
    {"\"abc", "EOF while parsing a string"},
    {"{\"tool\":\"oh", "EOF while parsing a string"},
    {"\"\\u12", "EOF while parsing a string"},
    {"{\"a\":", "EOF while parsing a value"},
    {"[1,", "EOF while parsing a value"},
    {"tr", "EOF while parsing a value"},
    {"{\"a\" 1}", "expected `:`"},
    {"{\"tool\"}", "expected `:`"},
    {"[1 2]", "expected `,` or `]`"},
    {"[\"a\"}", "expected `,` or `]`"},
    {"{\"a\":1 \"b\":2}", "expected `,` or `}`"},
    {"{\"tool\":\"list\";}", "expected `,` or `}`"},
    {"tru1", "expected ident"},
    {"[fals]", "expected ident"},
    {"{\"a\":nulL}", "expected ident"},
    {"@", "expected value"},
    {"[,1]", "expected value"},
    {"{\"tool\":list}", "expected value"},
    {"'ohm'", "expected value"},
    {"\"\\x\"", "invalid escape"},
    {"{\"tool\":\"a\\q\"}", "invalid escape"},
    {"01", "invalid number"},
    {"-", "invalid number"},
    {"1.e5", "invalid number"},
    {"[1e+]", "invalid number"},
    {"1e400", "number out of range"},
    {"{\"tool\":\"ohm\",\"power\":-2e308}", "number out of range"},
    {"\"\\udc00\"", "invalid unicode code point"},
    {"{\"tool\":\"\\uDFFF\"}", "invalid unicode code point"},
    {"\"a\x01z\"", "control character (\\u0000-\\u001F) found while parsing a string"},
    {"{\"tool\":\"a\tb\"}", "control character (\\u0000-\\u001F) found while parsing a string"},
    {"{1:2}", "key must be a string"},
    {"{tool:\"ohm\"}", "key must be a string"},
    {"\"\\ud800\"", "lone leading surrogate in hex escape"},
    {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape"},
    {"{\"tool\":\"\\udbff\\n\"}", "lone leading surrogate in hex escape"},
    {"[1,]", "trailing comma"},
    {"{\"tool\":\"list\",}", "trailing comma"},
    {"{\"tool\":\"list\"} x", "trailing characters"},
    {"{}}", "trailing characters"},
    {"\"\\u12x4\"", "unexpected end of hex escape"},
    {"{\"tool\":\"\\uZZZZ\"}", "unexpected end of hex escape"},
};

// A piece of a tool name: its JSON spelling and the text it stands for.
struct NamePiece {
    // Both halves are appended in step: `json` goes into the request, `text` into the name the
    // error reply must quote after decoding.
    std::string_view json;
    std::string_view text;
};

// The only plain letter is `a`, so no sequence of pieces can spell a real tool, and a name built
// from them is sure to be unknown. The surrogate pair must come back as one four-byte UTF-8
// character.
const NamePiece kNamePieces[] = {
    {"a", "a"},           {" ", " "},
    {"\\\"", "\""},       {"\\\\", "\\"},
    {"\\n", "\n"},        {"\\u001b", "\x1b"},
    {"\\/", "/"},         {"\\u00e9", "\xC3\xA9"},
    {"\xCE\xA9", "\xCE\xA9"},  // Ω as raw UTF-8
    {"\\u2014", "\xE2\x80\x94"}, {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
};

// Every kind of long line twice within the first thousand lines, then rarer:
// the allocator settles its mmap threshold only on a kind's second coming.
constexpr std::size_t kLongKinds = 7;
// The warm-up covers 2 * 7 * 64 = 896 lines with a long one at 32, 96 and so on up to 864, which
// makes 14: two of each kind. Adding a kind in `long_line` means raising `kLongKinds` too.
constexpr std::size_t kWarmUpEvery = 64;
constexpr std::size_t kLongEvery = 2500;
constexpr std::size_t kLongSize = 256 * 1024;

// After the warm-up the long lines come at 1250, 3750, 6250 and so on. The choice depends on the
// index alone, so every seed has them in the same places.
bool is_long_line(std::size_t index) {
    return index < 2 * kLongKinds * kWarmUpEvery ? index % kWarmUpEvery == kWarmUpEvery / 2
                                             : index % kLongEvery == kLongEvery / 2;
}

}  // namespace

// Four of the eight entries are empty, so half the gaps have no space. The rest use only
// characters JSON allows between tokens; others would turn a valid call into a malformed one.
std::string RequestMix::pick_space() {
    static constexpr std::string_view kSpaces[] = {"", "", "", "", " ", "\t", "  ", " \r "};
    return std::string(kSpaces[below(std::size(kSpaces))]);
}

std::string RequestMix::number_literal() {
    static constexpr std::string_view kFixed[] = {
        "0",    "-0",   "0.0",  "-0.0",  "1e6",   "2.5E-3", "1e300", "-1e-300", "5e-324", "1.7976931348623157e308",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "123456789012345678901234567890", "0.1", "3.14159", "-12.5", "100", "1000000",
    };
    switch (below(4)) {
        case 0: return std::string(kFixed[below(std::size(kFixed))]);
        case 1: return std::to_string(below(10000));
        case 2: return "-" + std::to_string(1 + below(500));
        default: return std::to_string(below(1000)) + "." + std::to_string(below(1000)) + (chance(30) ? "e-2" : "");
    }
}

// One value in five is not a number. The caller still expects a success reply, so the daemon must
// put up with such values instead of refusing the call.
std::string RequestMix::member_value() {
    static constexpr std::string_view kOthers[] = {"\"12\"", "null", "true", "false", "[]", "{}", "[1,2]", "{\"a\":1}"};
    if (chance(80)) return number_literal();
    return std::string(kOthers[below(std::size(kOthers))]);
}

// Inputs may be absent, repeated or of the wrong type without changing the expectation; only the
// `help` branch can change it. Results are therefore not predicted, and `check_reply` looks at the
// reply's members instead of its numbers.
MixedLine RequestMix::tool_call() {
    const Tool& tool = kTools[below(kTools.size())];
    MixedLine line;
    line.expect = Expect::ToolReply;
    line.tool = tool.name;
    // The key goes in unescaped and the value must already be JSON text, so a text value brings
    // its own quotes.
    auto member = [&](std::string_view key, const std::string& value) {
        std::string text(1, '"');
        text.append(key).append(1, '"').append(pick_space()).append(1, ':').append(pick_space()).append(value);
        return text;
    };
    std::vector<std::string> members{member("tool", "\"" + std::string(tool.name) + "\"")};
    for (std::string_view input : tool.inputs) {
        if (chance(70)) members.push_back(member(input, member_value()));
        if (chance(5)) members.push_back(member(input, member_value()));  // the later one wins
    }
    for (const ChoiceMember& choice : tool.choices) {
        if (chance(80)) members.push_back(member(choice.name, choice.values[below(choice.values.size())]));
    }
    // Three times in four the name is a calculator and help must succeed. Otherwise it is one help
    // does not know, and that includes `help` and `list` themselves.
    if (tool.name == "help") {
        static constexpr std::string_view kNames[] = {"help", "list", "OHM", "ohm ", ""};
        if (chance(75)) {
            const golden::Calculator& named = golden::kCalculators[below(golden::kCalculators.size())];
            members.push_back(member("name", "\"" + std::string(named.tool) + "\""));
        } else {
            line.expect = Expect::UnknownTool;
            // From here `tool` holds the name asked about, not `help`, because the unknown-tool
            // message quotes it. These names need no escaping, so the same text serves for the
            // request and the expectation.
            line.tool = kNames[below(std::size(kNames))];
            // An absent or non-text name is an unknown tool with an empty name.
            if (line.tool.empty() && chance(50)) {
                if (chance(50)) members.push_back(member("name", "7"));
            } else {
                members.push_back(member("name", "\"" + line.tool + "\""));
            }
        }
    }
    // Differs from ohm's `current` only in case. Like `extra`, it must be ignored, so the
    // expectation stays as it is.
    if (chance(20)) members.push_back(member("Current", "1"));
    if (chance(20)) members.push_back(member("extra", member_value()));
    // `tool` can land anywhere, even last, so the daemon cannot rely on seeing it first. It occurs
    // once here, so the order does not affect which tool is called.
    std::shuffle(members.begin(), members.end(), random_);
    std::string text = "{" + pick_space();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i != 0) text += pick_space() + "," + pick_space();
        text += members[i];
    }
    line.text = text + pick_space() + "}";
    return line;
}

// Valid JSON that names no usable tool: four in ten have no text under `tool`, the others have a
// name that matches nothing.
MixedLine RequestMix::envelope_error() {
    static constexpr std::string_view kMissing[] = {
        "[1,2]", "\"ohm\"", "42", "-1.5", "true", "null", "[]", "[{\"tool\":\"list\"}]", "{}", "{\"name\":\"ohm\"}",
        "{\"Tool\":\"list\"}", "{\"tool \":\"list\"}", "{\"tool\":5}", "{\"tool\":null}", "{\"tool\":true}",
        "{\"tool\":[\"ohm\"]}", "{\"tool\":{\"x\":1}}", "{\"tool\":\"list\",\"tool\":0}",
    };
    static constexpr std::string_view kUnknown[] = {"LIST", "list ", " list", "Ohm", "", "nope", "break-even"};
    MixedLine line;
    if (chance(40)) {
        line.expect = Expect::MissingTool;
        line.text = kMissing[below(std::size(kMissing))];
        return line;
    }
    line.expect = Expect::UnknownTool;
    std::string json;
    if (chance(40)) {
        // Near misses in case, blanks and punctuation. None needs escaping, so the name is its own
        // JSON spelling.
        line.tool = kUnknown[below(std::size(kUnknown))];
        json = line.tool;
    } else {
        // Zero to eleven pieces; zero gives the empty name, which is unknown too.
        for (std::size_t n = below(12); n > 0; --n) {
            const NamePiece& piece = kNamePieces[below(std::size(kNamePieces))];
            json += piece.json;
            line.tool += piece.text;
        }
    }
    // Of repeated members the later one wins, so a known tool before is overridden.
    line.text = chance(15) ? "{\"tool\":\"list\",\"tool\":\"" + json + "\"}" : "{\"tool\":\"" + json + "\"}";
    return line;
}

// The entry goes out as it stands; `next` may still pad it with blanks, which must not change the
// message.
MixedLine RequestMix::malformed() {
    const Malformed& entry = kMalformed[below(std::size(kMalformed))];
    MixedLine line;
    line.expect = Expect::InvalidJson;
    line.text = entry.text;
    line.reader_message = entry.message;
    return line;
}

// Nests arrays or objects around a 1, for example `[[1]]` or `{"a":{"a":1}}` at depth 2. Neither
// form has a `tool` member, so what is accepted bare is answered as a missing tool.
MixedLine RequestMix::deep_nesting() {
    MixedLine line;
    const bool objects = chance(50);
    // Depths 1 to 127 must be accepted. Four times in ten the depth is replaced by one from 128 to
    // 327, which must be refused.
    std::size_t depth = 1 + below(127);
    if (chance(40)) depth = 128 + below(200);
    std::string open, close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += objects ? "{\"a\":" : "[";
        close += objects ? "}" : "]";
    }
    line.text = open + "1" + close;
    if (depth >= 128) {
        line.expect = Expect::InvalidJson;
        line.reader_message = "recursion limit exceeded";
    } else if (depth < 127 && chance(50)) {
        // Inside a call: the request object is one more level.
        line.expect = Expect::ToolReply;
        line.tool = "roi";
        // The wrapper adds a level, so the deepest text that may go inside is 126, for 127 in all;
        // hence the stricter bound above. `x` is no input of `roi` and must be read through and
        // ignored.
        line.text = "{\"tool\":\"roi\",\"investment\":10,\"x\":" + line.text + "}";
    } else {
        line.expect = Expect::MissingTool;
    }
    return line;
}

// The default expectation, no reply, already fits. Besides ASCII blanks there are Unicode ones
// such as the no-break space, which must count as blank too.
MixedLine RequestMix::blank() {
    static constexpr std::string_view kBlank[] = {"", " ", "\t\t", "  \t ", "\xC2\xA0", "\xE3\x80\x80 \xE2\x80\x83",
                                                  "\v\f", "\xC2\x85"};
    MixedLine line;
    line.text = kBlank[below(std::size(kBlank))];
    return line;
}

MixedLine RequestMix::long_line() {
    MixedLine line;
    // Goes through the kinds in turn instead of drawing one, so the 14 warm-up lines bring each
    // exactly twice.
    const std::size_t kind = long_lines_++ % kLongKinds;
    switch (kind) {
        case 0: {  // the largest line and the largest reply come first
            line.expect = Expect::UnknownTool;
            // The error reply quotes the name, so 278528 characters come in and at least as many
            // go out.
            line.tool.assign(kLongSize + 16 * 1024, 'x');
            line.text = "{\"tool\":\"" + line.tool + "\"}";
            break;
        }
        case 1:
            line.expect = Expect::ToolReply;
            line.tool = "ohm";
            // The blanks come before the call, so the reader or the trimming must pass all of them
            // to reach it.
            line.text = std::string(kLongSize, ' ') + "{\"tool\":\"ohm\",\"current\":2,\"resistance\":4}";
            break;
        case 2: {
            line.expect = Expect::ToolReply;
            line.tool = "electricity";
            // `list` is no input of electricity, so this big array is parsed and then ignored. The
            // loop stops at the first number that reaches the size, so the length varies a little
            // with the seed.
            std::string items;
            while (items.size() < kLongSize) items += (items.empty() ? "" : ",") + number_literal();
            line.text = "{\"tool\":\"electricity\",\"watts\":350,\"hours\":24,\"list\":[" + items + "]}";
            break;
        }
        case 3:
            line.expect = Expect::InvalidJson;
            line.reader_message = "EOF while parsing a string";
            // The string is never closed, so the error can only be found at the end of the line.
            line.text = "{\"tool\":\"" + std::string(kLongSize, 'y');
            break;
        case 4:
            line.expect = Expect::InvalidJson;
            line.reader_message = "recursion limit exceeded";
            // The depth limit must be reported, not the missing brackets: the reader has to stop
            // long before the end.
            line.text = std::string(kLongSize, '[');
            break;
        case 5: {
            line.expect = Expect::ToolReply;
            line.tool = "margin";
            line.text = "{";
            // Only 5000 different keys are used, so `k0` comes with 0, then 5000, then 10000, and
            // repeated members are tested in bulk. The comma left after the last one is completed
            // by `cost`, and `tool` comes at the very end.
            for (std::size_t i = 0; line.text.size() < kLongSize; ++i)
                line.text += "\"k" + std::to_string(i % 5000) + "\":" + std::to_string(i) + ",";
            line.text += "\"cost\":60,\"sell\":100,\"tool\":\"margin\"}";
            break;
        }
        default: {
            line.expect = Expect::UnknownTool;
            std::string json;
            // Each round adds ten bytes of JSON for three of text. It stops after 13108 rounds, at
            // 131080 bytes for a name of 39324, which the reply has to escape again.
            while (json.size() < kLongSize / 2) {
                json += "\\n\\u001b\\\"";
                line.tool += "\n\x1b\"";
            }
            line.text = "{\"tool\":\"" + json + "\"}";
            break;
        }
    }
    return line;
}

// Outside the long lines, the shares are 50 % calls, 15 % envelope errors, 22 % malformed, 6 %
// nested and 7 % blank.
MixedLine RequestMix::next() {
    MixedLine line;
    if (is_long_line(index_)) {
        line = long_line();
    } else {
        const std::size_t roll = below(100);
        if (roll < 50) line = tool_call();
        else if (roll < 65) line = envelope_error();
        else if (roll < 87) line = malformed();
        else if (roll < 93) line = deep_nesting();
        else line = blank();
        // Blanks around a request must not change its answer, so the expectation is kept. They do
        // count in `text`, whose length bounds the column in `check_reply`. Blank lines are left
        // out, being nothing but padding already.
        if (line.expect != Expect::NoReply && chance(15)) {
            static constexpr std::string_view kPadding[] = {" ", "\t", "\xC2\xA0", "\xE3\x80\x80", "\xE2\x80\xAF"};
            line.text = std::string(kPadding[below(std::size(kPadding))]) + line.text +
                        std::string(kPadding[below(std::size(kPadding))]);
        }
    }
    // Kept as a flag outside `text`, so the sender has to add the line end. Long lines can get it
    // too.
    line.crlf = chance(15);
    ++index_;
    return line;
}

std::string check_reply(const MixedLine& line, std::string_view reply) {
    json::ParseResult parsed = json::parse(reply);
    if (const auto* error = std::get_if<json::ParseError>(&parsed)) return "not JSON: " + error->describe();
    const json::Object* object = std::get<json::Value>(parsed).as_object();
    if (object == nullptr) return "not an object";
    // Every value must be a text or an array of texts. The checks further down dereference
    // `as_string` without testing it and rely on this loop having run first.
    for (const auto& [key, value] : *object) {
        if (const json::Array* items = value.as_array()) {
            for (const json::Value& item : *items)
                if (!item.as_string()) return "array member " + key + " holds a non-text";
        } else if (!value.as_string()) {
            return "member " + key + " is not a text";
        }
    }
    const json::Value* error = object->find("error");
    const std::string* error_text = error ? error->as_string() : nullptr;
    if (error && object->size() != 1) return "error reply with more members";
    // Gives an empty text on an exact match. The reply is cut to 200 bytes in the complaint, since
    // some run to hundreds of kilobytes.
    auto expect_error = [&](const std::string& text) -> std::string {
        if (error_text && *error_text == text) return {};
        return "expected the error " + text + ", got " + std::string(reply.substr(0, 200));
    };

    switch (line.expect) {
        case Expect::NoReply:
            return "a blank line got a reply";
        case Expect::MissingTool:
            return expect_error("missing \"tool\" field");
        case Expect::UnknownTool:
            return expect_error("unknown tool: \"" + line.tool + "\". Send {\"tool\":\"list\"} for options.");
        case Expect::InvalidJson: {
            const std::string head = "invalid JSON: " + std::string(line.reader_message) + " at line 1 column ";
            if (!error_text || error_text->compare(0, head.size(), head) != 0)
                return "expected " + head + "..., got " + std::string(reply.substr(0, 200));
            const std::string column = error_text->substr(head.size());
            // At most nine digits, so `std::stoul` can neither overflow nor meet anything but a
            // number.
            if (column.empty() || column.size() > 9 || column.find_first_not_of("0123456789") != std::string::npos)
                return "bad column in " + *error_text;
            const std::size_t c = std::stoul(column);
            // Only the range is tested, from 1 to the length of the line in bytes; the exact
            // column is not predicted.
            if (c == 0 || c > line.text.size()) return "column outside the line in " + *error_text;
            return {};
        }
        case Expect::ToolReply:
            break;
    }
    if (line.tool == "list") {
        const json::Value* tools = object->find("tools");
        const json::Array* names = tools ? tools->as_array() : nullptr;
        if (object->size() != 1 || names == nullptr || names->size() != golden::kCalculators.size()) {
            return "bad list reply";
        }
        // The order counts as well as the names: the reply must follow the golden list.
        for (std::size_t i = 0; i < names->size(); ++i)
            if (*(*names)[i].as_string() != golden::kCalculators[i].tool) return "bad list reply";
        return {};
    }
    if (line.tool == "help") {
        if (error || object->size() != 3 || !object->find("description") || !object->find("name") ||
            !object->find("params"))
            return "bad help reply";
        return {};
    }
    // A calculator with a refusal text may answer with it whatever inputs were sent. For one
    // without, an error falls through and fails below, as a single member is fewer than any
    // calculator's reply has.
    if (error) {
        for (const golden::Calculator& calculator : golden::kCalculators) {
            if (calculator.tool == line.tool && !calculator.refusal.empty()) return expect_error(std::string(calculator.refusal));
        }
    }
    const auto keys = reply_keys(line.tool);
    if (object->size() != keys.size()) return "wrong members for " + line.tool;
    // With the counts equal, finding no unexpected key also means none is missing, provided the
    // object holds each key once.
    for (const auto& [key, value] : *object)
        if (!keys.count(key)) return "unexpected member " + key + " for " + line.tool;
    // `find` cannot come back empty here: every golden reply lists `tool`, and the members were
    // just matched against that list.
    if (*object->find("tool")->as_string() != line.tool) return "tool member is not " + line.tool;
    return {};
}

}  // namespace tessivo::reliability
