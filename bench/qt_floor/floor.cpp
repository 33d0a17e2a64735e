// The least a Qt 6 Widgets program does to show a text: one label in its own
// window, sized to the text. The floor that the desktop window's start-up is
// set against: it pays for the toolkit, the platform plugin and the fonts, and
// for nothing of its own.
// With --window-size the label is instead given the desktop window's size;
// it then shows before it has laid out its text, so the fonts are paid for
// after the window is mapped.
// With --box the window holds one focused line edit instead: the floor of a
// keystroke, from the key to the box painted again and flushed to the server.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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
    QLabel label(QStringLiteral("Tessivo"));
    label.setWindowTitle(QStringLiteral("Qt floor"));
    if (window_size) label.resize(1024, 768);
    label.show();
    return app.exec();
}
