#include "gui/app.hpp"

#include <cstdint>
#include <variant>

#include "calc/models.hpp"

namespace tessivo::gui {

namespace {

constexpr std::uint8_t kLastModel = kModels.size() - 1;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

template <class State>
void store(State& state, std::string& field, const std::string& text) {
    field = text;
    state.recalculate();
}

}  // namespace

// Literal texts rather than recalculate: the window opens with exactly these.
App new_app() {
    return App{
        .ohm = OhmState{.power = "", .current = "", .resistance = "", .voltage = "",
                        .power_out = "0 Watts(W)", .current_out = "0 Amps(A)",
                        .resistance_out = "0 Ohms(\u03A9)", .voltage_out = "0 Volts(V)"},
        .margin = MarginState{.cost = "", .sell = "", .profit = "0", .margin = "0 %", .markup = "0 %"},
        .roi = RoiState{.investment = "", .revenue = "", .profit = "0", .roi = "0 %"},
        .token = TokenState{.input_tokens = "", .output_tokens = "", .input_cost = "$0.00",
                            .output_cost = "$0.00", .total_cost = "$0.00", .model = 0},
        .elec = ElecState{.watts = "", .hours = "", .days = "", .rate = "", .daily_kwh = "0 kWh",
                          .monthly_kwh = "0 kWh", .monthly_cost = "$0.00", .yearly_cost = "$0.00"},
        .be = BeState{.fixed = "", .price = "", .variable = "", .units = "0", .revenue = "$0.00"},
    };
}

void update(App& app, const Message& message) {
    std::visit(
        Overloaded{
            [&](const OhmPower& m) { store(app.ohm, app.ohm.power, m.text); },
            [&](const OhmCurrent& m) { store(app.ohm, app.ohm.current, m.text); },
            [&](const OhmResistance& m) { store(app.ohm, app.ohm.resistance, m.text); },
            [&](const OhmVoltage& m) { store(app.ohm, app.ohm.voltage, m.text); },
            [&](const MarginCost& m) { store(app.margin, app.margin.cost, m.text); },
            [&](const MarginSell& m) { store(app.margin, app.margin.sell, m.text); },
            [&](const RoiInvestment& m) { store(app.roi, app.roi.investment, m.text); },
            [&](const RoiRevenue& m) { store(app.roi, app.roi.revenue, m.text); },
            // The back arrow steps back; both arrows wrap around the table.
            [&](const TokenPrev&) {
                app.token.model = app.token.model == 0 ? kLastModel : app.token.model - 1;
                app.token.recalculate();
            },
            [&](const TokenNext&) {
                app.token.model = app.token.model >= kLastModel ? 0 : app.token.model + 1;
                app.token.recalculate();
            },
            [&](const TokenInputTok& m) { store(app.token, app.token.input_tokens, m.text); },
            [&](const TokenOutputTok& m) { store(app.token, app.token.output_tokens, m.text); },
            [&](const ElecPower& m) { store(app.elec, app.elec.watts, m.text); },
            [&](const ElecHours& m) { store(app.elec, app.elec.hours, m.text); },
            [&](const ElecDays& m) { store(app.elec, app.elec.days, m.text); },
            [&](const ElecRate& m) { store(app.elec, app.elec.rate, m.text); },
            [&](const BeFixed& m) { store(app.be, app.be.fixed, m.text); },
            [&](const BePrice& m) { store(app.be, app.be.price, m.text); },
            [&](const BeVariable& m) { store(app.be, app.be.variable, m.text); },
        },
        message);
}

}  // namespace tessivo::gui
