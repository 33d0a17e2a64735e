#pragma once
#include <cstdint>
#include <string>

namespace tessivo {

struct TokenCost {
    double input_cost = 0;
    double output_cost = 0;
    double total_cost = 0;
};

// Token counts are plain numbers of tokens; prices come from row `model`.
TokenCost token_cost(double input_tokens, double output_tokens, std::uint8_t model);

struct TokenState {
    std::string input_tokens;
    std::string output_tokens;
    std::string input_cost = "$0.00";
    std::string output_cost = "$0.00";
    std::string total_cost = "$0.00";
    std::uint8_t model = 0;

    void recalculate();
    bool operator==(const TokenState&) const = default;
};

}  // namespace tessivo
