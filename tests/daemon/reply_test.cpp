#include "daemon/reply.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/value.hpp"
#include "json/writer.hpp"

namespace {

using tessivo::daemon::Reply;
namespace json = tessivo::json;

// The reply writer against the general writer, for texts of every length
// around the sizes it once buffered and the piece it escapes a long text in,
// with and without escapes, and
// arrays empty and full, in members enough to make the output grow many times.
TEST(Reply, WritesWhatTheGeneralWriterWrites) {
    std::vector<std::string> texts = {"", "ohm", "a \"quoted\" \\ text", "tab\there", "\x01", "Ohms(\u03A9)"};
    for (std::size_t length : {63u, 64u, 65u, 169u, 170u, 171u, 1020u, 1021u, 1022u, 1023u, 1024u, 1025u, 3000u,
                               4095u, 4096u, 4097u, 9000u}) {
        texts.push_back(std::string(length, 'x'));
        texts.push_back(std::string(length - 1, 'y') + "\n");
    }
    // Texts escaped in the buffer at its most: each byte six.
    for (std::size_t length : {169u, 170u, 171u, 4096u, 4097u}) texts.push_back(std::string(length, '\x1f'));
    for (std::size_t first = 0; first < texts.size(); ++first) {
        tessivo::daemon::Output out;
        out.append("before ");
        json::Object expected;
        {
            Reply reply(out);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::string key = std::to_string(100 + i);  // ascending
                const std::string& text = texts[(first + i) % texts.size()];
                if (i % 7 == 3) {
                    reply.open_array(key);
                    json::Array items;
                    for (std::size_t n = 0; n < i % 3; ++n) {
                        reply.add_element(text);
                        items.emplace_back(text);
                    }
                    reply.close_array();
                    expected.set(key, json::Value(std::move(items)));
                } else {
                    reply.add(key, text);
                    expected.set(key, json::Value(text));
                }
            }
            reply.close();
        }
        std::string written = "before ";
        json::write(expected, written);
        ASSERT_EQ(out.view(), written) << "rotation " << first;
    }
}

TEST(Reply, FormattedResultsAndEmptyObjects) {
    tessivo::daemon::Output out;
    {
        Reply reply(out);
        reply.close();
    }
    EXPECT_EQ(out.view(), "{}");
    out.clear();
    {
        Reply reply(out);
        reply.add_eng("a", 2.5, "Amps(A)");
        reply.add_money("b", -3);
        reply.add_num("c", 1e22);
        reply.add_pct("d", 100.0 / 3);
        reply.open_array("e");
        reply.close_array();
        reply.add_written("f", "[\"x\"]");
        reply.close();
    }
    const std::string huge = "1" + std::string(22, '0');
    EXPECT_EQ(out.view(), R"x({"a":"2.5 Amps(A)","b":"$-3.00","c":")x" + huge + R"x(","d":"33.33333 %","e":[],"f":["x"]})x");
}

// Only a text the writer leaves unchanged may be copied as it is.
TEST(Reply, WrittenAsIsOnlyWithoutEscapes) {
    for (const char* text : {"", "power and resistance must be non-negative", "Ohms(\u03A9)", "GPT-4o"}) {
        EXPECT_TRUE(tessivo::daemon::written_as_is(text)) << text;
    }
    for (const char* text : {"\"", "a\\b", "tab\there", "\x01", "\x1f", "end\n"}) {
        EXPECT_FALSE(tessivo::daemon::written_as_is(text)) << text;
    }
}

}  // namespace
