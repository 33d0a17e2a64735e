#include "daemon/dispatch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "daemon/calculator_inputs.hpp"
#include "daemon/catalogue.hpp"
#include "json/event_reader.hpp"
#include "json/reader.hpp"
#include "daemon/request_sink.hpp"
#include "json/writer.hpp"
#include "daemon/tools.hpp"
#include "calculator_goldens.hpp"

namespace {

using namespace tessivo::daemon;
namespace json = tessivo::json;
namespace golden = tessivo::golden;

std::string reply_to(const std::string& request) { return handle_request(request); }

json::Object object_of(const std::string& text) {
    return std::get<json::Object>(std::get<json::Value>(json::parse(text)).data);
}

// The tool table is the golden list: the same tools in the same order, each
// with its catalogue text, its inputs and the members of its replies.
TEST(Catalogue, IsTheGoldenList) {
    ASSERT_EQ(tool_catalogue.size(), golden::kCalculators.size());
    for (std::size_t i = 0; i < tool_catalogue.size(); ++i) {
        const Tool& tool = tool_catalogue[i];
        const golden::Calculator& expected = golden::kCalculators[i];
        SCOPED_TRACE(expected.tool);
        EXPECT_EQ(tool.name, expected.tool);
        EXPECT_EQ(tool.description, expected.description);
        EXPECT_EQ(tool.description.size(), expected.description_bytes);
        // One em dash, and nothing else beyond ASCII.
        EXPECT_EQ(std::count_if(tool.description.begin(), tool.description.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
                  3);
        EXPECT_EQ(tool.description.find("\xE2\x80\x94"), tool.description.rfind("\xE2\x80\x94"));
        std::vector<std::string_view> params, reply;
        for (const ToolInput& input : tool.inputs) params.push_back(input.name);
        for (const ToolOutput& output : tool.outputs) reply.push_back(output.name);
        EXPECT_EQ(params, expected.params);
        EXPECT_EQ(reply, expected.reply);
        EXPECT_EQ(find_tool(tool.name), &tool);
    }
}

// Each member that help lists changes the reply when set (alone, or with the
// other inputs non-zero), so the tool reads it; and it reads nothing else,
// since both come from the one input table.
TEST(Catalogue, HelpListsExactlyWhatEachToolReads) {
    for (const Tool& entry : tool_catalogue) {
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
                if (other.name != member && other.kind == ToolInput::Kind::Number) {
                    others += ",\"" + std::string(other.name) + "\":" + std::to_string(distinct++);
                }
            }
            // A choice set to its second row (or its first, when it has one), a number to a large one.
            const tessivo::ChoiceTable* choice = entry.inputs[i].choice;
            const std::string value =
                choice ? "\"" + std::string(choice->names[choice->names.size() > 1 ? 1 : 0]) + "\"" : "7000000";
            const std::string set = ",\"" + member + "\":" + value;
            const bool read_alone = reply_to(head + "}") != reply_to(head + set + "}");
            const bool read_with_others = reply_to(others + "}") != reply_to(others + set + "}");
            EXPECT_TRUE(read_alone || read_with_others) << entry.name << "." << member;
        }
    }
}

// Both ways a request is read: straight from the text, and from a value tree.
TEST(NumField, OnlyJsonNumbersCount) {
    std::string text = R"({"power":7,"current":-7,"resistance":2.5,"voltage":18446744073709551615,"cost":"12",)"
                       R"("sell":true,"investment":null,"Watts":1,"revenue":[1],"fixed":{"x":1},"pad":3})";
    const json::Object tree = object_of(text);
    Request direct;
    RequestSink sink(direct, text.data() + text.size());
    ASSERT_FALSE(json::read(text, sink).has_value());
    Request general;
    general.assign(tree);
    for (const Request* request : {&direct, &general}) {
        EXPECT_EQ(num_field(*request, "power", 1), 7);
        EXPECT_EQ(num_field(*request, "current", 1), -7);
        EXPECT_EQ(num_field(*request, "resistance", 1), 2.5);
        EXPECT_EQ(num_field(*request, "voltage", 1), 18446744073709551615.0);
        // Texts, literals, arrays and objects, names spelt otherwise, absent
        // members and members no tool reads.
        for (const char* name : {"cost", "sell", "investment", "revenue", "fixed", "watts", "price", "pad"}) {
            EXPECT_EQ(num_field(*request, name, 30), 30) << name;
        }
    }
}

// What a calculator computes from for each number input is what num_field
// gives for it, whatever the order, repetition and kinds of the members.
TEST(NumField, EveryCalculatorReadsItsInputsAsNumFieldDoes) {
    const std::vector<std::string> requests = {
        R"({"tool":"electricity"})",
        R"({"days":0,"watts":350,"hours":24,"rate":0.12,"cost":1,"sell":2,"investment":3,"revenue":4})",
        R"({"days":5,"days":"7","watts":1,"watts":2,"Watts":3,"rate":null,"hours":[1],"power":-1,"voltage":8})",
        R"({"hours":1e3,"daysx":4,"day":5,"rate":-0.0,"rate":-1,"days":true,"fixed":9,"price":8,"variable":7})",
        R"({"current":2,"resistance":4,"input_tokens":5,"output_tokens":6,"model":"gpt-4"})",
    };
    for (const std::string& text : requests) {
        // The request views into the tree, which outlives it.
        const json::Object tree = object_of(text);
        Request request;
        request.assign(tree);
        tessivo::for_each_calculator([&]<std::size_t C>() {
            const auto inputs = calculator_inputs<C>(request);
            for (const auto& input : tessivo::calculator<C>.inputs) {
                if (!input.number) continue;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(inputs.*input.number),
                          std::bit_cast<std::uint64_t>(num_field(request, input.name, input.fallback)))
                    << text << " " << input.name;
            }
        });
    }
}

}  // namespace
