#include "gui/qt/box_menu_accessible.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace tessivo::gui::qt {

namespace {

constexpr const char* kBoxProperty = "tessivo_menu_of_box";

QWidget* box_of(const QMenu* menu) { return qobject_cast<QWidget*>(menu->property(kBoxProperty).value<QObject*>()); }

// One entry of the menu, as Qt's own menus tell it: a menu item (or a
// separator) named by its text, focused while it is the menu's current one.
class EntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    EntryAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return QString(action_->text()).remove(QLatin1Char('&'));
        if (kind == QAccessible::Accelerator) return action_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = menu_->actionGeometry(action_);
        return {menu_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !action_->isEnabled();
        state.focusable = action_->isEnabled() && !action_->isSeparator();
        state.focused = menu_->activeAction() == action_;
        state.invisible = !action_->isVisible() || !menu_->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid() || !action_->isEnabled()) return;
        menu_->setActiveAction(action_);
        action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// The menu: a popup menu whose parent is the box it was opened from.
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    QAccessibleInterface* parent() const override {
        if (QWidget* box = box_of(menu())) return QAccessible::queryAccessibleInterface(box);
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        QAction* action = menu()->actions().value(index);
        if (!action) return nullptr;
        // Made once per entry; Qt's cache keeps it until the action goes.
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) return known;
        auto* entry = new EntryAccessible(menu(), action);
        QAccessible::registerAccessibleInterface(entry);
        return entry;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        const int index = int(menu()->actions().indexOf(menu()->activeAction()));
        return index < 0 ? nullptr : child(index);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        const int index = int(menu()->actions().indexOf(action));
        return index < 0 ? nullptr : child(index);
    }
};

QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    auto* menu = qobject_cast<QMenu*>(object);
    if (menu && box_of(menu)) return new MenuAccessible(menu);
    return nullptr;
}

}  // namespace

void read_menu_as_part_of(QMenu& menu, QWidget& box) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    menu.setProperty(kBoxProperty, QVariant::fromValue<QObject*>(&box));
}

}  // namespace tessivo::gui::qt
