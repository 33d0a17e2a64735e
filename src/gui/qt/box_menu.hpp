#pragma once
#include <QMenu>
#include <memory>

class QLineEdit;

namespace tessivo::gui::qt {

class Announcer;

// The menu of a box: the line edit's own entries, then one for each result of
// the box's card, which copies that result's text ("Copy Power (36
// Watts(W))"). So every result can be read and copied from the keyboard. A
// copy is confirmed through `announcer`, if given ("Copied Power 36 Watts(W)").
std::unique_ptr<QMenu> box_menu(QLineEdit& box, Announcer* announcer = nullptr);

// Opens that menu on a right click, the Menu key and Shift+F10.
void give_box_menu(QLineEdit& box, Announcer* announcer = nullptr);

}  // namespace tessivo::gui::qt
