#pragma once
#include <string>
#include <variant>

namespace tessivo::gui {

// Each edit carries the box's whole new text.
#define TESSIVO_TEXT_MESSAGE(Name) \
    struct Name {                  \
        std::string text;          \
        bool operator==(const Name&) const = default; \
    }

TESSIVO_TEXT_MESSAGE(OhmPower);
TESSIVO_TEXT_MESSAGE(OhmCurrent);
TESSIVO_TEXT_MESSAGE(OhmResistance);
TESSIVO_TEXT_MESSAGE(OhmVoltage);
TESSIVO_TEXT_MESSAGE(MarginCost);
TESSIVO_TEXT_MESSAGE(MarginSell);
TESSIVO_TEXT_MESSAGE(RoiInvestment);
TESSIVO_TEXT_MESSAGE(RoiRevenue);
struct TokenPrev {
    bool operator==(const TokenPrev&) const = default;
};
struct TokenNext {
    bool operator==(const TokenNext&) const = default;
};
TESSIVO_TEXT_MESSAGE(TokenInputTok);
TESSIVO_TEXT_MESSAGE(TokenOutputTok);
TESSIVO_TEXT_MESSAGE(ElecPower);
TESSIVO_TEXT_MESSAGE(ElecHours);
TESSIVO_TEXT_MESSAGE(ElecDays);
TESSIVO_TEXT_MESSAGE(ElecRate);
TESSIVO_TEXT_MESSAGE(BeFixed);
TESSIVO_TEXT_MESSAGE(BePrice);
TESSIVO_TEXT_MESSAGE(BeVariable);

#undef TESSIVO_TEXT_MESSAGE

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
