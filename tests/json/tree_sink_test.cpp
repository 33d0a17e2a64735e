/*
 * Parses one nested document into a tree and writes it back; the text returns byte for byte
 * because it is already compact with sorted keys.
 */
#include "json/tree_sink.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace tessivo::json {
namespace {

TEST(TreeSink, KeepsTheWholeDocument) {
    const std::string text = R"({"a":[1,-2,2.5,"s",true,false,null,{}],"b":{"c":[[]]}})";
    ParseResult result = parse(text);
    ASSERT_TRUE(std::holds_alternative<Value>(result));
    EXPECT_EQ(to_string(std::get<Value>(result)), text);
}

}  // namespace
}  // namespace tessivo::json
