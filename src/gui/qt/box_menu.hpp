#pragma once
#include <QMenu>
#include <memory>

class QLineEdit;

namespace tessivo::gui::qt {

// The menu of a box (right click, the Menu key or Shift+F10): the line edit's
// own entries, then one for each result of the box's card, which copies that
// result's text. So every result can be read and copied from the keyboard.
std::unique_ptr<QMenu> box_menu(QLineEdit& box);

}  // namespace tessivo::gui::qt
