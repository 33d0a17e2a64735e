#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calculator_goldens.hpp"
#include "subprocess.hpp"

namespace {

using tessivo::testing::Conversation;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;
using tessivo::testing::tessivo_binary;

const std::string kList = tessivo::golden::list_reply();

ProcessResult daemon(std::string input, bool close_stdout = false) {
    ProcessOptions options;
    options.args = {"--daemon"};
    options.input = std::move(input);
    options.close_stdout = close_stdout;
    return run_process(tessivo_binary(), options);
}

std::string unknown(const std::string& escaped_name) {
    return R"({"error":"unknown tool: \")" + escaped_name + R"(\". Send {\"tool\":\"list\"} for options."})";
}

// Request line and the exact reply line it must get.
const std::vector<std::pair<std::string, std::string>> kExchanges = {
    {R"({"tool":"list"})", kList},
    {R"({"tool":"nope"})", unknown("nope")},
    {R"({"name":"ohm"})", R"({"error":"missing \"tool\" field"})"},
    {"{", R"({"error":"invalid JSON: EOF while parsing an object at line 1 column 1"})"},
    {R"({"tool":"list"} x)", R"({"error":"invalid JSON: trailing characters at line 1 column 17"})"},
    {"   {\"tool\":\"list\"}   ", kList},
    {"\t{\"tool\":\"list\"}\xC2\xA0\xE3\x80\x80", kList},
    {"[1,2]", R"({"error":"missing \"tool\" field"})"},
    {R"("ohm")", R"({"error":"missing \"tool\" field"})"},
    {"42", R"({"error":"missing \"tool\" field"})"},
    {"{}", R"({"error":"missing \"tool\" field"})"},
    {R"({"tool":5})", R"({"error":"missing \"tool\" field"})"},
    {R"({"tool":null})", R"({"error":"missing \"tool\" field"})"},
    {R"({"tool":["ohm"]})", R"({"error":"missing \"tool\" field"})"},
    {R"({"tool":""})", unknown("")},
    {R"({"tool":"LIST"})", unknown("LIST")},
    {R"({"tool":"list "})", unknown("list ")},
    {R"({"tool":"Ohm"})", unknown("Ohm")},
    {R"({"tool":"list","tool":"nope"})", unknown("nope")},
    {R"({"tool":"a\"b\u001bc\n/"})", unknown(R"(a\"b\u001bc\n/)")},
    {R"({"tool":"list","name":"ohm"})", kList},
    {R"({"tool":"help","name":"roi"})",
     "{\"description\":\"Return on Investment \xE2\x80\x94 measure profitability of ad spend, marketing campaigns, "
     "and capital expenditures.\",\"name\":\"roi\",\"params\":[\"investment\",\"revenue\"]}"},
    {R"({"tool":"help","name":"ohm"})",
     "{\"description\":\"Ohm's Law & Watts Law \xE2\x80\x94 enter any 2 of 4 values to solve for the other 2. "
     "Applies to circuit design, audio impedance matching, MOSFET PSU design, and LED driver sizing.\","
     "\"name\":\"ohm\",\"params\":[\"power\",\"current\",\"resistance\",\"voltage\"]}"},
    {R"({"tool":"help"})", unknown("")},
    {R"({"tool":"help","name":5})", unknown("")},
    {R"({"tool":"help","name":null})", unknown("")},
    {R"({"tool":"help","name":"help"})", unknown("help")},
    {R"({"tool":"help","name":"list"})", unknown("list")},
    {R"({"tool":"help","name":"ohm "})", unknown("ohm ")},
};

TEST(DaemonProcess, WholeExchanges) {
    std::string input, expected;
    for (const auto& [request, reply] : kExchanges) {
        input += request + "\n";
        expected += reply + "\n";
    }
    ProcessResult result = daemon(input);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exit_code, 0);
}

TEST(DaemonProcess, BannerAloneForEmptyInput) {
    ProcessResult result = daemon("");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Tessivo daemon v2.1.0 \xE2\x80\x94 stdin/stdout JSON\n"
              "  {\"tool\":\"list\"}           available tools\n"
              "  {\"tool\":\"help\",\"name\":\"ohm\"}  parameter docs\n"
              "  {\"tool\":\"ohm\",...}         run a calculation\n");
    EXPECT_EQ(result.exit_code, 0);
}

TEST(DaemonProcess, Framing) {
    const std::string list = "{\"tool\":\"list\"}";
    const std::vector<std::pair<std::string, int>> cases = {
        {"\n \t \n\xC2\xA0\n\r\n\xE2\x80\xA8\n", 0},  // blank lines get no reply
        {list + "\r\n" + list + "\n", 2},
        {list, 1},                      // last line without a line feed
        {list + "\n" + list + "\r", 2},
        {"\n\n" + list + "\n\n\n" + list, 2},
    };
    for (const auto& [input, replies] : cases) {
        std::string expected;
        for (int i = 0; i < replies; ++i) expected += kList + "\n";
        EXPECT_EQ(daemon(input).out, expected) << input;
    }
}

TEST(DaemonProcess, InvalidUtf8EndsTheLoopAfterEarlierReplies) {
    ProcessResult result = daemon("{\"tool\":\"list\"}\n{\"tool\":\"\xFF\"}\n{\"tool\":\"list\"}\n");
    EXPECT_EQ(result.out, kList + "\n");
    const std::string message = "stdin error: stream did not contain valid UTF-8\n";
    ASSERT_GE(result.err.size(), message.size());
    EXPECT_EQ(result.err.substr(result.err.size() - message.size()), message);
    EXPECT_EQ(result.exit_code, 0);
    // Also deep inside a long burst, whichever part of it the bad line is in.
    for (int bad_at : {0, 9000, 15001, 19999}) {
        std::string burst, expected;
        for (int i = 0; i < 20000; ++i) {
            burst += i == bad_at ? "{\"tool\":\"\xFF\"}\n" : "{\"tool\":\"list\"}\n";
            if (i < bad_at) expected += kList + "\n";
        }
        ProcessResult stopped = daemon(burst);
        EXPECT_EQ(stopped.out.size(), expected.size()) << bad_at;
        EXPECT_TRUE(stopped.out == expected) << bad_at;
        EXPECT_EQ(stopped.err.substr(stopped.err.size() - std::min(stopped.err.size(), message.size())), message);
    }
    // Overlong forms and surrogates are not UTF-8 either.
    for (std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x80"}) {
        EXPECT_EQ(daemon("\"" + bad + "\"\n").out, "") << bad;
    }
}

TEST(DaemonProcess, ClosedStandardOutputDoesNotEndTheLoop) {
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "{\"tool\":\"list\"}\n";
    ProcessResult result = daemon(input, /*close_stdout=*/true);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.term_signal, 0);
    EXPECT_FALSE(result.timed_out);
}

TEST(DaemonProcess, HostileLines) {
    const std::string deep(100000, '[');
    std::string huge = "{\"tool\":\"list\",\"pad\":\"" + std::string(50 * 1024 * 1024, 'x') + "\"}";
    std::string nul_inside = std::string("{\"tool\":\"a") + '\0' + "b\"}";
    std::string nul_outside = std::string("{\"tool\":\"list\"}") + '\0';
    ProcessResult result =
        daemon(deep + "\n" + huge + "\n" + nul_inside + "\n" + nul_outside + "\n" + "{\"tool\":\"list\"}\n");
    const std::string expected =
        R"({"error":"invalid JSON: recursion limit exceeded at line 1 column 128"})" "\n" + kList + "\n" +
        R"({"error":"invalid JSON: control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"})" "\n" +
        R"({"error":"invalid JSON: trailing characters at line 1 column 16"})" "\n" + kList + "\n";
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exit_code, 0);
}

TEST(DaemonProcess, OneRequestOneReplyWhileThePeerWaits) {
    Conversation peer(tessivo_binary(), {"--daemon"});
    for (int i = 0; i < 50; ++i) {
        peer.send(i % 2 ? "{\"tool\":\"list\"}\n" : "\n{\"tool\":\"nope\"}\r\n");
        bool ok = false;
        std::string line = peer.read_line(ok);
        ASSERT_TRUE(ok) << "no reply to request " << i;
        EXPECT_EQ(line, i % 2 ? kList : unknown("nope"));
    }
    EXPECT_EQ(peer.finish(), 0);
}

}  // namespace
