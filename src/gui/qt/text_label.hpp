#pragma once
#include <QLabel>
#include <QString>

namespace tessivo::gui::qt {

// A label whose lines sit 1.3 × the text size apart and that wraps between
// words. Its preferred width is that of the unwrapped text, so a layout gives
// it no more than it needs and wraps it only when the space runs out.
class TextLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString content READ content)

public:
    TextLabel(const QString& content, int pixel_size, QWidget* parent = nullptr);

    // The text as shown, without the markup that sets the line height.
    const QString& content() const { return content_; }
    void set_content(const QString& content);

    // The distance between two baselines, in pixels.
    qreal line_height() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QString content_;
    mutable QSize hint_;  // empty until asked for
};

}  // namespace tessivo::gui::qt
