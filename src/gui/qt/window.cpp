#include "gui/qt/window.hpp"

#include <QLayout>

#include "gui/settings.hpp"
#include "gui/view.hpp"

namespace tessivo::gui::qt {

Window::Window() : app_(new_app()), renderer_(*this, [this](const Message& message) { handle(message); }) {
    setWindowTitle(QString::fromUtf8(settings::kTitle.data(), static_cast<qsizetype>(settings::kTitle.size())));
    // The user may make the window as small or as large as they like.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Sized first, so that the first layout is done at the size the window opens with.
    resize(settings::kWidth, settings::kHeight);
    renderer_.render(view(app_));
}

void Window::handle(const Message& message) {
    gui::update(app_, message);
    renderer_.render(view(app_));
}

}  // namespace tessivo::gui::qt
