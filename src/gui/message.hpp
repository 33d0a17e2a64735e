#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "calc/break_even.hpp"
#include "calc/electricity.hpp"
#include "calc/margin.hpp"
#include "calc/ohm.hpp"
#include "calc/roi.hpp"
#include "calc/token_cost.hpp"

namespace tessivo::gui {

// An edit of one box: the box's whole new text, for the state's field `kBox`.
#define TESSIVO_EDIT_MESSAGE(Name, box)                   \
    struct Name {                                         \
        static constexpr std::string_view kName = #Name;  \
        static constexpr auto kBox = box;                 \
        std::string text;                                 \
        bool operator==(const Name&) const = default;     \
    }

// A press of an arrow of a model selector: the state's row `kSelected` steps
// by `kStep`, around the model table.
#define TESSIVO_STEP_MESSAGE(Name, selected, step)        \
    struct Name {                                         \
        static constexpr std::string_view kName = #Name;  \
        static constexpr auto kSelected = selected;       \
        static constexpr int kStep = step;                \
        bool operator==(const Name&) const = default;     \
    }

TESSIVO_EDIT_MESSAGE(OhmPower, &OhmState::power);
TESSIVO_EDIT_MESSAGE(OhmCurrent, &OhmState::current);
TESSIVO_EDIT_MESSAGE(OhmResistance, &OhmState::resistance);
TESSIVO_EDIT_MESSAGE(OhmVoltage, &OhmState::voltage);
TESSIVO_EDIT_MESSAGE(MarginCost, &MarginState::cost);
TESSIVO_EDIT_MESSAGE(MarginSell, &MarginState::sell);
TESSIVO_EDIT_MESSAGE(RoiInvestment, &RoiState::investment);
TESSIVO_EDIT_MESSAGE(RoiRevenue, &RoiState::revenue);
// The back arrow steps back.
TESSIVO_STEP_MESSAGE(TokenPrev, &TokenState::model, -1);
TESSIVO_STEP_MESSAGE(TokenNext, &TokenState::model, +1);
TESSIVO_EDIT_MESSAGE(TokenInputTok, &TokenState::input_tokens);
TESSIVO_EDIT_MESSAGE(TokenOutputTok, &TokenState::output_tokens);
TESSIVO_EDIT_MESSAGE(ElecPower, &ElecState::watts);
TESSIVO_EDIT_MESSAGE(ElecHours, &ElecState::hours);
TESSIVO_EDIT_MESSAGE(ElecDays, &ElecState::days);
TESSIVO_EDIT_MESSAGE(ElecRate, &ElecState::rate);
TESSIVO_EDIT_MESSAGE(BeFixed, &BeState::fixed);
TESSIVO_EDIT_MESSAGE(BePrice, &BeState::price);
TESSIVO_EDIT_MESSAGE(BeVariable, &BeState::variable);

#undef TESSIVO_EDIT_MESSAGE
#undef TESSIVO_STEP_MESSAGE

// In the calculators' order: each number input's edit, and a model input's
// two arrows where it stands (gui/bindings.hpp checks it).
using Message = std::variant<OhmPower, OhmCurrent, OhmResistance, OhmVoltage, MarginCost, MarginSell, RoiInvestment,
                             RoiRevenue, TokenPrev, TokenNext, TokenInputTok, TokenOutputTok, ElecPower, ElecHours,
                             ElecDays, ElecRate, BeFixed, BePrice, BeVariable>;

// What an input box calls with its new content.
using MakeMessage = Message (*)(std::string);

template <class Variant>
Message make(std::string text) {
    return Variant{std::move(text)};
}

// What a button sends when pressed: one of the two payload-free variants.
using PressMessage = Message (*)();

template <class Variant>
Message make() {
    return Variant{};
}

// Variant name, and for text variants the payload as a quoted, escaped string:
// OhmPower("12"), TokenNext.
std::string to_text(const Message& message);

}  // namespace tessivo::gui
