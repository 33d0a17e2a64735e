#include "daemon/flat_request.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "daemon/json/reader.hpp"
#include "daemon/request.hpp"

namespace {

using namespace tessivo::daemon;
namespace json = tessivo::json;
using namespace std::string_literals;

struct Case {
    std::string text;
    bool takes;
};

// What the flat reader must take, and what it must leave to the general
// reader: anything else than one object of plain texts, numbers and literals.
const Case kCases[] = {
    // White space between all tokens, and none at all.
    {"{}", true},
    {" \t\r\n{ \t\r\n} \t\r\n", true},
    {" {\n\"a\"\t:\r1 , \"b\" :\"x\"\n,\"c\":true\t}\r", true},
    {R"({"a":true,"b":false,"c":null})", true},
    {R"({"":1,"e":""})", true},
    // Repeated keys: the later member wins, whatever its kind.
    {R"({"a":1,"a":"x","b":"y","b":2,"c":3,"c":null})", true},
    // Raw bytes that need no escape, over and under a word of eight.
    {"{\"\xC3\xA9\":\"\xFF\x7F\xE2\x80\xA8 long enough for a whole word\",\"k\":\"abcdefg\"}", true},
    // Every number form; integers that fit u64 or i64, those that do not,
    // short decimals and ones for the general conversion, underflow to zero.
    {R"({"a":0,"b":-0,"c":0.0,"d":-0.0,"e":-0e5,"f":0.1e1,"g":1E+2,"h":25e-1,"i":2.5E-3})", true},
    {R"({"a":18446744073709551615,"b":18446744073709551616,"c":-9223372036854775808,"d":-9223372036854775809})", true},
    {R"({"a":9007199254740993,"b":123456789012345678901234567890,"c":0.30000000000000004,"d":1e23})", true},
    {R"({"a":1.7976931348623157e308,"b":4.9e-324,"c":2.4703282292062328e-324,"d":123456789012345.67})", true},
    {R"({"a":1e-400,"b":-1e-400,"c":0.0000e99999999999,"d":1e-99999999999999999999})", true},

    // Escapes in keys or texts, even ones that read as the same bytes.
    {R"({"a":"x\"y"})", false},
    {R"({"a":"\u0078"})", false},
    {R"({"\u0061":1})", false},
    {R"({"a\\":1})", false},
    // Nested values.
    {R"({"a":[]})", false},
    {R"({"a":[1,2]})", false},
    {R"({"a":{}})", false},
    {R"({"a":{"b":1}})", false},
    // Not an object.
    {"", false},
    {" \t", false},
    {"[]", false},
    {R"("x")", false},
    {"1", false},
    {"null", false},
    {"}", false},
    // Cut short.
    {"{", false},
    {"{ ", false},
    {R"({")", false},
    {R"({"a)", false},
    {R"({"a")", false},
    {R"({"a":)", false},
    {R"({"a":1)", false},
    {R"({"a":1,)", false},
    {R"({"a":"x)", false},
    {R"({"a":tr)", false},
    {R"({"a":-)", false},
    {R"({"a":1e)", false},
    // Malformed inside.
    {R"({"a"1})", false},
    {R"({"a":})", false},
    {R"({"a":1 "b":2})", false},
    {R"({"a":1,,"b":2})", false},
    {R"({,})", false},
    {R"({a:1})", false},
    {R"({1:1})", false},
    {R"({"a":tru})", false},
    {R"({"a":truex})", false},
    {R"({"a":True})", false},
    {R"({"a":nul})", false},
    {R"({"a":"b"c})", false},
    {"{\"a\":\"x\ty\"}", false},
    {"{\"a\":\"x\0y\"}"s, false},
    {"{\"a\"\0:1}"s, false},
    {"{\"a\":1\v}", false},
    {"{\"a\":1\f}", false},
    {"{\"a\":\xC2\xA0" "1}", false},
    // Trailing comma and trailing characters.
    {R"({"a":1,})", false},
    {R"({"a":1}})", false},
    {R"({"a":1},)", false},
    {R"({"a":1}x)", false},
    {R"({} {})", false},
    {"{}\0"s, false},
    // Malformed numbers, and numbers beyond a double.
    {R"({"a":+1})", false},
    {R"({"a":01})", false},
    {R"({"a":-01})", false},
    {R"({"a":1.})", false},
    {R"({"a":.5})", false},
    {R"({"a":1.e5})", false},
    {R"({"a":1e+})", false},
    {R"({"a":--1})", false},
    {R"({"a":0x10})", false},
    {R"({"a":1_000})", false},
    {R"({"a":Infinity})", false},
    {R"({"a":NaN})", false},
    {R"({"a":1e309})", false},
    {R"({"a":-1e400})", false},
    {R"({"a":1.8e308})", false},
    {R"({"a":1e99999999999999999999})", false},
};

const char* kind_name(RequestMember::Kind kind) {
    switch (kind) {
        case RequestMember::Kind::Number: return "number";
        case RequestMember::Kind::Text: return "text";
        case RequestMember::Kind::Other: return "other";
    }
    return "?";
}

TEST(FlatRequest, TakesOnlyWhatTheGeneralReaderReadsTheSame) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        Request flat;
        const bool took = read_flat_request(c.text, flat);
        EXPECT_EQ(took, c.takes);
        if (!took) continue;
        const json::ParseResult parsed = json::parse(c.text);
        const json::Object* object =
            std::holds_alternative<json::Value>(parsed) ? std::get<json::Value>(parsed).as_object() : nullptr;
        if (object == nullptr) {
            ADD_FAILURE() << "taken, but the general reader reads no object";
            continue;
        }
        Request general;
        general.assign(*object);
        for (const auto& [key, value] : *object) {
            SCOPED_TRACE(key);
            const RequestMember* a = flat.find(key);
            const RequestMember* b = general.find(key);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_STREQ(kind_name(a->kind), kind_name(b->kind));
            if (a->kind == RequestMember::Kind::Number) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a->number), std::bit_cast<std::uint64_t>(b->number))
                    << a->number << " flat, " << b->number << " general";
            } else if (a->kind == RequestMember::Kind::Text) {
                EXPECT_EQ(a->text, b->text);
            }
        }
    }
}

}  // namespace
