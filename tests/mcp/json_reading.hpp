#pragma once
// Reading the server's responses back in the process tests.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "json/reader.hpp"
#include "json/value.hpp"

namespace tessivo::mcp_testing {

// The value of a response line; a line that is not JSON fails the test.
inline json::Value parse(const std::string& text) {
    json::ParseResult parsed = json::parse(text);
    if (std::holds_alternative<json::ParseError>(parsed)) {
        ADD_FAILURE() << "not JSON: " << text.substr(0, 300);
        return {};
    }
    return std::get<json::Value>(parsed);
}

// An object's member, or a null value when there is none.
inline const json::Value& member(const json::Value& value, const std::string& key) {
    static const json::Value kMissing;
    const json::Object* object = value.as_object();
    const json::Value* found = object != nullptr ? object->find(key) : nullptr;
    return found != nullptr ? *found : kMissing;
}

// A string value's text, or a marker that shows it was none.
inline std::string text_of(const json::Value& value) {
    const std::string* text = value.as_string();
    return text != nullptr ? *text : "<not a text>";
}

}  // namespace tessivo::mcp_testing
