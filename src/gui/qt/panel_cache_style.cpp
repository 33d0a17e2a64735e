#include "gui/qt/panel_cache_style.hpp"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionFrame>
#include <bit>
#include <cstdint>

namespace tessivo::gui::qt {

namespace {

// Each byte of `value` as one character, none of them a surrogate: a key
// written this way costs a small part of one formatted as decimal and hex
// text, which took a twentieth of a keystroke.
template <typename Integer>
void append_bytes(QString& key, Integer value) {
    for (std::size_t i = 0; i < sizeof(Integer); ++i)
        key += QChar(char16_t(0x100 + ((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff)));
}

// The palette's colours in the group it draws with, or, should a brush be more
// than a colour (a gradient, a texture), the palette itself.
void append_colours(QString& key, const QPalette& palette) {
    append_bytes(key, int(palette.currentColorGroup()));
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = palette.brush(static_cast<QPalette::ColorRole>(role));
        if (brush.style() == Qt::NoBrush) {
            key += QLatin1Char('n');
            continue;
        }
        if (brush.style() != Qt::SolidPattern) {
            key += QLatin1Char('p');
            append_bytes(key, palette.cacheKey());
            return;
        }
        key += QLatin1Char('c');
        append_bytes(key, quint64(brush.color().rgba64()));
    }
}

}  // namespace

QString PanelCacheStyle::panel_key(const QStyleOptionFrame& frame, qreal ratio) {
    QString key;
    key.reserve(224);
    key += QLatin1String("tessivo-panel-");
    append_bytes(key, frame.rect.width());
    append_bytes(key, frame.rect.height());
    append_bytes(key, int(frame.state));
    append_bytes(key, frame.lineWidth);
    append_bytes(key, int(frame.features));
    append_bytes(key, int(frame.direction));
    append_bytes(key, std::bit_cast<quint64>(double(ratio)));
    append_colours(key, frame.palette);
    return key;
}

PanelCacheStyle& PanelCacheStyle::shared() {
    static QPointer<PanelCacheStyle> style;
    if (!style) {
        style = new PanelCacheStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return *style;
}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty())
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString key = panel_key(*frame, ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(option->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        QStyleOptionFrame at_origin = *frame;
        at_origin.rect.moveTopLeft({0, 0});
        QPainter on_panel(&panel);
        QProxyStyle::drawPrimitive(element, &at_origin, &on_panel, widget);
        on_panel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(option->rect.topLeft(), panel);
}

}  // namespace tessivo::gui::qt
