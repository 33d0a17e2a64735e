#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/calculator.hpp"
#include "calc/models.hpp"

namespace tessivo {

struct TokenInputs {
    ModelRow model{};  // the first row
    double input_tokens = 0;
    double output_tokens = 0;
};

struct TokenCost {
    double input_cost = 0;
    double output_cost = 0;
    double total_cost = 0;
    std::string_view model;  // the row's name
};

// Token counts are plain numbers of tokens; prices come from the model's row.
TokenCost token_cost(const TokenInputs& in);

struct TokenState {
    std::string input_tokens;
    std::string output_tokens;
    std::string input_cost = "$0.00";
    std::string output_cost = "$0.00";
    std::string total_cost = "$0.00";
    ModelRow model{};  // the first row

    void recalculate();
    bool operator==(const TokenState&) const = default;
};

using TokenCalculator = Calculator<TokenInputs, TokenCost, TokenState>;

inline constexpr TokenCalculator::Input kTokenInputs[] = {
    {.name = "model", .meaning = "model name", .choice = choice_input<&TokenInputs::model, &TokenState::model>()},
    {.name = "input_tokens", .meaning = "number of input tokens", .number = &TokenInputs::input_tokens,
     .caption = "Input Tokens", .box = &TokenState::input_tokens},
    {.name = "output_tokens", .meaning = "number of output tokens", .number = &TokenInputs::output_tokens,
     .caption = "Output Tokens", .box = &TokenState::output_tokens},
};

inline constexpr TokenCalculator::Result kTokenResults[] = {
    {.name = "input_cost", .format = Format::Money, .meaning = "cost of the input tokens, such as \"$2.50\"",
     .number = &TokenCost::input_cost, .shown = &TokenState::input_cost},
    {.name = "output_cost", .format = Format::Money, .meaning = "cost of the output tokens, such as \"$10.00\"",
     .number = &TokenCost::output_cost, .shown = &TokenState::output_cost},
    {.name = "total_cost", .format = Format::Money, .meaning = "cost of all tokens, such as \"$12.50\"",
     .number = &TokenCost::total_cost, .shown = &TokenState::total_cost},
    // The card shows it in the model selector.
    {.name = "model", .format = Format::Text, .meaning = "name of the model priced", .text = &TokenCost::model,
     .row_name = true},
};

inline constexpr TokenCalculator::Item kTokenCard[] = {
    selector<TokenState>(),
    block(&TokenState::input_tokens, &TokenState::input_cost),
    block(&TokenState::output_tokens, &TokenState::output_cost),
    output_row("Total Cost", &TokenState::total_cost),
};

inline constexpr TokenCalculator kTokenCost{
    .name = "token_cost",
    .description = "AI Token Cost \u2014 estimate LLM API costs per million tokens (GPT-4o, Claude 3.5 Sonnet, etc.).",
    .inputs = kTokenInputs,
    .results = kTokenResults,
    .compute = token_cost,
    .card = {.key = "token",
             .title = "AI Token Cost Estimator",
             .description = "Compare per-million-token pricing across 6 major LLMs (GPT-4o, Claude 3.5 Sonnet, etc.).",
             .column = Column::Right,
             .items = kTokenCard},
};
static_assert(described_well<kTokenCost>);

}  // namespace tessivo
