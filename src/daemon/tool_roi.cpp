#include "calc/roi.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

Results compute_roi(const Inputs& in) {
    const auto [investment, revenue] = in.numbers<catalogue::kRoiInputs>();
    const Roi result = return_on_investment(investment, revenue);
    return {{result.profit, result.roi}};
}

}  // namespace tessivo::daemon
