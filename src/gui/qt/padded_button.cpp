#include "gui/qt/padded_button.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace tessivo::gui::qt {

namespace {

// Drawn inside the padding, so the button keeps its size with focus.
constexpr int kFocusRing = 2;
// How much darker the fill gets under the pointer and while pressed, in percent.
constexpr int kHovered = 115;
constexpr int kPressed = 135;

// Qt's own accessibility for buttons is private to Qt; this one is a push
// button that presses like it and has the button's own description.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(PaddedButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    PaddedButton* button() const { return static_cast<PaddedButton*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description) return button()->description();
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.focusable = true;
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* button = qobject_cast<PaddedButton*>(object)) return new ButtonAccessible(button);
    return nullptr;
}

}  // namespace

PaddedButton::PaddedButton(const QString& label, int padding, int pixel_size, QWidget* parent)
    : QPushButton(label, parent), padding_(padding) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    if (font().pixelSize() != pixel_size) {
        QFont font = this->font();
        font.setPixelSize(pixel_size);
        setFont(font);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);  // repaint when the pointer comes and goes
}

QSize PaddedButton::sizeHint() const {
    const QSize text_size = fontMetrics().size(Qt::TextShowMnemonic, text());
    return text_size + QSize(2 * padding_, 2 * padding_);
}

QColor PaddedButton::fill() const {
    const QColor base = palette().color(QPalette::Button);
    if (isDown()) return base.darker(kPressed);
    if (testAttribute(Qt::WA_UnderMouse)) return base.darker(kHovered);
    return base;
}

void PaddedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill());
    if (hasFocus()) {
        // In the text colour, which stands out against both the fill and the window.
        QPen ring(palette().color(QPalette::WindowText), kFocusRing);
        ring.setJoinStyle(Qt::MiterJoin);
        painter.setPen(ring);
        painter.drawRect(QRectF(rect()).adjusted(kFocusRing / 2.0, kFocusRing / 2.0, -kFocusRing / 2.0,
                                                 -kFocusRing / 2.0));
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void PaddedButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Enter and Return press it too, once per press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace tessivo::gui::qt
