#pragma once
#include <QProxyStyle>

class QStyleOptionFrame;

namespace tessivo::gui::qt {

// The application's style, except that a line edit's panel (its background
// and frame, antialiased rounded outlines) is drawn once for each size, state
// and set of colours and then copied: drawn afresh, it took a fifth of the work
// of a keystroke in a focused box.
class PanelCacheStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Built on a fresh copy of the application's style `base`.
    explicit PanelCacheStyle(const QString& base) : QProxyStyle(base) {}

    // One for all boxes, on the application's style, owned by the application.
    static PanelCacheStyle& shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // What the panel drawn for `frame` at `ratio` is kept under: everything the
    // style reads from the option that can differ between two boxes. Boxes
    // whose palettes hold the same colours share one panel, although every
    // widget's palette is a copy of its own.
    static QString panel_key(const QStyleOptionFrame& frame, qreal ratio);
};

}  // namespace tessivo::gui::qt
