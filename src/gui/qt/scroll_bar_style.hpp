#pragma once
#include <QProxyStyle>

namespace tessivo::gui::qt {

// The application's style with the scroll bar's breadth set; everything else,
// the look of bar and handle included, is the style's own.
class ScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Built on a fresh copy of the application's style, not on the desktop's default.
    ScrollBarStyle(const QString& base, int extent) : QProxyStyle(base), extent_(extent) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override {
        if (metric == PM_ScrollBarExtent) return extent_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int extent_;
};

}  // namespace tessivo::gui::qt
