#pragma once
#include <QRect>

class QPainter;
class QWidget;

namespace tessivo::gui::qt {

// Paints `area` of `widget` as Qt paints what lies beneath a widget that is
// not opaque: the background of the nearest widget that fills its own, the
// widget itself included, at that widget's brush origin. With it a widget
// may be marked opaque, and Qt repaints it alone when it changes rather than
// every widget from the window down to it.
void paint_what_lies_beneath(QPainter& painter, const QWidget& widget, const QRect& area);

}  // namespace tessivo::gui::qt
