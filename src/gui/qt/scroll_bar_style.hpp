#pragma once
#include <QProxyStyle>

namespace tessivo::gui::qt {

// The application's style with a flat scroll bar of a set breadth: a light
// track, a grey handle that stands out from it (darker under the pointer and
// while dragged) and no arrow buttons. Its colours derive from the palette's
// window and text colours; everything else is the style's own.
class ScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Built on a fresh copy of the application's style, not on the desktop's default.
    ScrollBarStyle(const QString& base, int extent) : QProxyStyle(base), extent_(extent) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    static QColor track_colour(const QPalette& palette);
    static QColor handle_colour(const QPalette& palette, bool hovered, bool pressed);

private:
    int extent_;
};

}  // namespace tessivo::gui::qt
