#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tessivo::gui::qt {

// The largest size up to `wanted` whose window, with `frame` around it, fits
// into `available`.
QSize fitting_size(QSize wanted, QRect available, QMargins frame);

// Keeps `window` (not shown yet) on its screen's free area: it opens at its
// size, or smaller where that cannot hold it, and once the window system has
// put its frame around it, it is shrunk and moved as far as needed to have the
// whole frame, title bar included, on that area. Later moves and resizes by
// the user are left alone.
void fit_on_screen(QWidget& window);

}  // namespace tessivo::gui::qt
