#pragma once
#include <QPushButton>

namespace tessivo::gui::qt {

// A flat push button in the palette's button colour with its label in the
// button text colour, as large as its text plus a padding on every side (the
// style's minimum button width would make a one-glyph button several times too
// wide). It darkens under the pointer and further while pressed, shows a ring
// while it has focus, and Space, Enter and Return press it.
class PaddedButton : public QPushButton {
    Q_OBJECT

public:
    PaddedButton(const QString& label, int padding, int pixel_size, QWidget* parent = nullptr);

    int padding() const { return padding_; }
    // What pressing it has led to, for assistive technology; changing it
    // sends none of Qt 6.4's malformed description events.
    const QString& description() const { return description_; }
    void set_description(const QString& description) { description_ = description; }
    // The fill for the button's present state.
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int padding_;
    QString description_;
};

}  // namespace tessivo::gui::qt
