#include "daemon/request_sink.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "json/event_reader.hpp"
#include "json/reader.hpp"
#include "daemon/request.hpp"

namespace {

using namespace tessivo::daemon;
namespace json = tessivo::json;
using namespace std::string_literals;

// Requests of every shape, valid and not: white space, repeated keys, raw
// bytes, every number form, escapes, nested values, other documents, texts
// cut short or malformed.
const std::string kCases[] = {
    // White space between all tokens, and none at all.
    {"{}"},
    {" \t\r\n{ \t\r\n} \t\r\n"},
    {" {\n\"power\"\t:\r1 , \"current\" :\"x\"\n,\"resistance\":true\t}\r"},
    {R"({"power":true,"current":false,"resistance":null})"},
    {R"({"":1,"cost":""})"},
    // Repeated keys: the later member wins, whatever its kind.
    {R"({"power":1,"power":"x","current":"y","current":2,"resistance":3,"resistance":null})"},
    // Raw bytes that need no escape, over and under a word of eight.
    {"{\"\xC3\xA9\":\"\xFF\x7F\xE2\x80\xA8 long enough for a whole word\",\"tool\":\"abcdefg\"}"},
    // Every number form; integers that fit u64 or i64, those that do not,
    // short decimals and ones for the general conversion, underflow to zero.
    {R"({"power":0,"current":-0,"resistance":0.0,"voltage":-0.0,"cost":-0e5,"sell":0.1e1,"investment":1E+2,"revenue":25e-1,"model":2.5E-3})"},
    {R"({"power":18446744073709551615,"current":18446744073709551616,"resistance":-9223372036854775808,"voltage":-9223372036854775809})"},
    {R"({"power":9007199254740993,"current":123456789012345678901234567890,"resistance":0.30000000000000004,"voltage":1e23})"},
    {R"({"power":1.7976931348623157e308,"current":4.9e-324,"resistance":2.4703282292062328e-324,"voltage":123456789012345.67})"},
    {R"({"power":1e-400,"current":-1e-400,"resistance":0.0000e99999999999,"voltage":1e-99999999999999999999})"},

    // Escapes in keys or texts, decoded where they stand.
    {R"({"tool":"li\u0073t","name":"a\nb\"c\/","\u006dodel":"\ud83d\ude00 \u00e9"})"},
    {R"({"power":"x\"y"})"},
    {R"({"power":"\u0078"})"},
    {R"({"\u0070ower":1})"},
    {R"({"power\\":1})"},
    // Keys near a name: a prefix, a name and more, other last bytes, one
    // byte changed in a long name's tail, a NUL after a name, a key past
    // sixteen bytes that starts with a name, and keys whose eight bytes
    // run past the end of the text.
    {R"({"too":1,"tools":2,"toon":3,"resistanc":4,"resistancf":5,"resistances":6,"tool":"x"})"},
    {R"({"tool\u0000":"x","investmenu":1,"output_tokens_and_more":2,"current\u0000\u0000":3})"},
    {R"({"power":1,"rate")"},
    {R"({"rate":1})"},
    {R"({"cost"})"},
    // Nested values.
    {R"({"power":[]})"},
    {R"({"power":[1,2]})"},
    {R"({"power":{}})"},
    {R"({"power":{"current":1}})"},
    // Not an object.
    {""},
    {" \t"},
    {"[]"},
    {R"("x")"},
    {"1"},
    {"null"},
    {"}"},
    // Cut short.
    {"{"},
    {"{ "},
    {R"({")"},
    {R"({"a)"},
    {R"({"a")"},
    {R"({"power":)"},
    {R"({"power":1)"},
    {R"({"power":1,)"},
    {R"({"power":"x)"},
    {R"({"power":tr)"},
    {R"({"power":-)"},
    {R"({"power":1e)"},
    // Malformed inside.
    {R"({"a"1})"},
    {R"({"power":})"},
    {R"({"power":1 "current":2})"},
    {R"({"power":1,,"current":2})"},
    {R"({,})"},
    {R"({a:1})"},
    {R"({1:1})"},
    {R"({"power":tru})"},
    {R"({"power":truex})"},
    {R"({"power":True})"},
    {R"({"power":nul})"},
    {R"({"power":"b"c})"},
    {"{\"power\":\"x\ty\"}"},
    {"{\"power\":\"x\0y\"}"s},
    {"{\"a\"\0:1}"s},
    {"{\"power\":1\v}"},
    {"{\"power\":1\f}"},
    {"{\"power\":\xC2\xA0" "1}"},
    // Trailing comma and trailing characters.
    {R"({"power":1,})"},
    {R"({"power":1}})"},
    {R"({"power":1},)"},
    {R"({"power":1}x)"},
    {R"({} {})"},
    {"{}\0"s},
    // Malformed numbers, and numbers beyond a double.
    {R"({"power":+1})"},
    {R"({"power":01})"},
    {R"({"power":-01})"},
    {R"({"power":1.})"},
    {R"({"power":.5})"},
    {R"({"power":1.e5})"},
    {R"({"power":1e+})"},
    {R"({"power":--1})"},
    {R"({"power":0x10})"},
    {R"({"power":1_000})"},
    {R"({"power":Infinity})"},
    {R"({"power":NaN})"},
    {R"({"power":1e309})"},
    {R"({"power":-1e400})"},
    {R"({"power":1.8e308})"},
    {R"({"power":1e99999999999999999999})"},
};

const char* kind_name(RequestMember::Kind kind) {
    switch (kind) {
        case RequestMember::Kind::Absent: return "absent";
        case RequestMember::Kind::Number: return "number";
        case RequestMember::Kind::Text: return "text";
        case RequestMember::Kind::Other: return "other";
    }
    return "?";
}

// The request read straight from the text holds, for every member name a
// tool reads, what the value tree of the same text holds; and both readings
// see the same error.
TEST(RequestSink, ReadsWhatTheValueTreeHolds) {
    for (const std::string& c : kCases) {
        SCOPED_TRACE(c);
        std::string text = c;
        Request direct;
        RequestSink sink(direct, text.data() + text.size());
        const auto error = json::read(text, sink);
        const json::ParseResult parsed = json::parse(c);
        if (const auto* tree_error = std::get_if<json::ParseError>(&parsed)) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->describe(), tree_error->describe());
            continue;
        }
        ASSERT_FALSE(error.has_value()) << error->describe();
        Request tree;
        if (const json::Object* object = std::get<json::Value>(parsed).as_object()) tree.assign(*object);
        EXPECT_EQ(direct.is_object(), tree.is_object());
        for (std::size_t i = 0; i < kMemberCount; ++i) {
            SCOPED_TRACE(kMemberNames[i]);
            const RequestMember& a = direct.member_at(i);
            const RequestMember& b = tree.member_at(i);
            EXPECT_STREQ(kind_name(a.kind), kind_name(b.kind));
            if (a.kind == RequestMember::Kind::Number) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a.number), std::bit_cast<std::uint64_t>(b.number))
                    << a.number << " direct, " << b.number << " tree";
            } else if (a.kind == RequestMember::Kind::Text) {
                EXPECT_EQ(a.text, b.text);
            }
        }
    }
}

// Keys that differ from a name in one byte, in their length, or past sixteen
// bytes are none of the names; a name found in the text or written with
// escapes is. The tool's text tells which member was kept.
TEST(RequestSink, KeepsTheMembersOfNamesAndNoKeyNearOne) {
    struct Case {
        std::string text;
        std::string_view name;
        const char* kept;  // the text kept for `name`, or null for none
    };
    const Case cases[] = {
        {R"({"too":"a","tools":"b","toon":"c","tOol":"d"})", "tool", nullptr},
        {R"({"tool\u0000":"a","\u0000tool":"b","tool ":"c"})", "tool", nullptr},
        {R"({"resistanc":"a","resistancf":"b","resistances":"c","Resistance":"d"})", "resistance", nullptr},
        {R"({"output_tokenz":"a","output_tokens_too":"b","output_tokens\u0000\u0000\u0000\u0000":"c"})",
         "output_tokens", nullptr},
        {R"({"x":1,"tool":"a"})", "tool", "a"},
        {R"({"\u0074oo\u006c":"a"})", "tool", "a"},
        {R"({"resistance":"a","resistancee":"b"})", "resistance", "a"},
        {R"({"output_tokens":"a"})", "output_tokens", "a"},
        {R"({"variable":"a","variables":"b"})", "variable", "a"},
        {R"({"name":"a"})", "name", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        Request request;
        RequestSink sink(request, text.data() + text.size());
        ASSERT_FALSE(json::read(text, sink).has_value());
        const RequestMember& member = request.member(c.name);
        if (c.kept == nullptr) {
            EXPECT_EQ(member.kind, RequestMember::Kind::Absent);
        } else {
            ASSERT_EQ(member.kind, RequestMember::Kind::Text);
            EXPECT_EQ(member.text, c.kept);
        }
    }
}

}  // namespace
