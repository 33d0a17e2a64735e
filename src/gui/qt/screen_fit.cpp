#include "gui/qt/screen_fit.hpp"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tessivo::gui::qt {

namespace {

// The frame's margins around the window's inside, as far as Qt knows them:
// none until the window system has framed the window.
QMargins frame_margins(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect frame = window.frameGeometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

void fit(QWidget& window, QMargins frame) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize size = fitting_size(window.size(), available, frame);
    if (size != window.size()) window.resize(size);
    if (frame.isNull()) return;
    const QSize outer = size.grownBy(frame);
    const QPoint at = window.frameGeometry().topLeft();
    const QPoint inside(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - outer.width() + 1)),
                        std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() - outer.height() + 1)));
    if (inside != at) window.move(inside);  // moves the frame's top left corner
}

// Before the window is mapped only the screen is known; the frame comes when
// the window system moves the window into it.
class FitInFrame : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto& window = *static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Move && !frame_margins(window).isNull()) {
            fit(window, frame_margins(window));
            window.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

QSize fitting_size(QSize wanted, QRect available, QMargins frame) {
    const QSize room = available.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(QSize(1, 1));
}

void fit_on_screen(QWidget& window) {
    // Sized now, so that the first layout is done at the size it opens with.
    fit(window, {});
    window.installEventFilter(new FitInFrame(&window));
}

}  // namespace tessivo::gui::qt
