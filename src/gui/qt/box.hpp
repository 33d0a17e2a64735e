#pragma once
#include <QLineEdit>
#include <QPointer>

namespace tessivo::gui::qt {

// An input box. It draws a 2 px ring in the primary colour while it has focus,
// and its frame 2 px in the danger colour while its text is marked as not a
// number. To assistive technology it is an editable text labelled by its
// caption, described by what it tells (set here, so that changing it sends
// none of Qt 6.4's malformed description events), and its text attributes
// span the whole text.
class Box : public QLineEdit {
    Q_OBJECT

public:
    explicit Box(QWidget* parent = nullptr);

    const QString& description() const { return description_; }
    void set_description(const QString& description) { description_ = description; }

    // What the text counts as while it is not a number, shown as the tooltip;
    // empty clears the mark.
    void set_unreadable(const QString& note);
    const QString& unreadable() const { return unreadable_; }
    bool marked() const { return !unreadable_.isEmpty(); }

    // The text that labels the box, or null.
    void set_caption(QWidget* caption) { caption_ = caption; }
    QWidget* caption() const { return caption_; }

    // Where the character at `offset` is drawn, in the box's coordinates;
    // empty past the end of the text.
    QRect character_rect(int offset) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString description_;
    QString unreadable_;
    QPointer<QWidget> caption_;
};

}  // namespace tessivo::gui::qt
