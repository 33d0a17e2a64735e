// Inputs the fuzz targets once failed on, kept so the faults stay fixed.
#include "json/reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "json/writer.hpp"

namespace {

using namespace tessivo::json;

TEST(FuzzRegression, JsonValuesSurviveWritingAndReadingBack) {
    // "-0" reads as a signed integer; it was written "0", which reads unsigned.
    for (const std::string text : {"-0", "[1,-0,3.5,7e-674407370955,308]", "{\"a\":-0}", "-0.0", "0"}) {
        ParseResult first = parse(text);
        ASSERT_TRUE(std::holds_alternative<Value>(first)) << text;
        const std::string written = to_string(std::get<Value>(first));
        ParseResult second = parse(written);
        ASSERT_TRUE(std::holds_alternative<Value>(second)) << written;
        EXPECT_EQ(std::get<Value>(second), std::get<Value>(first)) << text << " written as " << written;
        EXPECT_EQ(to_string(std::get<Value>(second)), written);
    }
}

}  // namespace
