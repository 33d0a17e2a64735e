// The least a Qt 6 Widgets program does to show a text: one label in its own
// window, sized to the text. It pays for the toolkit, the platform plugin and
// the fonts, and for nothing of its own.
// With --window-size the label is the one child of a window of the desktop
// window's inner size, 1024x768, placed by a layout: like the desktop window,
// it lays out its text (and so loads the fonts) before it is mapped and holds
// a backing store of that size. This is the floor the desktop window's
// start-up is set against.
// With --box the window holds one focused line edit instead: the floor of a
// keystroke, from the key to the box painted again and flushed to the server.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const bool window_size = argc > 1 && std::strcmp(argv[1], "--window-size") == 0;
    const bool box = argc > 1 && std::strcmp(argv[1], "--box") == 0;
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    if (box) {
        QLineEdit edit(QStringLiteral("35"));
        edit.setWindowTitle(QStringLiteral("Qt floor"));
        edit.show();
        return app.exec();
    }
    if (window_size) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Qt floor"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Tessivo")));
        window.resize(1024, 768);
        window.show();
        return app.exec();
    }
    QLabel label(QStringLiteral("Tessivo"));
    label.setWindowTitle(QStringLiteral("Qt floor"));
    label.show();
    return app.exec();
}
