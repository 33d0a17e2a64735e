#include "calc/formats.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tessivo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FormatCase {
    double value;
    std::string expected;
};

TEST(TrimF, RoundsTheExactBinaryValueAndTrims) {
    const std::vector<FormatCase> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {100, "100"},
        {12.5, "12.5"},
        {-2.5, "-2.5"},
        {2.0 / 3, "0.66667"},
        {1.0 / 3, "0.33333"},
        {12.3456789, "12.34568"},
        {0.1 + 0.2, "0.3"},
        {9.999995, "10"},
        {0.00001, "0.00001"},
        {-0.00001, "-0.00001"},
        {0.000015, "0.00002"},
        {0.015625, "0.01562"},
        {3.0 / 64, "0.04688"},
        {-0.015625, "-0.01562"},
        {0.000005, "0.00001"},       // binary value just above the tie
        {0.0000050000000000000004, "0.00001"},
        {0.000025, "0.00003"},       // binary value above the tie
        {0.0000001, "0"},
        {-0.0000001, "0"},
        {-0.000004, "0"},
        // 1000 and more: sixteen digits, the leading zeros of the first eight skipped.
        {1000.5, "1000.5"},
        {1000.00001, "1000.00001"},
        {-1234.000001, "-1234"},
        {99999.999995, "100000"},
        {99999999.99999, "99999999.99999"},
        {100000000.5, "100000000.5"},
        {106909839.36, "106909839.36"},
        {12345678901.23456, "12345678901.23456"},
        {99999999999.99998, "99999999999.99998"},
        {123456789012.5, "123456789012.5"},
        {10000000000000.03125, "10000000000000.03125"},
        {1e12, "1000000000000"},
        {1.5e15, "1500000000000000"},
        {1e21, "1000000000000000000000"},
        {1e23, "99999999999999991611392"},
        {-1e23, "-99999999999999991611392"},
        {std::numeric_limits<double>::denorm_min(), "0"},
        {-std::numeric_limits<double>::denorm_min(), "0"},
        {kNaN, "NaN"},
        {-kNaN, "NaN"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, trim_f(c.value)) << c.value;
        EXPECT_EQ(c.expected, fmt_num(c.value)) << c.value;
    }
}

TEST(TrimF, WritesEveryIntegerDigitOfHugeValues) {
    const std::string text = trim_f(1e300);
    EXPECT_EQ("1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160",
              text);
    const std::string max = trim_f(std::numeric_limits<double>::max());
    EXPECT_EQ(309u, max.size());
    EXPECT_EQ("17976931348623157", max.substr(0, 17));
    EXPECT_EQ(310u, trim_f(-std::numeric_limits<double>::max()).size());
}

TEST(FmtNum, IntegerBranchMatchesTrimF) {
    const std::vector<double> values = {0.0, -0.0, 1, -1, 999999999999.0, -999999999999.0,
                                        1e12, -1e12, 4503599627370496.0, 123456789.0,
                                        0.5, -0.5, 999999999999.5};
    for (double value : values) EXPECT_EQ(trim_f(value), fmt_num(value)) << value;
    EXPECT_EQ("-999999999999", fmt_num(-999999999999.0));
}

TEST(FmtEng, AppendsOneSpaceAndTheUnit) {
    EXPECT_EQ("16 Watts(W)", fmt_eng(16, kWatts));
    EXPECT_EQ("2.5 Amps(A)", fmt_eng(2.5, kAmps));
    EXPECT_EQ("0 Ohms(\u03A9)", fmt_eng(0, kOhms));
    EXPECT_EQ("0 Ohms(Ω)", fmt_eng(-0.0, "Ohms(Ω)"));
    EXPECT_EQ("0 kWh", fmt_eng(0.0000001, kKwh));
    EXPECT_EQ("0.0002 kWh", fmt_eng(0.0002, kKwh));
    EXPECT_EQ("15000 Watts(W)", fmt_eng(15000, kWatts));
    EXPECT_EQ("-8 Volts(V)", fmt_eng(-8, kVolts));
    EXPECT_EQ("NaN Volts(V)", fmt_eng(kNaN, kVolts));
    EXPECT_EQ("inf Watts(W)", fmt_eng(kInf, kWatts));
    EXPECT_EQ("-inf Watts(W)", fmt_eng(-kInf, kWatts));
    EXPECT_EQ("3 ", fmt_eng(3, ""));
    // Longest number and a long unit together.
    const std::string unit(200, 'u');
    EXPECT_EQ(trim_f(-std::numeric_limits<double>::max()) + " " + unit,
              fmt_eng(-std::numeric_limits<double>::max(), unit));
}

TEST(FmtMoney, TwoDecimalsTiesToEven) {
    const std::vector<FormatCase> cases = {
        {0, "$0.00"},
        {1234.5, "$1234.50"},
        {1000000, "$1000000.00"},
        {99999999.99999, "$100000000.00"},
        {12345678901.23456, "$12345678901.23"},
        {-106909839.36, "$-106909839.36"},
        {0.125, "$0.12"},
        {0.375, "$0.38"},
        {2.675, "$2.67"},
        {-3, "$-3.00"},
        {-0.001, "$-0.00"},
        {-0.0, "$-0.00"},
        {-0.005, "$-0.01"},  // binary value just beyond the tie
        {1e23, "$99999999999999991611392.00"},
        {kNaN, "$NaN"},
        {-kNaN, "$NaN"},
        {kInf, "$inf"},
        {-kInf, "$-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, fmt_money(c.value)) << c.value;
    EXPECT_EQ(1u + 301 + 3, fmt_money(1e300).size());
}

TEST(FmtPct, TrimFAndPercentSign) {
    const std::vector<FormatCase> cases = {
        {25, "25 %"}, {0, "0 %"}, {-50, "-50 %"}, {100.0 / 3, "33.33333 %"},
        {-0.0, "0 %"}, {kNaN, "NaN %"}, {-kInf, "-inf %"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, fmt_pct(c.value)) << c.value;
}

}  // namespace
}  // namespace tessivo
