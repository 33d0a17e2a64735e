#pragma once
#include <QLineEdit>
#include <QPointer>

namespace tessivo::gui::qt {

// An input box. Its edge is drawn in a grey that stands out from the
// background; while it has focus, a 2 px focus ring goes round it; while its
// text is marked (not a number, or refused), a 2 px frame in the danger
// colour, inside the ring when both are shown. The mark's text is its tooltip
// and, while it has focus, a note below it. To assistive technology it is an
// editable text labelled by its caption, described by what it tells (set
// here, so that changing it sends none of Qt 6.4's malformed description
// events), and its text attributes span the whole text.
class Box : public QLineEdit {
    Q_OBJECT

public:
    explicit Box(QWidget* parent = nullptr);

    const QString& description() const { return description_; }
    void set_description(const QString& description) { description_ = description; }

    // What the text counts as while it is not a number (or why it is
    // refused); empty for none. A `provisional` note, of a text on its way to
    // a number ("-", "1e"), is not shown while the user is typing in the box:
    // only once focus leaves it or typing pauses (`settle`).
    void set_unreadable(const QString& note, bool provisional = false);
    // The mark shown now: the note, or empty.
    const QString& mark() const { return mark_; }
    bool marked() const { return !mark_.isEmpty(); }
    // Typing has paused: a provisional note is shown from now on.
    void settle();

    // The text that labels the box, or null.
    void set_caption(QWidget* caption) { caption_ = caption; }
    QWidget* caption() const { return caption_; }

    // Where the character at `offset` is drawn, in the box's coordinates;
    // empty past the end of the text.
    QRect character_rect(int offset) const;

signals:
    // The mark shown has changed.
    void mark_changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show_mark();

    QString description_;
    QString note_;
    QString mark_;
    bool provisional_ = false;
    bool typing_ = false;  // edited by the user since focus came or typing paused
    QPointer<QWidget> caption_;
};

}  // namespace tessivo::gui::qt
