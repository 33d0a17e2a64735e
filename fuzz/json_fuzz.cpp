// The JSON reader on arbitrary bytes: it answers every input with a value or
// one of its table's errors, and what it reads survives writing and reading back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace {

using namespace tessivo::json;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void check_error(const ParseError& error, std::string_view input) {
    const auto code = static_cast<int>(error.code);
    if (code < 0 || code >= kParseErrorCodeCount) fail("error code outside the table", input);
    // A column names a byte of the text, or its length for errors at the end.
    if (error.column > input.size() || (error.column == 0 && !input.empty())) fail("column outside the text", input);
    const std::string expected =
        std::string(message(error.code)) + " at line 1 column " + std::to_string(error.column);
    if (error.describe() != expected) fail("describe() does not follow the message form", error.describe());
}

void check_round_trip(const Value& value) {
    const std::string written = to_string(value);
    ParseResult reread = parse(written);
    if (const auto* error = std::get_if<ParseError>(&reread)) fail("written value does not read back", error->describe());
    const Value& again = std::get<Value>(reread);
    if (!(again == value)) fail("value changed through writing and reading", written);
    // Equality of doubles forgets the sign of zero; the text does not.
    if (to_string(again) != written) fail("second writing differs", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ParseResult result = parse(input);
    if (const auto* error = std::get_if<ParseError>(&result)) {
        check_error(*error, input);
    } else {
        check_round_trip(std::get<Value>(result));
    }
    return 0;
}
