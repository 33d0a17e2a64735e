#include "gui/qt/scroll_bar_style.hpp"

#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

namespace tessivo::gui::qt {

namespace {

// `a` mixed with `b`, `share` of `a` in percent.
QColor mix(const QColor& a, const QColor& b, int share) {
    auto channel = [&](int x, int y) { return (x * share + y * (100 - share)) / 100; };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

}  // namespace

QColor ScrollBarStyle::track_colour(const QPalette& palette) {
    return mix(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 7);
}

QColor ScrollBarStyle::handle_colour(const QPalette& palette, bool hovered, bool pressed) {
    // About 3.7 : 1 against the track at rest.
    const int share = pressed ? 72 : hovered ? 63 : 52;
    return mix(palette.color(QPalette::WindowText), palette.color(QPalette::Window), share);
}

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_ScrollBarExtent) return extent_;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                     const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);

    // The handle is to the whole bar as the page is to the whole content.
    const bool vertical = bar->orientation == Qt::Vertical;
    const int length = vertical ? bar->rect.height() : bar->rect.width();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
    handle = std::clamp(handle, std::min(pixelMetric(PM_ScrollBarSliderMin, option, widget), length), length);
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                              bar->upsideDown);
    auto along = [&](int from, int size) {
        return vertical ? QRect(bar->rect.left(), bar->rect.top() + from, bar->rect.width(), size)
                        : QRect(bar->rect.left() + from, bar->rect.top(), size, bar->rect.height());
    };
    switch (sub) {
        case SC_ScrollBarGroove: return bar->rect;
        case SC_ScrollBarSlider: return along(start, handle);
        case SC_ScrollBarSubPage: return along(0, start);
        case SC_ScrollBarAddPage: return along(start + handle, length - start - handle);
        default: return {};  // no arrow buttons
    }
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (control != CC_ScrollBar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const bool on_handle = option->activeSubControls & SC_ScrollBarSlider;
    const bool pressed = on_handle && (option->state & State_Sunken);
    const bool hovered = on_handle && (option->state & State_MouseOver);
    painter->fillRect(option->rect, track_colour(option->palette));
    painter->fillRect(subControlRect(control, option, SC_ScrollBarSlider, widget),
                      handle_colour(option->palette, hovered, pressed));
}

}  // namespace tessivo::gui::qt
