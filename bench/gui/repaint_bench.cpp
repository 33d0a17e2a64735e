// From a keystroke in a box to the window painted again, on real widgets
// offscreen: the key event, update and view, the texts patched onto the
// widgets, then the layout and the repaint that the event loop does next.
// With --keystrokes=N it types N keystrokes without the benchmark library and
// ends, for callgrind (bench/gui_keystroke_instructions.sh).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <cstring>

#include "gui/qt/theme.hpp"
#include "gui/qt/window.hpp"

namespace {

using tessivo::gui::qt::Window;

// The power box of the electricity card, with hours, days and rate filled in
// so that every keystroke changes the card's four results.
QLineEdit* ready_box(Window& window) {
    for (auto [key, text] : {std::pair{"elec.hours.input", "10"}, {"elec.days.input", "30"},
                             {"elec.rate.input", "0.15"}, {"elec.watts.input", "35"}}) {
        auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(key));
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    QApplication::processEvents();
    return window.findChild<QLineEdit*>(QStringLiteral("elec.watts.input"));
}

// Typing one digit, then taking it back, so the results change every time.
// Kept whole, so that callgrind can count it alone.
[[gnu::noinline]] void keystroke(QLineEdit* box, bool type) {
    QTest::keyClick(box, type ? Qt::Key_0 : Qt::Key_Backspace);
    QApplication::processEvents();  // layout and paint
}

void KeystrokeToRepaint(benchmark::State& state) {
    Window window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window was not exposed");
    QLineEdit* box = ready_box(window);
    bool type = true;
    for (auto _ : state) {
        keystroke(box, type);
        type = !type;
    }
}
BENCHMARK(KeystrokeToRepaint)->Unit(benchmark::kMicrosecond);

int type_keystrokes(int count) {
    Window window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QLineEdit* box = ready_box(window);
    for (int i = 0; i < count; ++i) keystroke(box, i % 2 == 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    tessivo::gui::qt::apply_theme(app);
    constexpr const char* kKeystrokes = "--keystrokes=";
    if (argc == 2 && std::strncmp(argv[1], kKeystrokes, std::strlen(kKeystrokes)) == 0)
        return type_keystrokes(std::atoi(argv[1] + std::strlen(kKeystrokes)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
