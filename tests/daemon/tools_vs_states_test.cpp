// The window and the daemon must show the same texts for the same numbers.
#include "daemon/dispatch.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "calc/break_even.hpp"
#include "calc/electricity.hpp"
#include "calc/margin.hpp"
#include "calc/models.hpp"
#include "calc/ohm.hpp"
#include "calc/roi.hpp"
#include "calc/token_cost.hpp"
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
// the window. Extra members go in as they are.
json::Object reply(std::string_view tool, std::initializer_list<std::pair<const char*, double>> members,
                   const std::string& extra = "") {
    std::string line = "{\"tool\":\"" + std::string(tool) + "\"";
    for (const auto& [name, value] : members) line += ",\"" + std::string(name) + "\":" + text_of(value);
    line += extra + "}";
    json::ParseResult parsed = json::parse(handle_request(line));
    if (const json::Object* object = std::get<json::Value>(parsed).as_object()) return *object;
    return {};
}

constexpr int kRounds = 3000;

TEST(ToolsMatchStates, OhmMarginRoiBreakEven) {
    Sample sample(20261221);
    for (int round = 0; round < kRounds; ++round) {
        const double a = sample.next(), b = sample.next(), c = sample.next(), d = sample.next();

        tessivo::OhmState ohm{text_of(a), text_of(b), text_of(c), text_of(d)};
        ohm.recalculate();
        const json::Object ohm_reply =
            reply("ohm", {{"power", a}, {"current", b}, {"resistance", c}, {"voltage", d}});
        if (a < 0 || c < 0) {
            EXPECT_EQ(field(ohm_reply, "error"), "power and resistance must be non-negative");
        } else {
            EXPECT_EQ(field(ohm_reply, "power"), ohm.power_out);
            EXPECT_EQ(field(ohm_reply, "current"), ohm.current_out);
            EXPECT_EQ(field(ohm_reply, "resistance"), ohm.resistance_out);
            EXPECT_EQ(field(ohm_reply, "voltage"), ohm.voltage_out);
        }

        tessivo::MarginState margin{text_of(a), text_of(b)};
        margin.recalculate();
        const json::Object margin_reply = reply("margin", {{"cost", a}, {"sell", b}});
        EXPECT_EQ(field(margin_reply, "profit"), margin.profit);
        EXPECT_EQ(field(margin_reply, "margin"), margin.margin);
        EXPECT_EQ(field(margin_reply, "markup"), margin.markup);

        tessivo::RoiState roi{text_of(c), text_of(d)};
        roi.recalculate();
        const json::Object roi_reply = reply("roi", {{"investment", c}, {"revenue", d}});
        EXPECT_EQ(field(roi_reply, "profit"), roi.profit);
        EXPECT_EQ(field(roi_reply, "roi"), roi.roi);

        tessivo::BeState be{text_of(a), text_of(b), text_of(c)};
        be.recalculate();
        const json::Object be_reply = reply("break_even", {{"fixed", a}, {"price", b}, {"variable", c}});
        EXPECT_EQ(field(be_reply, "units"), be.units);
        EXPECT_EQ(field(be_reply, "revenue"), be.revenue);
        if (HasFailure()) break;
    }
}

TEST(ToolsMatchStates, ElectricityAndTokenCost) {
    Sample sample(1221);
    for (int round = 0; round < kRounds; ++round) {
        const double w = sample.next(), h = sample.next(), d = sample.next(), r = sample.next();

        tessivo::ElecState elec{text_of(w), text_of(h), text_of(d), text_of(r)};
        elec.recalculate();
        const json::Object elec_reply =
            reply("electricity", {{"watts", w}, {"hours", h}, {"days", d}, {"rate", r}});
        EXPECT_EQ(field(elec_reply, "daily_kwh"), elec.daily_kwh);
        EXPECT_EQ(field(elec_reply, "monthly_kwh"), elec.monthly_kwh);
        EXPECT_EQ(field(elec_reply, "monthly_cost"), elec.monthly_cost);
        EXPECT_EQ(field(elec_reply, "yearly_cost"), elec.yearly_cost);

        const auto row = static_cast<std::uint8_t>(round % tessivo::kModels.size());
        tessivo::TokenState token{text_of(w), text_of(h)};
        token.model = row;
        token.recalculate();
        const json::Object token_reply = reply("token_cost", {{"input_tokens", w}, {"output_tokens", h}},
                                               ",\"model\":\"" + std::string(tessivo::model_name(row)) + "\"");
        EXPECT_EQ(field(token_reply, "model"), tessivo::model_name(row));
        EXPECT_EQ(field(token_reply, "input_cost"), token.input_cost);
        EXPECT_EQ(field(token_reply, "output_cost"), token.output_cost);
        EXPECT_EQ(field(token_reply, "total_cost"), token.total_cost);
        if (HasFailure()) break;
    }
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
