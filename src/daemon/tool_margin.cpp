#include "calc/margin.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

Results compute_margin(const Inputs& in) {
    const auto [cost, sell] = in.numbers<catalogue::kMarginInputs>();
    const Margin result = margin_markup(cost, sell);
    return {{result.margin, result.markup, result.profit}};
}

}  // namespace tessivo::daemon
