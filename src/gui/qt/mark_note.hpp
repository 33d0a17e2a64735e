#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tessivo::gui::qt {

// What a marked box's mark says, in the danger colour just below the box,
// while the box has focus: a keyboard user sees it without a mouse to hover
// with. One per window, over the other widgets; it takes no room in the
// layout, no focus and no clicks, and tells assistive technology nothing (the
// box's description says it already).
class MarkNote : public QWidget {
    Q_OBJECT

public:
    // The window's note, made when first asked for.
    static MarkNote& of(QWidget& window);
    // Shows `text` below `box` (above it where the window ends first).
    void show_below(QWidget& box, const QString& text);
    // Hides the note if it is shown for `box`.
    static void hide_below(QWidget& box);

    const QString& text() const { return text_; }
    QWidget* box() const { return box_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Follows the box when it or anything around it moves (scrolling, a
    // new layout after the window is resized).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MarkNote(QWidget& window);
    void place();
    void watch(bool on);

    QString text_;
    QPointer<QWidget> box_;
};

}  // namespace tessivo::gui::qt
