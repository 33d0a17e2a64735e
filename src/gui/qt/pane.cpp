#include "gui/qt/pane.hpp"

#include <QLayout>

namespace tessivo::gui::qt {

QSize Pane::sizeHint() const {
    const QLayout* own = layout();
    if (!own) return QWidget::sizeHint();
    const QMargins margins = contentsMargins();
    return own->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

}  // namespace tessivo::gui::qt
