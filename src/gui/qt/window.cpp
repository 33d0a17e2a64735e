#include "gui/qt/window.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLayout>
#include <QShortcut>

#include "gui/qt/announcer.hpp"
#include "gui/qt/box.hpp"
#include "gui/settings.hpp"
#include "gui/view.hpp"

namespace tessivo::gui::qt {

namespace {

QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* window = qobject_cast<Window*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

}  // namespace

Window::Window()
    : app_(new_app()),
      announcer_(new Announcer(*this)),
      renderer_(*this, [this](const Message& message) { handle(message); }, announcer_) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    setWindowTitle(QString::fromUtf8(settings::kTitle.data(), static_cast<qsizetype>(settings::kTitle.size())));
    // The user may make the window as small or as large as they like.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Sized first, so that the first layout is done at the size the window opens with.
    resize(settings::kWidth, settings::kHeight);
    renderer_.render(view(app_));
    // A box's text on its way to a number is marked once typing pauses.
    announcer_->set_before_announcing([this] {
        if (auto* box = qobject_cast<Box*>(focusWidget())) box->settle();
    });

    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

void Window::handle(const Message& message) {
    gui::update(app_, message);
    renderer_.render(view(app_));
    // Heard once the user pauses, whatever the edit changed.
    announcer_->restart();
}

}  // namespace tessivo::gui::qt
