#include "daemon/dispatch.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "daemon/catalogue.hpp"
#include "daemon/json/event_reader.hpp"
#include "daemon/json/reader.hpp"
#include "daemon/request_sink.hpp"
#include "daemon/json/writer.hpp"
#include "daemon/tools.hpp"

namespace {

using namespace tessivo::daemon;
namespace json = tessivo::json;

std::string reply_to(const std::string& request) { return handle_request(request); }

json::Object object_of(const std::string& text) {
    return std::get<json::Object>(std::get<json::Value>(json::parse(text)).data);
}

TEST(Catalogue, DescriptionsAndOrder) {
    const std::size_t lengths[] = {170, 89, 106, 94, 111, 91};
    const char* names[] = {"ohm", "margin", "roi", "token_cost", "electricity", "break_even"};
    ASSERT_EQ(tool_catalogue.size(), 6u);
    for (std::size_t i = 0; i < tool_catalogue.size(); ++i) {
        EXPECT_EQ(tool_catalogue[i].name, names[i]);
        EXPECT_EQ(tool_catalogue[i].description.size(), lengths[i]) << names[i];
        EXPECT_EQ(tool_catalogue[i].description.find("\xE2\x80\x94"), tool_catalogue[i].description.rfind("\xE2\x80\x94"));
        EXPECT_NE(find_handler(tool_catalogue[i].name), nullptr);
    }
}

// Each member that help lists changes the reply when set (alone, or with the
// other inputs non-zero), so the handler reads it; and it reads nothing else,
// since both come from the one input table.
TEST(Catalogue, HelpListsExactlyWhatEachHandlerReads) {
    for (const ToolEntry& entry : tool_catalogue) {
        const json::Object help = object_of(reply_to(R"({"tool":"help","name":")" + std::string(entry.name) + "\"}"));
        const json::Array& params = *help.find("params")->as_array();
        ASSERT_EQ(params.size(), entry.inputs.size());
        const std::string head = R"({"tool":")" + std::string(entry.name) + "\"";
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string& member = *params[i].as_string();
            EXPECT_EQ(member, entry.inputs[i].name);
            std::string others = head;
            int distinct = 2;
            for (const ToolInput& other : entry.inputs) {
                if (other.name != member && other.kind == InputKind::Number) {
                    others += ",\"" + std::string(other.name) + "\":" + std::to_string(distinct++);
                }
            }
            const std::string set = ",\"" + member + "\":" + (member == "model" ? "\"gpt-4\"" : "7000000");
            const bool read_alone = reply_to(head + "}") != reply_to(head + set + "}");
            const bool read_with_others = reply_to(others + "}") != reply_to(others + set + "}");
            EXPECT_TRUE(read_alone || read_with_others) << entry.name << "." << member;
        }
    }
}

// Both ways a request is read: straight from the text, and from a value tree.
TEST(NumField, OnlyJsonNumbersCount) {
    std::string text = R"({"u":7,"i":-7,"d":2.5,"big":18446744073709551615,"s":"12","b":true,"n":null,"Cap":1,)"
                       R"("a":[1],"o":{"x":1}})";
    const json::Object tree = object_of(text);
    Request direct;
    RequestSink sink(direct, text.data() + text.size());
    ASSERT_FALSE(json::read(text, sink).has_value());
    Request general;
    general.assign(tree);
    for (const Request* request : {&direct, &general}) {
        EXPECT_EQ(num_field(*request, "u", 1), 7);
        EXPECT_EQ(num_field(*request, "i", 1), -7);
        EXPECT_EQ(num_field(*request, "d", 1), 2.5);
        EXPECT_EQ(num_field(*request, "big", 1), 18446744073709551615.0);
        for (const char* name : {"s", "b", "n", "a", "o", "missing", "cap"}) {
            EXPECT_EQ(num_field(*request, name, 30), 30) << name;
        }
    }
}

// The one-pass reader of a tool's inputs gives what num_field gives for each,
// whatever the order, repetition and kinds of the members.
TEST(NumField, AllInputsAtOnceAgreeWithOneByOne) {
    const std::vector<std::string> requests = {
        R"({"tool":"electricity"})",
        R"({"days":0,"watts":350,"hours":24,"rate":0.12})",
        R"({"days":5,"days":"7","watts":1,"watts":2,"Watts":3,"rate":null,"hours":[1]})",
        R"({"hours":1e3,"daysx":4,"day":5,"rate":-0.0,"rate":-1,"days":true})",
    };
    for (const std::string& text : requests) {
        const json::Object tree = object_of(text);
        Request request;
        request.assign(tree);
        const auto all = num_fields(request, kElectricityInputs);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const ToolInput& input = kElectricityInputs[i];
            EXPECT_EQ(std::bit_cast<std::uint64_t>(all[i]),
                      std::bit_cast<std::uint64_t>(num_field(request, input.name, input.number_default)))
                << text << " " << input.name;
        }
    }
}

}  // namespace
