#include "gui/message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calculator_goldens.hpp"

namespace tessivo::gui {
namespace {

// Each alternative of Message, a text one with the payload "1".
template <std::size_t K>
Message alternative() {
    using Variant = std::variant_alternative_t<K, Message>;
    if constexpr (requires { &Variant::text; }) {
        return Variant{"1"};
    } else {
        return Variant{};
    }
}

TEST(MessageText, NamesEveryVariantInDeclarationOrder) {
    std::vector<std::string_view> names;
    for (const auto& calculator : golden::kCalculators) {
        names.insert(names.end(), calculator.messages.begin(), calculator.messages.end());
    }
    const std::vector<Message> messages = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::vector<Message>{alternative<K>()...};
    }(std::make_index_sequence<std::variant_size_v<Message>>{});
    ASSERT_EQ(messages.size(), names.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const bool text = std::visit([](const auto& m) { return requires { m.text; }; }, messages[i]);
        EXPECT_EQ(to_text(messages[i]), std::string(names[i]) + (text ? "(\"1\")" : ""));
    }
}

TEST(MessageText, QuotesAndEscapesThePayload) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", R"(OhmPower(""))"},
        {"12\"x", R"(OhmPower("12\"x"))"},
        {"a\\b", R"(OhmPower("a\\b"))"},
        {"1\n2\t3\r", R"(OhmPower("1\n2\t3\r"))"},
        {std::string("a\0b", 3), R"(OhmPower("a\0b"))"},
        {"\x01\x1f\x7f", R"(OhmPower("\u{1}\u{1f}\u{7f}"))"},
        {" 12 ", R"(OhmPower(" 12 "))"},
        {"4 \u03A9", "OhmPower(\"4 \u03A9\")"},  // UTF-8 kept as typed
    };
    for (const auto& [payload, text] : cases) EXPECT_EQ(to_text(OhmPower{payload}), text);
}

}  // namespace
}  // namespace tessivo::gui
