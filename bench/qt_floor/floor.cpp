// The least a Qt 6 Widgets program does to show a window: one label at the
// window's size. The floor that the desktop window's start-up is set against.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tessivo"));
    label.setWindowTitle(QStringLiteral("Qt floor"));
    label.resize(1024, 768);
    label.show();
    return app.exec();
}
