// From a keystroke in a box to the window painted again, on real widgets
// offscreen: the key event, update and view, the texts patched onto the
// widgets, then the layout and the repaint that the event loop does next.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "gui/qt/theme.hpp"
#include "gui/qt/window.hpp"

namespace {

using tessivo::gui::qt::Window;

// Typing one digit, then taking it back, so the results change every time.
void KeystrokeToRepaint(benchmark::State& state) {
    Window window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window was not exposed");
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("elec.watts.input"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("35"));
    QApplication::processEvents();
    bool type = true;
    for (auto _ : state) {
        if (type)
            QTest::keyClick(box, Qt::Key_0);
        else
            QTest::keyClick(box, Qt::Key_Backspace);
        type = !type;
        QApplication::processEvents();  // layout and paint
    }
}
BENCHMARK(KeystrokeToRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    tessivo::gui::qt::apply_theme(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
