// The window and the daemon must show the same texts for the same numbers.
#include "daemon/dispatch.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "calc/calculators.hpp"
#include "calc/models.hpp"
#include "json/reader.hpp"

namespace {

namespace json = tessivo::json;
using tessivo::daemon::handle_request;

// Shortest text that reads back as the same double, for both front ends.
std::string text_of(double value) {
    // In JSON "-0" is an integer, and an integer zero has no sign.
    if (value == 0 && std::signbit(value)) return "-0.0";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string field(const json::Object& reply, std::string_view name) {
    const json::Value* value = reply.find(name);
    return value && value->as_string() ? *value->as_string() : "<missing " + std::string(name) + ">";
}

class Sample {
public:
    explicit Sample(unsigned seed) : random_(seed) {}

    // Zeros, small integers, money-like amounts, huge and tiny magnitudes.
    double next() {
        switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
        case 0: return 0.0;
        case 1: return std::uniform_int_distribution<int>(-20, 200)(random_);
        case 2: return std::round(std::uniform_real_distribution<double>(-5000, 5000)(random_) * 100) / 100;
        case 3: return std::uniform_real_distribution<double>(-1, 1)(random_);
        case 4: return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random_),
                                  std::uniform_int_distribution<int>(-1074, 1023)(random_));
        default: {
            std::uint64_t bits = random_();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return std::isfinite(value) ? value : 1.0;  // JSON numbers are finite
        }
        }
    }

private:
    std::mt19937_64 random_;
};

// The daemon's reply to a request line for `tool` with these members, each
// number written as the shortest text that reads back the same, as typed into
// the window.
json::Object reply(std::string_view tool, std::initializer_list<std::pair<const char*, double>> members) {
    std::string line = "{\"tool\":\"" + std::string(tool) + "\"";
    for (const auto& [name, value] : members) line += ",\"" + std::string(name) + "\":" + text_of(value);
    line += "}";
    json::ParseResult parsed = json::parse(handle_request(line));
    if (const json::Object* object = std::get<json::Value>(parsed).as_object()) return *object;
    return {};
}

constexpr int kRounds = 3000;

// Every calculator: the same numbers typed into its boxes and sent as its
// members give the same result texts, and the same model by its row and by
// its name; where the daemon refuses the inputs, the window shows the results
// of zeros.
TEST(ToolsMatchStates, EveryResultOfEveryCalculator) {
    Sample sample(20261221);
    tessivo::for_each_calculator([&]<std::size_t C>() {
        const auto& described = tessivo::calculator<C>;
        using Calculator = std::remove_cvref_t<decltype(described)>;
        SCOPED_TRACE(described.name);
        for (int round = 0; round < kRounds && !HasFailure(); ++round) {
            typename Calculator::State state;
            typename Calculator::Inputs inputs{};
            std::string line = "{\"tool\":\"" + std::string(described.name) + "\"";
            for (const auto& input : described.inputs) {
                line += ",\"" + std::string(input.name) + "\":";
                if (input.number) {
                    const double value = sample.next();
                    state.*input.box = text_of(value);
                    inputs.*input.number = value;
                    line += text_of(value);
                } else {
                    const tessivo::ChoiceTable& table = *input.choice.table;
                    const std::size_t row = static_cast<std::size_t>(round) % table.names.size();
                    input.choice.select(state, row);
                    input.choice.enter(inputs, row);
                    line += "\"" + std::string(table.names[row]) + "\"";
                }
            }
            state.recalculate();
            json::ParseResult parsed = json::parse(handle_request(line + "}"));
            const json::Object* answer = std::get<json::Value>(parsed).as_object();
            ASSERT_NE(answer, nullptr) << line;

            const bool refused = described.accepts && !described.accepts(inputs);
            EXPECT_EQ(field(*answer, "error"), refused ? described.refusal : "<missing error>") << line;
            for (const auto& result : described.results) {
                if (!result.shown) continue;
                if (refused) {
                    EXPECT_EQ(state.*result.shown, formatted(result, typename Calculator::Values{})) << line;
                } else {
                    EXPECT_EQ(field(*answer, result.name), state.*result.shown) << line;
                }
            }
            // The row the window shows is the one the reply names.
            for (const auto& input : described.inputs) {
                if (input.choice.present && !refused) {
                    EXPECT_EQ(field(*answer, input.name), input.choice.table->names[input.choice.selected(state)])
                        << line;
                }
            }
        }
    });
}

// An absent days member and an empty days box both mean 30.
TEST(ToolsMatchStates, DefaultsAgree) {
    tessivo::ElecState elec{"350", "24", "", "0.12"};
    elec.recalculate();
    EXPECT_EQ(field(reply("electricity", {{"watts", 350}, {"hours", 24}, {"rate", 0.12}}), "monthly_cost"),
              elec.monthly_cost);
    EXPECT_EQ(elec.monthly_cost, "$30.24");
}

}  // namespace
