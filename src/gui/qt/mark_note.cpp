#include "gui/qt/mark_note.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "gui/qt/theme.hpp"
#include "gui/settings.hpp"

namespace tessivo::gui::qt {

namespace {

constexpr int kPadding = 3;
constexpr int kTextSize = 12;
constexpr int kGap = 1;  // between the box and the note

}  // namespace

MarkNote::MarkNote(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("mark.note"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It fills all of itself (paintEvent), so a label repainted alone beneath
    // it leaves it whole.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    QFont small = font();
    small.setPixelSize(kTextSize);
    setFont(small);
    hide();
}

MarkNote& MarkNote::of(QWidget& window) {
    if (auto* note = window.findChild<MarkNote*>(QString(), Qt::FindDirectChildrenOnly)) return *note;
    return *new MarkNote(window);
}

void MarkNote::show_below(QWidget& box, const QString& text) {
    if (box_ != &box) {
        watch(false);
        box_ = &box;
        watch(true);
    }
    text_ = text;
    place();
    show();
    update();
}

void MarkNote::hide_below(QWidget& box) {
    QWidget* window = box.window();
    if (!window) return;
    auto* note = window->findChild<MarkNote*>(QString(), Qt::FindDirectChildrenOnly);
    if (!note || note->box_ != &box) return;
    note->watch(false);
    note->box_ = nullptr;
    note->hide();
}

void MarkNote::place() {
    QWidget& window = *parentWidget();
    const QFontMetrics metrics(font());
    const int width = std::min(metrics.horizontalAdvance(text_) + 2 * kPadding, window.width());
    const int height = metrics.height() + 2 * kPadding;
    const QPoint corner = box_->mapTo(&window, QPoint(0, 0));
    int top = corner.y() + box_->height() + kGap;
    if (top + height > window.height()) top = corner.y() - kGap - height;
    setGeometry(std::clamp(corner.x(), 0, window.width() - width), std::max(top, 0), width, height);
}

void MarkNote::watch(bool on) {
    for (QWidget* up = box_; up && up != parentWidget(); up = up->parentWidget()) {
        if (on)
            up->installEventFilter(this);
        else
            up->removeEventFilter(this);
    }
}

bool MarkNote::eventFilter(QObject*, QEvent* event) {
    if (box_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) place();
    return false;
}

void MarkNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor danger = theme_colour(settings::kDanger);
    painter.fillRect(rect(), theme_colour(settings::kBackground));
    painter.setPen(danger);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignLeft | Qt::AlignVCenter,
                     text_);
}

}  // namespace tessivo::gui::qt
