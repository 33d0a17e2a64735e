#pragma once
#include <QMenu>
#include <memory>

class QLineEdit;

namespace tessivo::gui::qt {

// The menu of a box: the line edit's own entries, then one for each result of
// the box's card, which copies that result's text. So every result can be
// read and copied from the keyboard.
std::unique_ptr<QMenu> box_menu(QLineEdit& box);

// Opens that menu on a right click, the Menu key and Shift+F10.
void give_box_menu(QLineEdit& box);

}  // namespace tessivo::gui::qt
