#include "daemon/utf8.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using tessivo::daemon::is_valid_utf8;

TEST(Utf8, AcceptsWellFormedText) {
    for (std::string text : std::initializer_list<std::string>{"", "plain ascii text that is longer than eight bytes", "\xCE\xA9", "\xE2\x80\x94",
                             "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF", std::string("a\0b", 3),
                             "12345678\xE2\x80\x94" "12345678"}) {
        EXPECT_TRUE(is_valid_utf8(text)) << text;
    }
}

TEST(Utf8, RefusesMalformedText) {
    for (std::string text : std::initializer_list<std::string>{"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
                             "\xED\xBF\xBF", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF",
                             "\xE2\x80", "\xE2\x28\xA1", "abcdefgh\xC3", "\xF0\x9F\x98"}) {
        EXPECT_FALSE(is_valid_utf8(text)) << text;
    }
}

}  // namespace
