// Where the window puts a widget: prints "key x y width height" (window
// coordinates) for each key given, for the window at its opening size. The
// end-to-end test clicks the real window at these places; both draw with the
// same fonts, so the layout is the same.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "gui/qt/theme.hpp"
#include "gui/qt/window.hpp"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    tessivo::gui::qt::apply_theme(app);
    tessivo::gui::qt::Window window;
    window.show();
    QApplication::processEvents();

    int status = 0;
    for (int i = 1; i < argc; ++i) {
        QWidget* widget = window.findChild<QWidget*>(QString::fromLocal8Bit(argv[i]));
        if (!widget) {
            std::fprintf(stderr, "layout_probe: no widget named %s\n", argv[i]);
            status = 1;
            continue;
        }
        const QPoint at = widget->mapTo(&window, QPoint(0, 0));
        std::printf("%s %d %d %d %d\n", argv[i], at.x(), at.y(), widget->width(), widget->height());
    }
    return status;
}
