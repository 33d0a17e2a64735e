#include <benchmark/benchmark.h>

#include <string>

#include "gui/app.hpp"
#include "gui/view.hpp"

namespace {

using namespace tessivo::gui;

// One keystroke as the window handles it: the box's new text goes through
// update, then the whole tree is rebuilt.
void KeystrokeUpdateAndView(benchmark::State& state) {
    App app = new_app();
    update(app, OhmCurrent{"2"});
    const std::string texts[2] = {"4", "47"};
    std::size_t i = 0;
    for (auto _ : state) {
        update(app, OhmResistance{texts[i ^= 1]});
        ui::Node tree = view(app);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(KeystrokeUpdateAndView);

void ViewOnly(benchmark::State& state) {
    const App app = new_app();
    for (auto _ : state) {
        ui::Node tree = view(app);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(ViewOnly);

void UpdateOnly(benchmark::State& state) {
    App app = new_app();
    const std::string texts[2] = {"1500", "15000"};
    std::size_t i = 0;
    for (auto _ : state) {
        update(app, ElecPower{texts[i ^= 1]});
        benchmark::DoNotOptimize(app);
    }
}
BENCHMARK(UpdateOnly);

}  // namespace
