#include "gui/qt/text_label.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>
#include <limits>

#include "gui/qt/beneath.hpp"
#include "gui/ui.hpp"

namespace tessivo::gui::qt {

namespace {

// Static text to assistive technology, read out as the text it shows.
class TextLabelAccessible : public QAccessibleWidget {
public:
    explicit TextLabelAccessible(TextLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    const TextLabel* label() const { return static_cast<const TextLabel*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return label()->content();
        if (kind == QAccessible::Description) return label()->description();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = label()->selectable();
        return state;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->caption_of())
            if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(label()->caption_of()))
                relations.append({labelled, QAccessible::Labelled});
        return relations;
    }
};

QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* label = qobject_cast<TextLabel*>(object)) return new TextLabelAccessible(label);
    return nullptr;
}

// Milliseconds on one clock for telling a triple click from two clicks.
qint64 now_ms() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

constexpr qreal kFitSlack = 0.01;  // measured widths are sums of fractions

}  // namespace

TextLabel::TextLabel(const QString& content, int pixel_size, QWidget* parent) : QWidget(parent), content_(content) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    // It paints what lies beneath it itself (paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (font().pixelSize() != pixel_size) {
        QFont font = this->font();
        font.setPixelSize(pixel_size);
        setFont(font);
    }
    if (!shaped_ || measured_font_ != this->font()) measure();
}

TextLabel::~TextLabel() = default;

qreal TextLabel::line_height() const { return ui::kLineHeight * font().pixelSize(); }

void TextLabel::set_content(const QString& content) {
    if (content == content_) return;
    // What the layouts were told, to tell whether the new text changes any of it.
    std::vector<int> before;
    const bool may_keep = width_by_share_ && !asked_too_many_;
    if (may_keep) {
        before.reserve(asked_count_ + 1);
        for (std::size_t i = 0; i < asked_count_; ++i) before.push_back(height_at(asked_[i]));
        before.push_back(sizeHint().height());
    }
    content_ = content;
    anchor_ = cursor_ = 0;
    measure();
    if (!may_keep || !heights_asked_hold(before)) change_geometry();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TextLabel::set_description(const QString& description) {
    description_ = description;
    setToolTip(description);
}

void TextLabel::set_vertical_alignment(Qt::Alignment alignment) {
    vertical_ = alignment & Qt::AlignVertical_Mask;
    update();
}

void TextLabel::set_width_of_widest(const QStringList& texts) {
    alternatives_ = texts;
    measure();
    change_geometry();
}

bool TextLabel::heights_asked_hold(const std::vector<int>& before) const {
    for (std::size_t i = 0; i < asked_count_; ++i)
        if (height_at(asked_[i]) != before[i]) return false;
    return sizeHint().height() == before.back();
}

void TextLabel::change_geometry() {
    asked_count_ = 0;
    asked_too_many_ = false;
    updateGeometry();
}

void TextLabel::set_selectable(bool selectable) {
    selectable_ = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (selectable)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    anchor_ = cursor_ = 0;
    update();
}

void TextLabel::select(int start, int length) {
    const int size = static_cast<int>(content_.size());
    anchor_ = std::clamp(start, 0, size);
    cursor_ = std::clamp(start + length, 0, size);
    update();
}

QString TextLabel::selected_text() const {
    return content_.mid(selection_start(), selection_end() - selection_start());
}

void TextLabel::measure() {
    measured_font_ = font();
    xs_.clear();
    fits_ = {};
    const int size = static_cast<int>(content_.size());

    // One unbroken line, shaped as a whole: the pieces' widths add up to what
    // a line of them takes.
    QString shown = content_;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shaped_ = std::make_unique<QTextLayout>(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    shaped_->setTextOption(option);
    shaped_->beginLayout();
    QTextLine line = shaped_->createLine();
    if (line.isValid()) line.setLineWidth(std::numeric_limits<int>::max() / 4);
    shaped_->endLayout();
    auto x = [&](int position) { return line.isValid() ? line.cursorToX(position) : 0.0; };

    segments_.clear();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, content_);
    int start = 0;
    qreal start_x = 0;
    while (start < size) {
        breaks.setPosition(start);
        int end = breaks.toNextBoundary();
        if (end < 0 || end > size) end = size;
        int ink_end = end;
        while (ink_end > start && content_.at(ink_end - 1).isSpace()) --ink_end;
        const qreal end_x = x(end);
        segments_.push_back({start, end - start, end_x - start_x, ink_end == end ? 0.0 : end_x - x(ink_end),
                             content_.at(end - 1) == QLatin1Char('\n')});
        start = end;
        start_x = end_x;
    }

    widest_alternative_ = 0;
    for (const QString& alternative : alternatives_)
        widest_alternative_ = std::max(widest_alternative_, unbroken_width(alternative, font()));
}

qreal TextLabel::unbroken_width(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0.0;
}

qreal TextLabel::x_of(int position) const {
    if (xs_.empty()) {
        const int size = static_cast<int>(content_.size());
        xs_.assign(static_cast<std::size_t>(size) + 1, 0.0);
        if (shaped_->lineCount() > 0) {
            const QTextLine line = shaped_->lineAt(0);
            for (int i = 0; i <= size; ++i) xs_[static_cast<std::size_t>(i)] = line.cursorToX(i);
        }
    }
    return xs_[static_cast<std::size_t>(position)];
}

int TextLabel::split_point(int from, int end, qreal width) const {
    int fits = -1;
    for (int position = from + 1; position <= end; ++position) {
        if (!shaped_->isValidCursorPosition(position)) continue;
        if (fits >= 0 && x_of(position) - x_of(from) > width + kFitSlack) break;
        fits = position;  // the first character goes on the line whatever its width
    }
    return fits < 0 ? end : fits;
}

std::vector<TextLabel::Line> TextLabel::break_lines(qreal width, std::vector<qreal>* ink_widths) const {
    std::vector<Line> lines;
    std::size_t i = 0;
    int from = 0;  // where the next line starts: inside segments_[i] once a word was split
    while (i < segments_.size()) {
        const int line_start = from;
        qreal ink = 0;
        qreal used = 0;
        do {
            const Segment& piece = segments_[i];
            const int piece_end = piece.start + piece.length;
            const qreal piece_width = from == piece.start ? piece.width : x_of(piece_end) - x_of(from);
            if (used + piece_width - piece.trailing > width + kFitSlack) {
                if (from > line_start) break;  // the piece starts the next line
                // Alone on its line and still too wide: the word breaks where the
                // line is full, and white space after it hangs at the end.
                int ink_end = piece_end;
                while (ink_end > from && content_.at(ink_end - 1).isSpace()) --ink_end;
                from = split_point(from, ink_end, width);
                ink = x_of(from) - x_of(line_start);
                if (from < ink_end) break;
                from = piece_end;
                ++i;
                break;
            }
            used += piece_width;
            ink = used - piece.trailing;
            from = piece_end;
            ++i;
            if (piece.ends_paragraph) break;
        } while (i < segments_.size());
        lines.push_back({line_start, from - line_start});
        if (ink_widths) ink_widths->push_back(ink);
    }
    if (lines.empty() || segments_.back().ends_paragraph) {
        lines.push_back({static_cast<int>(content_.size()), 0});
        if (ink_widths) ink_widths->push_back(0);
    }
    return lines;
}

std::vector<TextLabel::Line> TextLabel::lines_at(qreal width) const { return break_lines(width, nullptr); }

QSize TextLabel::sizeHint() const {
    std::vector<qreal> widths;
    break_lines(std::numeric_limits<qreal>::max(), &widths);
    const qreal widest = std::max(*std::max_element(widths.begin(), widths.end()), widest_alternative_);
    const QMargins margins = contentsMargins();
    const int width = static_cast<int>(std::ceil(widest - kFitSlack)) + margins.left() + margins.right();
    return {width, height_at(width)};
}

QSize TextLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(),
            static_cast<int>(std::ceil(line_height())) + margins.top() + margins.bottom()};
}

int TextLabel::line_count_at(int width) const {
    for (const Fit& fit : fits_)
        if (fit.width == width) return fit.lines;
    const int lines = static_cast<int>(lines_at(width).size());
    fits_[next_fit_] = {width, lines};
    next_fit_ = (next_fit_ + 1) % fits_.size();
    return lines;
}

int TextLabel::heightForWidth(int width) const {
    if (std::find(asked_.begin(), asked_.begin() + asked_count_, width) == asked_.begin() + asked_count_) {
        if (asked_count_ < asked_.size())
            asked_[asked_count_++] = width;
        else
            asked_too_many_ = true;
    }
    return height_at(width);
}

int TextLabel::height_at(int width) const {
    const QMargins margins = contentsMargins();
    const int lines = line_count_at(width - margins.left() - margins.right());
    return static_cast<int>(std::ceil(static_cast<qreal>(lines) * line_height() - kFitSlack)) + margins.top() +
           margins.bottom();
}

qreal TextLabel::top_of_text() const {
    const QRect area = contentsRect();
    if (!(vertical_ & Qt::AlignVCenter)) return area.top();
    const qreal height = static_cast<qreal>(lines_at(area.width()).size()) * line_height();
    return area.top() + (area.height() - height) / 2;
}

void TextLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paint_what_lies_beneath(painter, *this, event->rect());
    painter.setFont(font());
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font());
    const qreal height = line_height();
    // The space a line has beyond the font's own height, half above, half below.
    const qreal baseline = (height - metrics.height()) / 2 + metrics.ascent();
    const QColor ink = palette().color(foregroundRole());

    qreal top = top_of_text();
    const std::vector<Line> lines = lines_at(area.width());
    // On one line, the text is drawn as measured: shaping it again for the
    // painter took more than all else a label does on a keystroke.
    const bool unbroken = lines.size() == 1 && shaped_->lineCount() == 1 && !content_.isRightToLeft();
    for (const Line& line : lines) {
        int length = line.length;
        if (length > 0 && content_.at(line.start + length - 1) == QLatin1Char('\n')) --length;
        const QString text = unbroken ? QString() : content_.mid(line.start, length);
        const QPointF origin(area.left(), top + baseline);
        const auto draw = [&] {
            if (!unbroken) return painter.drawText(origin, text);
            const QTextLine shaped = shaped_->lineAt(0);
            shaped.draw(&painter, {origin.x(), origin.y() - shaped.ascent()});
        };
        painter.setPen(ink);
        draw();

        const int from = std::max(selection_start(), line.start);
        const int to = std::min(selection_end(), line.start + length);
        if (selectable_ && from < to) {
            const QRectF selected(area.left() + x_of(from) - x_of(line.start), top, x_of(to) - x_of(from), height);
            painter.fillRect(selected, palette().brush(QPalette::Highlight));
            painter.save();
            painter.setClipRect(selected);
            painter.setPen(palette().color(QPalette::HighlightedText));
            draw();
            painter.restore();
        }
        top += height;
    }
}

void TextLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && font() != measured_font_) {
        measure();
        change_geometry();
    }
}

int TextLabel::position_at(QPoint point) const {
    const QRect area = contentsRect();
    const auto lines = lines_at(area.width());
    const int row = static_cast<int>(std::floor((point.y() - top_of_text()) / line_height()));
    const Line& line = lines[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(lines.size()) - 1))];
    int end = line.start + line.length;
    if (end > line.start && content_.at(end - 1) == QLatin1Char('\n')) --end;

    const qreal x = point.x() - area.left() + x_of(line.start);
    int best = line.start;
    for (int position = line.start; position <= end; ++position)
        if (shaped_->isValidCursorPosition(position) && std::abs(x_of(position) - x) < std::abs(x_of(best) - x))
            best = position;
    return best;
}

void TextLabel::copy_to(QClipboard::Mode mode) const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (selection_start() == selection_end()) return;
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return;
    clipboard->setText(selected_text(), mode);
}

void TextLabel::mousePressEvent(QMouseEvent* event) {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press soon after a double click is a triple click: all of the text.
    if (double_click_at_ >= 0 && now_ms() - double_click_at_ <= QApplication::doubleClickInterval()) {
        double_click_at_ = -1;
        select(0, static_cast<int>(content_.size()));
        copy_to(QClipboard::Selection);
        return;
    }
    anchor_ = cursor_ = position_at(event->position().toPoint());
    dragging_ = true;
    update();
}

void TextLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    cursor_ = position_at(event->position().toPoint());
    update();
}

void TextLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    copy_to(QClipboard::Selection);
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    const int position = position_at(event->position().toPoint());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, content_);
    words.setPosition(position);
    const int start = words.isAtBoundary() ? position : words.toPreviousBoundary();
    words.setPosition(position);
    const int end = words.toNextBoundary();
    select(std::max(start, 0), (end < 0 ? static_cast<int>(content_.size()) : end) - std::max(start, 0));
    dragging_ = false;
    double_click_at_ = now_ms();
    copy_to(QClipboard::Selection);
}

void TextLabel::keyPressEvent(QKeyEvent* event) {
    if (selectable_ && event->matches(QKeySequence::Copy)) {
        copy_to(QClipboard::Clipboard);
    } else if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        select(0, static_cast<int>(content_.size()));
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TextLabel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Selecting elsewhere drops this selection; a menu or another window does not.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) select(0, 0);
}

void TextLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) return QWidget::contextMenuEvent(event);
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, [this] { copy_to(QClipboard::Clipboard); });
    copy->setEnabled(selection_start() != selection_end());
    menu.addAction(tr("Select All"), this, [this] { select(0, static_cast<int>(content_.size())); });
    menu.exec(event->globalPos());
}

}  // namespace tessivo::gui::qt
