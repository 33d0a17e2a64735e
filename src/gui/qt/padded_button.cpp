#include "gui/qt/padded_button.hpp"

#include <QFontMetrics>

namespace tessivo::gui::qt {

namespace {

// The bevel the style draws around the label.
constexpr int kBorder = 1;

}  // namespace

PaddedButton::PaddedButton(const QString& label, int padding, int pixel_size, QWidget* parent)
    : QPushButton(label, parent), padding_(padding) {
    if (font().pixelSize() != pixel_size) {
        QFont font = this->font();
        font.setPixelSize(pixel_size);
        setFont(font);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaddedButton::sizeHint() const {
    const QSize text_size = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int frame = 2 * (padding_ + kBorder);
    return {text_size.width() + frame, text_size.height() + frame};
}

}  // namespace tessivo::gui::qt
