/*
 * Climbs parents until one fills its own background, or the window ends the search, then borrows
 * its brush.
 */
#include "gui/qt/beneath.hpp"

#include <QPainter>
#include <QWidget>

namespace tessivo::gui::qt {

void paint_what_lies_beneath(QPainter& painter, const QWidget& widget, const QRect& area) {
    const QWidget* beneath = &widget;
    while (!beneath->isWindow() && !beneath->autoFillBackground()) beneath = beneath->parentWidget();
    const QPoint origin = painter.brushOrigin();
    // For a widget at (10, 20) inside beneath the origin is (-10, -20), so a textured brush lines
    // up.
    painter.setBrushOrigin(-widget.mapTo(beneath, QPoint()));
    painter.fillRect(area, beneath->palette().brush(beneath->backgroundRole()));
    painter.setBrushOrigin(origin);
}

}  // namespace tessivo::gui::qt
