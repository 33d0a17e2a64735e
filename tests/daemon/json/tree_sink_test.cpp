#include "daemon/json/tree_sink.hpp"

#include <gtest/gtest.h>

#include <string>

#include "daemon/json/reader.hpp"
#include "daemon/json/writer.hpp"

namespace tessivo::json {
namespace {

std::string kept(std::string text, const Selection& keep) {
    ParseResult result = parse_in_place(text, &keep);
    if (const auto* error = std::get_if<ParseError>(&result)) return error->describe();
    return to_string(std::get<Value>(result));
}

// Scalars only: arrays and objects stored empty.
const Selection kScalars{};
const Selection::Field kInnerFields[] = {{"x", nullptr}};
const Selection kInner{kInnerFields};
const Selection kList{{}, &kScalars};
const Selection::Field kTopFields[] = {{"id", &kScalars}, {"params", &kInner}, {"all", nullptr}, {"list", &kList}};
const Selection kTop{kTopFields, &kScalars};

TEST(TreeSink, KeepsOnlyWhatTheSelectionNames) {
    EXPECT_EQ(kept(R"({"id":7,"params":{"x":[1,{"y":2}],"z":[3]},"other":{"deep":[[1]]},"all":{"a":[1]}})", kTop),
              R"({"all":{"a":[1]},"id":7,"params":{"x":[1,{"y":2}]}})");
    // A kept value with nothing kept inside still shows its kind.
    EXPECT_EQ(kept(R"({"id":{"a":1},"params":[1,2],"list":[1,[2],{"b":3}]})", kTop),
              R"({"id":{},"list":[1,[],{}],"params":[]})");
    // Elements of a top-level array, repeated keys, the later member winning.
    EXPECT_EQ(kept(R"([{"id":1,"id":"two"},5])", kTop), R"([{},5])");
    EXPECT_EQ(kept(R"({"id":1,"skip":[{"id":3}],"id":"two"})", kTop), R"({"id":"two"})");
    // Errors are the reader's, whatever is kept.
    EXPECT_EQ(kept(R"({"other":[1,]})", kTop), "trailing comma at line 1 column 13");
}

TEST(TreeSink, WithoutSelectionKeepsTheWholeDocument) {
    const std::string text = R"({"a":[1,-2,2.5,"s",true,false,null,{}],"b":{"c":[[]]}})";
    ParseResult result = parse(text);
    ASSERT_TRUE(std::holds_alternative<Value>(result));
    EXPECT_EQ(to_string(std::get<Value>(result)), text);
}

}  // namespace
}  // namespace tessivo::json
