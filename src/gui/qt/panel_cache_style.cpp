#include "gui/qt/panel_cache_style.hpp"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionFrame>

namespace tessivo::gui::qt {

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
    // Everything the style reads from the option that can differ between two boxes.
    const QString key = QStringLiteral("tessivo-panel-%1x%2-%3-%4-%5-%6-%7-%8")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(int(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(int(frame->features))
                            .arg(int(option->direction))
                            .arg(ratio);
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
