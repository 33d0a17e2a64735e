#include "gui/qt/text_label.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QBoxLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <vector>

namespace tessivo::gui::qt {
namespace {

const QString kDescription = QStringLiteral(
    "Enter any 2 of 4 values to solve for the remaining 2. Applies to circuit design, audio impedance matching, "
    "MOSFET PSU design, and LED driver sizing.");

// How Qt's own text layout breaks the text at `width`, for comparison: between
// words, and inside a word only when it is wider than a whole line.
std::vector<TextLabel::Line> qt_lines(const QString& text, const QFont& font, int width) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(width);
    document.size();  // lays the text out
    std::vector<TextLabel::Line> lines;
    QTextLayout* layout = document.firstBlock().layout();
    for (int i = 0; i < layout->lineCount(); ++i)
        lines.push_back({layout->lineAt(i).textStart(), layout->lineAt(i).textLength()});
    return lines;
}

// The width of the widest word of `text`.
qreal widest_word(const QString& text, const QFont& font) {
    qreal widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(word));
    return widest;
}

const QString kLongPower = QStringLiteral("1000000000000000019884624838656 Watts(W)");

TEST(TextLabel, BreaksBetweenWordsOrInsideOneTooWideForTheLineAndSetsLinesOnePointThreeApart) {
    const QString kLongMoney = QStringLiteral("$10000000000000000905969664.00");
    struct Case {
        QString text;
        std::vector<int> widths;
    };
    const std::vector<Case> cases{
        {kDescription, {100000, 500, 300, 160, 90, 40}},
        {kLongPower, {1000, 260, 180, 120, 60}},
        {kLongMoney, {400, 150, 45}},
        {QStringLiteral("-2.575"), {100, 30, 12}},
        {QStringLiteral("-2575 %"), {100, 40, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        for (int size : {10, 11, 12, 15, 16}) {
            SCOPED_TRACE(size);
            TextLabel label(c.text, size);
            EXPECT_EQ(label.line_height(), 1.3 * size);
            const auto words_fit = [&](int width) { return widest_word(c.text, label.font()) <= width; };
            for (int width : c.widths) {
                SCOPED_TRACE(width);
                const auto lines = label.lines_at(width);
                EXPECT_EQ(lines, qt_lines(c.text, label.font(), width));
                EXPECT_NEAR(label.heightForWidth(width), lines.size() * 1.3 * size, 1.0);
                QString joined;
                for (const auto& line : lines) {
                    joined += c.text.mid(line.start, line.length);
                    // Inside a word only when some word does not fit a line.
                    if (line.start > 0 && c.text.at(line.start - 1) != ' ') {
                        EXPECT_FALSE(words_fit(width));
                    }
                    // No line is wider than its space unless it is one character.
                    const QString ink = c.text.mid(line.start, line.length).trimmed();
                    if (ink.size() > 1) {
                        EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(ink), width + 0.5);
                    }
                }
                EXPECT_EQ(joined, c.text);
            }
        }
    }
    // Narrower than any character: one character a line, none lost.
    TextLabel narrow(kLongPower, 16);
    const auto lines = narrow.lines_at(3);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kLongPower.size() - 1));  // the space hangs
    for (const auto& line : lines) EXPECT_EQ(kLongPower.mid(line.start, line.length).trimmed().size(), 1);

    TextLabel empty(QString(), 16);
    EXPECT_EQ(empty.lines_at(100).size(), 1u);
    EXPECT_EQ(empty.heightForWidth(100), 21);
}

// Heights are remembered by width; a new text or font must not be answered
// with the old text's heights.
TEST(TextLabel, HeightsFollowANewTextOrFont) {
    const std::vector<int> widths{300, 90, 0};
    TextLabel label(QStringLiteral("12 W"), 16);
    const auto same_as_fresh = [&](const QString& text, int size) {
        for (int width : widths) label.heightForWidth(width);  // remembered
        TextLabel fresh(text, size);
        for (int width : widths) {
            SCOPED_TRACE(width);
            EXPECT_EQ(label.heightForWidth(width), fresh.heightForWidth(width));
        }
    };
    same_as_fresh(QStringLiteral("12 W"), 16);
    label.set_content(kDescription);
    same_as_fresh(kDescription, 16);
    QFont bigger = label.font();
    bigger.setPixelSize(24);
    label.setFont(bigger);
    same_as_fresh(kDescription, 24);
    label.set_content(QString());
    same_as_fresh(QString(), 24);
}

TEST(TextLabel, PrefersTheWidthOfItsUnwrappedText) {
    const QString text = QStringLiteral("How many units must you sell to cover all fixed and variable costs?");
    TextLabel label(text, 10);
    EXPECT_NEAR(label.sizeHint().width(), QFontMetricsF(label.font()).horizontalAdvance(text), 1.0);
    EXPECT_EQ(label.sizeHint().height(), 13);
    EXPECT_EQ(TextLabel(QString(), 16).sizeHint(), QSize(0, 21));
}

// Rows of the picture with dark pixels, gathered into runs: one run per line of text.
std::vector<int> ink_tops(const QImage& image) {
    std::vector<int> tops;
    bool in_ink = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !in_ink) tops.push_back(y);
        in_ink = ink;
    }
    return tops;
}

TEST(TextLabel, PaintsItsLinesAtTheLineHeight) {
    // Capitals only, so that every line's ink starts at the cap height.
    TextLabel label(QStringLiteral("HHHH HHHH HHHH HHHH HHHH"), 20);
    label.resize(140, label.heightForWidth(140));
    ASSERT_EQ(label.lines_at(140).size(), 3u);
    const std::vector<int> tops = ink_tops(label.grab().toImage());
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[1] - tops[0], 26, 1);
    EXPECT_NEAR(tops[2] - tops[1], 26, 1);

    // Centred in a taller box, the three lines move down by half the spare room.
    label.set_vertical_alignment(Qt::AlignVCenter);
    label.resize(140, label.heightForWidth(140) + 40);
    const std::vector<int> centred = ink_tops(label.grab().toImage());
    ASSERT_EQ(centred.size(), 3u);
    EXPECT_NEAR(centred[0] - tops[0], 20, 1);
}

// A text on one line is drawn from its measured shape; it must look exactly
// as the painter draws the same text afresh, selected or not.
TEST(TextLabel, OneLineLooksAsThePainterDrawsItsText) {
    const QString text = QStringLiteral("$1,234.50 Watts(W) \u03A9 fi");
    for (const int selected : {0, 6}) {
        SCOPED_TRACE(selected);
        TextLabel label(text, 16);
        label.set_selectable(true);
        label.select(2, selected);
        label.resize(label.sizeHint().width() + 10, label.heightForWidth(label.sizeHint().width()) + 7);
        ASSERT_EQ(label.lines_at(label.width()).size(), 1u);
        const QImage shown = label.grab().toImage();

        QImage expected(shown.size(), shown.format());
        expected.setDevicePixelRatio(shown.devicePixelRatio());
        expected.fill(shown.pixel(shown.width() - 1, shown.height() - 1));
        QPainter painter(&expected);
        painter.setFont(label.font());
        const QFontMetricsF metrics(label.font());
        const QPointF origin(0, (label.line_height() - metrics.height()) / 2 + metrics.ascent());
        painter.setPen(label.palette().color(QPalette::WindowText));
        painter.drawText(origin, text);
        if (selected > 0) {
            const qreal from = metrics.horizontalAdvance(text.left(2));
            const QRectF area(from, 0, metrics.horizontalAdvance(text.left(2 + selected)) - from, label.line_height());
            painter.fillRect(area, label.palette().brush(QPalette::Highlight));
            painter.setClipRect(area);
            painter.setPen(label.palette().color(QPalette::HighlightedText));
            painter.drawText(origin, text);
        }
        painter.end();
        EXPECT_EQ(shown, expected);
    }
}

// A label that takes its share of a row may keep its geometry when its text
// changes, but only while it is as high as before at every width the row
// asked about: the row's heights always follow the label's.
TEST(TextLabel, ARowFollowsTheHeightOfItsShareLabelAtEveryWidthItAskedAbout) {
    struct Case {
        const char* change;
        QString text;
    };
    const std::vector<Case> cases{
        {"as high everywhere", QStringLiteral("$18.91")},
        {"higher at its own width", QStringLiteral("$1 000 000 000 000 000 000 000 000 000 000.00")},
        {"higher only at a narrower width", QStringLiteral("$18.9012345")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QWidget column;
        auto* above = new QBoxLayout(QBoxLayout::TopToBottom, &column);
        above->setContentsMargins(0, 0, 0, 0);
        auto* row = new QWidget;
        above->addWidget(row, 0, Qt::AlignTop);
        auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new TextLabel(QStringLiteral("$18.90"), 16);
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(policy);
        label->set_width_by_share(true);
        layout->addWidget(label, 1);
        column.resize(200, 400);
        column.show();
        QApplication::processEvents();
        const int narrow = 2 + static_cast<int>(QFontMetricsF(label->font()).horizontalAdvance("$18.90"));
        layout->heightForWidth(narrow);
        layout->heightForWidth(200);

        label->set_content(c.text);
        for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();  // a box a pass
        TextLabel fresh(c.text, 16);
        for (int width : {narrow, 200}) EXPECT_EQ(layout->heightForWidth(width), fresh.heightForWidth(width)) << width;
        EXPECT_GE(label->height(), fresh.heightForWidth(label->width()));
    }
}

TEST(TextLabel, ShowsItsTextLiterallyToSelectionAndAssistiveTechnology) {
    // Markup-like characters and runs of spaces are text like any other.
    const QString text = QStringLiteral("<b>1 &amp; 2</b>   \u03A9 \"x\"");
    TextLabel label(text, 16);
    label.set_selectable(true);
    label.select(0, static_cast<int>(text.size()));
    EXPECT_EQ(label.selected_text(), text);
    EXPECT_EQ(label.content(), text);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), text);
    EXPECT_TRUE(accessible->state().selectableText);

    label.set_content(QStringLiteral("12 Watts(W)"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("12 Watts(W)"));
    EXPECT_EQ(label.selected_text(), "");
}

TEST(TextLabel, MouseSelectsAndTheKeyboardCopies) {
    TextLabel label(QStringLiteral("1234.5 Watts(W)"), 16);
    label.set_selectable(true);
    label.resize(label.sizeHint());
    label.show();
    label.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&label));
    const int y = label.height() / 2;
    auto x_after = [&](int characters) {
        return static_cast<int>(QFontMetricsF(label.font()).horizontalAdvance(label.content().left(characters)));
    };

    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(0, y));
    QTest::mouseMove(&label, QPoint(x_after(6), y));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(x_after(6), y));
    EXPECT_EQ(label.selected_text(), "1234.5");

    QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(x_after(9), y));
    EXPECT_EQ(label.selected_text(), "Watts");
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(x_after(9), y));  // the third click
    EXPECT_EQ(label.selected_text(), "1234.5 Watts(W)");

    EXPECT_TRUE(label.hasFocus());  // the click gave it focus, for copying
    QApplication::clipboard()->clear();
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1234.5 Watts(W)");

    // Focus elsewhere drops the selection.
    QWidget other(&label);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    EXPECT_EQ(label.selected_text(), "");

    // A text that is not selectable ignores the mouse.
    label.set_selectable(false);
    QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(x_after(9), y));
    EXPECT_EQ(label.selected_text(), "");
}

}  // namespace
}  // namespace tessivo::gui::qt
