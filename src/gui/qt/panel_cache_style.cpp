#include "gui/qt/panel_cache_style.hpp"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionFrame>

namespace tessivo::gui::qt {

namespace {

// The palette's colours in the group it draws with, or, should a brush be more
// than a colour (a gradient, a texture), the palette itself.
QString colours_key(const QPalette& palette) {
    QString key = QString::number(int(palette.currentColorGroup()));
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = palette.brush(static_cast<QPalette::ColorRole>(role));
        if (brush.style() == Qt::NoBrush) {
            key += QStringLiteral("-none");
            continue;
        }
        if (brush.style() != Qt::SolidPattern) return QStringLiteral("palette-%1").arg(palette.cacheKey());
        key += QLatin1Char('-') + QString::number(brush.color().rgba64(), 16);
    }
    return key;
}

}  // namespace

QString PanelCacheStyle::panel_key(const QStyleOptionFrame& frame, qreal ratio) {
    return QStringLiteral("tessivo-panel-%1x%2-%3-%4-%5-%6-%7-%8")
        .arg(frame.rect.width())
        .arg(frame.rect.height())
        .arg(int(frame.state))
        .arg(frame.lineWidth)
        .arg(int(frame.features))
        .arg(int(frame.direction))
        .arg(ratio)
        .arg(colours_key(frame.palette));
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
