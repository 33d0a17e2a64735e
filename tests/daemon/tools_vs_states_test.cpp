// The window and the daemon must show the same texts for the same numbers.
#include "daemon/tools.hpp"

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

namespace {

namespace json = tessivo::json;
namespace tools = tessivo::daemon::tools;

// Shortest text that reads back as the same double, for both front ends.
std::string text_of(double value) {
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

    json::Object request(std::initializer_list<std::pair<const char*, double>> members) {
        json::Object object;
        for (const auto& [name, value] : members) object.set(name, json::Value(value));
        return object;
    }

private:
    std::mt19937_64 random_;
};

constexpr int kRounds = 3000;

TEST(ToolsMatchStates, OhmMarginRoiBreakEven) {
    Sample sample(20261221);
    for (int round = 0; round < kRounds; ++round) {
        const double a = sample.next(), b = sample.next(), c = sample.next(), d = sample.next();

        tessivo::OhmState ohm{text_of(a), text_of(b), text_of(c), text_of(d)};
        ohm.recalculate();
        const json::Object ohm_reply =
            tools::ohm(sample.request({{"power", a}, {"current", b}, {"resistance", c}, {"voltage", d}}));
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
        const json::Object margin_reply = tools::margin(sample.request({{"cost", a}, {"sell", b}}));
        EXPECT_EQ(field(margin_reply, "profit"), margin.profit);
        EXPECT_EQ(field(margin_reply, "margin"), margin.margin);
        EXPECT_EQ(field(margin_reply, "markup"), margin.markup);

        tessivo::RoiState roi{text_of(c), text_of(d)};
        roi.recalculate();
        const json::Object roi_reply = tools::roi(sample.request({{"investment", c}, {"revenue", d}}));
        EXPECT_EQ(field(roi_reply, "profit"), roi.profit);
        EXPECT_EQ(field(roi_reply, "roi"), roi.roi);

        tessivo::BeState be{text_of(a), text_of(b), text_of(c)};
        be.recalculate();
        const json::Object be_reply = tools::break_even(sample.request({{"fixed", a}, {"price", b}, {"variable", c}}));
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
            tools::electricity(sample.request({{"watts", w}, {"hours", h}, {"days", d}, {"rate", r}}));
        EXPECT_EQ(field(elec_reply, "daily_kwh"), elec.daily_kwh);
        EXPECT_EQ(field(elec_reply, "monthly_kwh"), elec.monthly_kwh);
        EXPECT_EQ(field(elec_reply, "monthly_cost"), elec.monthly_cost);
        EXPECT_EQ(field(elec_reply, "yearly_cost"), elec.yearly_cost);

        const auto row = static_cast<std::uint8_t>(round % tessivo::kModels.size());
        tessivo::TokenState token{text_of(w), text_of(h)};
        token.model = row;
        token.recalculate();
        json::Object request = sample.request({{"input_tokens", w}, {"output_tokens", h}});
        request.set("model", json::Value(tessivo::model_name(row)));
        const json::Object token_reply = tools::token_cost(request);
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
    json::Object request;
    request.set("watts", json::Value(350.0));
    request.set("hours", json::Value(std::uint64_t{24}));
    request.set("rate", json::Value(0.12));
    EXPECT_EQ(field(tools::electricity(request), "monthly_cost"), elec.monthly_cost);
    EXPECT_EQ(elec.monthly_cost, "$30.24");
}

}  // namespace
