#include "gui/qt/run.hpp"

#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/window_error.hpp"
#include "gui/qt/display_check.hpp"
#include "gui/qt/end_on_signal.hpp"
#include "gui/qt/screen_fit.hpp"
#include "gui/qt/startup_guard.hpp"
#include "gui/qt/theme.hpp"
#include "gui/qt/window.hpp"
#include "gui/settings.hpp"

namespace tessivo::gui::qt {

int run(int argc, char** argv) {
    if (const auto problem = display_problem()) {
        std::fputs(cli::window_error_line(*problem).c_str(), stderr);
        return 1;
    }

    // Qt takes options of its own from the arguments (-platform, -style,
    // -reverse and more). The program ignores every argument it does not
    // know, so Qt is given the program name alone.
    char* program = argc > 0 && argv[0] ? argv[0] : const_cast<char*>("tessivo");
    int qt_argc = 1;
    char* qt_argv[] = {program, nullptr};

    std::optional<QApplication> app;
    {
        StartupGuard guard;
        app.emplace(qt_argc, qt_argv);
    }
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(settings::kApplicationId.data(), static_cast<qsizetype>(settings::kApplicationId.size())));
    apply_theme(*app);

    Window window;
    fit_on_screen(window);
    window.show();
    // Closing the window ends the event loop, and so does a request to end the process.
    EndOnSignal end_on_signal;
    return app->exec();
}

}  // namespace tessivo::gui::qt
