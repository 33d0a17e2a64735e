#include "gui/qt/group.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tessivo::gui::qt {

namespace {

QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* group = qobject_cast<Group*>(object)) return new QAccessibleWidget(group, QAccessible::Grouping);
    return nullptr;
}

}  // namespace

Group::Group(const QString& name, QWidget* parent) : Pane(parent) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    setAccessibleName(name);
}

}  // namespace tessivo::gui::qt
