#pragma once
#include <QClipboard>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace tessivo::gui::qt {

// A text that breaks between words when it does not fit, and inside a word
// that is wider than a whole line, so nothing is ever cut off. Its lines are
// set 1.3 × the text size apart. Line breaking works on widths measured once per
// text, so a layout may ask for the height at any width for next to nothing.
// A selectable label can be selected with the mouse (drag, double click for
// a word, triple click for all) and copied; assistive technology reads it as
// static text.
class TextLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString content READ content)

public:
    TextLabel(const QString& content, int pixel_size, QWidget* parent = nullptr);
    ~TextLabel() override;

    const QString& content() const { return content_; }
    void set_content(const QString& content);

    // What the text is, such as "Monthly cost", for assistive technology and
    // as its tooltip. Changing it sends none of Qt 6.4's malformed description
    // events.
    const QString& description() const { return description_; }
    void set_description(const QString& description);

    // The widget this text is the caption of, or null.
    void set_caption_of(QWidget* widget) { caption_of_ = widget; }
    QWidget* caption_of() const { return caption_of_; }

    // Qt::AlignTop or Qt::AlignVCenter: where the lines sit when the label is higher.
    void set_vertical_alignment(Qt::Alignment alignment);
    Qt::Alignment vertical_alignment() const { return vertical_; }

    // Prefers the width of the widest of `texts` when that is wider than its own.
    void set_width_of_widest(const QStringList& texts);

    // Its width is its share of a row, whatever its text: its preferred
    // width then serves no layout, and a new text that is as high as the old
    // at every width the layouts asked about changes no layout either.
    void set_width_by_share(bool by_share) { width_by_share_ = by_share; }

    void set_selectable(bool selectable);
    bool selectable() const { return selectable_; }
    void select(int start, int length);
    QString selected_text() const;

    // The distance between two baselines, in pixels.
    qreal line_height() const;

    struct Line {
        int start, length;
        bool operator==(const Line&) const = default;
    };
    // How the text breaks at `width`: at least one line, even for no text.
    std::vector<Line> lines_at(qreal width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A piece of text between two places where a line may break, with the
    // width it takes and the part of that which is trailing white space.
    struct Segment {
        int start, length;
        qreal width, trailing;
        bool ends_paragraph;  // a line feed follows: the line ends here
    };

    void measure();
    static qreal unbroken_width(const QString& text, const QFont& font);
    // The lines at `width`, and the width each one's ink takes.
    std::vector<Line> break_lines(qreal width, std::vector<qreal>* ink_widths) const;
    // The last place between `from` and `end` where a line of `width` that
    // starts at `from` may end, one character in at least.
    int split_point(int from, int end, qreal width) const;
    // x of a cursor position in the unbroken text; for selecting, so worked
    // out only once someone selects.
    qreal x_of(int position) const;
    qreal top_of_text() const;  // the first line's top, after vertical alignment
    int position_at(QPoint point) const;
    void copy_to(QClipboard::Mode mode) const;
    int selection_start() const { return std::min(anchor_, cursor_); }
    int selection_end() const { return std::max(anchor_, cursor_); }

    // The line counts last asked for, by width: on every keystroke the layouts
    // ask each label again for the same eight or so widths (preferred,
    // minimum, its column's, its own), and only the measured text decides.
    struct Fit {
        int width = std::numeric_limits<int>::min();  // none
        int lines = 0;
    };
    int line_count_at(int width) const;
    int height_at(int width) const;
    // Whether every height given to a layout since the last updateGeometry,
    // taken before the text changed, still holds.
    bool heights_asked_hold(const std::vector<int>& before) const;
    void change_geometry();

    QString content_;
    QString description_;
    QPointer<QWidget> caption_of_;
    std::vector<Segment> segments_;
    mutable std::vector<qreal> xs_;        // x of every cursor position, once asked for
    mutable std::array<Fit, 8> fits_{};     // emptied whenever the text is measured
    mutable std::size_t next_fit_ = 0;
    // The widths layouts asked for a height at since the last updateGeometry;
    // more than it holds and every text change updates the geometry.
    mutable std::array<int, 8> asked_{};
    mutable std::size_t asked_count_ = 0;
    mutable bool asked_too_many_ = false;
    bool width_by_share_ = false;
    std::unique_ptr<QTextLayout> shaped_;  // the unbroken text, shaped once
    QFont measured_font_;
    QStringList alternatives_;
    qreal widest_alternative_ = 0;
    Qt::Alignment vertical_ = Qt::AlignTop;
    bool selectable_ = false;
    int anchor_ = 0, cursor_ = 0;
    bool dragging_ = false;
    qint64 double_click_at_ = -1;  // for telling a triple click
};

}  // namespace tessivo::gui::qt
