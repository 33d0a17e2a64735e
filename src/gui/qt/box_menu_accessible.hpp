#pragma once

class QMenu;
class QWidget;

namespace tessivo::gui::qt {

// Tells assistive technology that `menu` belongs to `box`: the menu and its
// entries are then read as inside the box, as they sit on screen, rather than
// as a window of their own. When the menu closes and the focus comes back to
// the box, a reader such as Orca finds nothing new around it, so it reads the
// box alone instead of the whole window, card and box again. `menu` must not
// have been shown yet, and must not outlive `box`.
void read_menu_as_part_of(QMenu& menu, QWidget& box);

}  // namespace tessivo::gui::qt
