#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "subprocess.hpp"

namespace {

using tessivo::testing::ProcessOptions;
using tessivo::testing::run_process;
using tessivo::testing::tessivo_binary;

const std::string kOhm24 =
    R"j({"current":"2 Amps(A)","power":"16 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm","voltage":"8 Volts(V)"})j";
// The exact value of the double nearest 1e200.
const std::string k1e200 =
    "99999999999999996973312221251036165947450327545502362648241750950346848435554075534196338404706251868027512415973882408182135734368278484639385041047239877871023591066789981811181813306167128854888448";
const std::string kGpt4o250 =
    R"j({"input_cost":"$2.50","model":"GPT-4o","output_cost":"$0.00","tool":"token_cost","total_cost":"$2.50"})j";

const std::vector<std::pair<std::string, std::string>> kCalls = {
    {R"j({"tool":"ohm","current":2,"resistance":4})j", kOhm24},
    {R"j({"tool":"ohm","power":100,"resistance":50})j",
     R"j({"current":"1.41421 Amps(A)","power":"100 Watts(W)","resistance":"50 Ohms(Ω)","tool":"ohm","voltage":"70.71068 Volts(V)"})j"},
    {R"j({"tool":"ohm","current":2,"resistance":4,"voltage":100})j", kOhm24},
    {R"j({"tool":"ohm","current":3})j",
     R"j({"current":"3 Amps(A)","power":"0 Watts(W)","resistance":"0 Ohms(Ω)","tool":"ohm","voltage":"0 Volts(V)"})j"},
    {R"j({"tool":"ohm","power":-5,"current":2})j", R"j({"error":"power and resistance must be non-negative"})j"},
    {R"j({"tool":"ohm","resistance":-0.5,"current":2})j", R"j({"error":"power and resistance must be non-negative"})j"},
    {R"j({"tool":"ohm","current":-2,"resistance":4})j",
     R"j({"current":"-2 Amps(A)","power":"16 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm","voltage":"-8 Volts(V)"})j"},
    {R"j({"tool":"ohm","power":0,"resistance":0,"current":2,"voltage":10})j",
     R"j({"current":"2 Amps(A)","power":"20 Watts(W)","resistance":"5 Ohms(Ω)","tool":"ohm","voltage":"10 Volts(V)"})j"},
    {R"j({"tool":"ohm","power":-0.0,"current":2,"resistance":4})j", kOhm24},
    // Huge values keep all their integer digits.
    {R"j({"tool":"ohm","current":1e200,"resistance":1e200})j",
     "{\"current\":\"" + k1e200 + " Amps(A)\",\"power\":\"inf Watts(W)\",\"resistance\":\"" + k1e200 +
         " Ohms(Ω)\",\"tool\":\"ohm\",\"voltage\":\"inf Volts(V)\"}"},
    {R"j({"tool":"ohm","Current":2,"resistance":4})j",
     R"j({"current":"0 Amps(A)","power":"0 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm","voltage":"0 Volts(V)"})j"},
    {R"j({"tool":"ohm","current":"2","resistance":4})j",
     R"j({"current":"0 Amps(A)","power":"0 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm","voltage":"0 Volts(V)"})j"},
    {R"j({"tool":"margin","cost":60,"sell":100})j", R"j({"margin":"40 %","markup":"66.66667 %","profit":"40","tool":"margin"})j"},
    {R"j({"tool":"margin","cost":10})j", R"j({"margin":"0 %","markup":"-100 %","profit":"-10","tool":"margin"})j"},
    {R"j({"tool":"roi","investment":1000,"revenue":1500})j", R"j({"profit":"500","roi":"50 %","tool":"roi"})j"},
    {R"j({"tool":"roi","investment":"1000","revenue":1500})j", R"j({"profit":"1500","roi":"0 %","tool":"roi"})j"},
    {R"j({"tool":"roi","investment":true,"revenue":[1],"x":{}})j", R"j({"profit":"0","roi":"0 %","tool":"roi"})j"},
    {R"j({"tool":"break_even","fixed":1000,"price":50,"variable":30})j",
     R"j({"revenue":"$2500.00","tool":"break_even","units":"50"})j"},
    {R"j({"tool":"break_even","fixed":1000,"price":30,"variable":50})j",
     R"j({"revenue":"$-1500.00","tool":"break_even","units":"-50"})j"},
    {R"j({"tool":"break_even","fixed":100,"price":3})j", R"j({"revenue":"$100.00","tool":"break_even","units":"33.33333"})j"},
    {R"j({"tool":"electricity","watts":350,"hours":24,"rate":0.12})j",
     R"j({"daily_kwh":"8.4 kWh","monthly_cost":"$30.24","monthly_kwh":"252 kWh","tool":"electricity","yearly_cost":"$362.88"})j"},
    {R"j({"tool":"electricity","watts":350,"hours":24,"days":0,"rate":0.12})j",
     R"j({"daily_kwh":"8.4 kWh","monthly_cost":"$0.00","monthly_kwh":"0 kWh","tool":"electricity","yearly_cost":"$0.00"})j"},
    {R"j({"tool":"electricity","watts":350,"hours":24,"days":null,"rate":0.12})j",
     R"j({"daily_kwh":"8.4 kWh","monthly_cost":"$30.24","monthly_kwh":"252 kWh","tool":"electricity","yearly_cost":"$362.88"})j"},
    {R"j({"tool":"electricity","watts":1e308,"hours":10})j",
     R"j({"daily_kwh":"inf kWh","monthly_cost":"$NaN","monthly_kwh":"inf kWh","tool":"electricity","yearly_cost":"$NaN"})j"},
    {R"j({"tool":"token_cost","model":"claude 3 opus","input_tokens":1000000,"output_tokens":500000})j",
     R"j({"input_cost":"$15.00","model":"Claude 3 Opus","output_cost":"$37.50","tool":"token_cost","total_cost":"$52.50"})j"},
    {R"j({"tool":"token_cost","model":"gpt-5","input_tokens":1000000})j", kGpt4o250},
    {R"j({"tool":"token_cost","model":" gpt-4o","input_tokens":1000000})j", kGpt4o250},
    {R"j({"tool":"token_cost","model":42,"input_tokens":1000000})j", kGpt4o250},
    {R"j({"tool":"token_cost","model":"CLAUDE 3 HAI\u212aU","output_tokens":1e6})j",
     R"j({"input_cost":"$0.00","model":"Claude 3 Haiku","output_cost":"$1.25","tool":"token_cost","total_cost":"$1.25"})j"},
    {R"j({"tool":"token_cost"})j",
     R"j({"input_cost":"$0.00","model":"GPT-4o","output_cost":"$0.00","tool":"token_cost","total_cost":"$0.00"})j"},
};

TEST(ToolCalls, WholeExchanges) {
    std::string input, expected;
    for (const auto& [request, reply] : kCalls) {
        input += request + "\n";
        expected += reply + "\n";
    }
    ProcessOptions options;
    options.args = {"--daemon"};
    options.input = input;
    auto result = run_process(tessivo_binary(), options);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
