#pragma once
#include <QPushButton>

namespace tessivo::gui::qt {

// A push button as large as its text plus a padding on every side; the style's
// minimum button width would make a one-glyph button several times too wide.
class PaddedButton : public QPushButton {
    Q_OBJECT

public:
    PaddedButton(const QString& label, int padding, int pixel_size, QWidget* parent = nullptr);

    int padding() const { return padding_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int padding_;
};

}  // namespace tessivo::gui::qt
