#include "gui/qt/box.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "gui/qt/beneath.hpp"
#include "gui/qt/mark_note.hpp"
#include "gui/qt/panel_cache_style.hpp"
#include "gui/qt/theme.hpp"
#include "gui/settings.hpp"

namespace tessivo::gui::qt {

namespace {

constexpr int kRing = 2;
constexpr qreal kEdgeRadius = 2;  // as the style rounds a line edit's frame

// A key an editable line edit keeps from the shortcuts whatever the key
// bindings say: a character typed plainly, with Shift or on the keypad, or
// one of the keys that move in or delete from its line.
bool typed_into_line(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Backspace: case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return key.key() < Qt::Key_Escape;
    }
}

// Qt's own accessibility for a line edit is private to Qt, so the box has its
// own. It differs in two points. Its text attributes are one run over the
// whole text: Qt 6.4 reports an empty run at every offset, and Orca, which
// builds the spoken line from the runs, drops the last character ("1" for
// "12"). And its description is the box's own, which changes without an event.
// Edits made through it are edits by the user: they reach the application.
class BoxAccessible : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
public:
    explicit BoxAccessible(Box* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    Box* box() const { return static_cast<Box*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return box()->text();
        if (kind == QAccessible::Description) return box()->description();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value)
            edit(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && box()->caption())
            if (QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(box()->caption()))
                relations.append({caption, QAccessible::Label});
        return relations;
    }

    // Selection and cursor.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = *start + box()->selectionLength();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    // Text.
    QString text(int start, int end) const override {
        const QString& all = box()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect rect = box()->character_rect(offset);
        return rect.isEmpty() ? rect : QRect(box()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = box()->mapFromGlobal(point);
        return box()->rect().contains(local) ? box()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int start, int end) override {
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editing.
    void deleteText(int start, int end) override { edit(start, end, {}); }
    void insertText(int offset, const QString& text) override { edit(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { edit(start, end, text); }

private:
    // As typing would: the box tells the application.
    void edit(int start, int end, const QString& text) {
        if (box()->isReadOnly()) return;
        const int count = characterCount();
        start = std::clamp(start, 0, count);
        end = std::clamp(end, start, count);
        box()->setSelection(start, end - start);
        box()->insert(text);
    }
};

QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* box = qobject_cast<Box*>(object)) return new BoxAccessible(box);
    return nullptr;
}

}  // namespace

Box::Box(QWidget* parent) : QLineEdit(parent) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    // The style, with its frame drawn once per size and state and copied after.
    setStyle(&PanelCacheStyle::shared());
    // It paints what lies beneath its rounded corners itself (paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Before the application hears of the edit, so that the mark it leads to
    // knows the user is typing.
    connect(this, &QLineEdit::textEdited, this, [this] { typing_ = true; });
}

void Box::set_unreadable(const QString& note, bool provisional) {
    note_ = note;
    provisional_ = provisional;
    show_mark();
}

void Box::settle() {
    typing_ = false;
    show_mark();
}

void Box::show_mark() {
    const QString& mark = provisional_ && typing_ ? QString() : note_;
    if (mark != mark_) {
        mark_ = mark;
        setToolTip(mark_);
        update();
        emit mark_changed();
    }
    if (hasFocus() && marked())
        MarkNote::of(*window()).show_below(*this, mark_);
    else
        MarkNote::hide_below(*this);
}

void Box::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    show_mark();
}

void Box::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    typing_ = false;
    show_mark();
}

QRect Box::character_rect(int offset) const {
    if (offset < 0 || offset >= text().size()) return {};
    // From where the cursor is drawn now (the middle of its rectangle), which
    // takes the box's scrolling in.
    const QFontMetrics metrics(font());
    const int cursor_x = inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    const int x = cursor_x + metrics.horizontalAdvance(text().left(offset)) -
                  metrics.horizontalAdvance(text().left(cursorPosition()));
    const int y = (height() - metrics.height()) / 2;
    return {x, y, metrics.horizontalAdvance(text().mid(offset, 1)), metrics.height()};
}

bool Box::event(QEvent* event) {
    // The line edit asks some forty key bindings before it keeps a typed
    // character from the shortcuts; it keeps every such key, so this asks none.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly() &&
        typed_into_line(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void Box::paintEvent(QPaintEvent* event) {
    {
        QPainter beneath(this);
        paint_what_lies_beneath(beneath, *this, event->rect());
    }
    QLineEdit::paintEvent(event);
    // Over the style's frame; the text sits further in.
    QPainter painter(this);
    const auto ring = [&](const QColor& colour, int inset) {
        QPen pen(colour, kRing);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const qreal edge = inset + kRing / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(edge, edge, -edge, -edge));
    };
    if (hasFocus()) ring(focus_ring_colour(), 0);
    if (marked()) ring(theme_colour(settings::kDanger), hasFocus() ? kRing : 0);
    if (hasFocus() || marked()) return;
    // The style's own edge is too faint to find the box by; drawn again in
    // the same shape, darker.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge_colour(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kEdgeRadius, kEdgeRadius);
}

}  // namespace tessivo::gui::qt
