#include "gui/qt/text_label.hpp"

#include <QEvent>
#include <QTextDocument>
#include <cmath>

#include "gui/ui.hpp"

namespace tessivo::gui::qt {

namespace {

// A fixed line height is only reachable through the label's rich text.
// pre-wrap keeps runs of spaces as stored while still breaking between words.
QString markup(const QString& content, qreal line_height) {
    return QStringLiteral(
               "<p style=\"margin:0; white-space:pre-wrap; line-height:%1px; "
               "-qt-line-height-type:fixed\">%2</p>")
        .arg(line_height, 0, 'f', 2)
        .arg(content.toHtmlEscaped());
}

}  // namespace

TextLabel::TextLabel(const QString& content, int pixel_size, QWidget* parent) : QLabel(parent) {
    QFont font = this->font();
    font.setPixelSize(pixel_size);
    setFont(font);
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    set_content(content);
}

qreal TextLabel::line_height() const { return ui::kLineHeight * font().pixelSize(); }

void TextLabel::set_content(const QString& content) {
    content_ = content;
    hint_ = QSize();
    setText(markup(content_, line_height()));
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The line height follows the font size.
    if (event->type() == QEvent::FontChange) set_content(content_);
}

QSize TextLabel::sizeHint() const {
    if (hint_.isEmpty()) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font());
        document.setHtml(text());
        const int width = static_cast<int>(std::ceil(document.idealWidth()));
        const QMargins margins = contentsMargins();
        hint_ =
            QSize(width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right()));
    }
    return hint_;
}

}  // namespace tessivo::gui::qt
