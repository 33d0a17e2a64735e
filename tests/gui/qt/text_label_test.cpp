#include "gui/qt/text_label.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace tessivo::gui::qt {
namespace {

// Lines the text takes at `width` with the label's font and wrapping, counted
// apart from the label.
int line_count(const TextLabel& label, int width) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label.font());
    document.setPlainText(label.content());
    document.setTextWidth(width);
    document.size();  // lays the text out
    return document.firstBlock().layout()->lineCount();
}

TEST(TextLabel, LinesAreOnePointThreeTimesTheTextSizeApart) {
    const QString text = QStringLiteral(
        "Project monthly and yearly power costs for GPU servers, datacenter racks, and "
        "mining rigs, in as many lines as the width allows.");
    for (int size : {10, 11, 12, 15, 16}) {
        SCOPED_TRACE(size);
        TextLabel label(text, size);
        EXPECT_EQ(label.line_height(), 1.3 * size);
        for (int width : {100000, 300, 160, 90}) {
            SCOPED_TRACE(width);
            const int lines = line_count(label, width);
            EXPECT_NEAR(label.heightForWidth(width), lines * 1.3 * size, 1.0);
        }
        // Enough lines that the font's own spacing could not pass for 1.3.
        EXPECT_GE(line_count(label, 90), 8);
    }
}

TEST(TextLabel, PrefersTheWidthOfItsUnwrappedText) {
    const QString text = QStringLiteral("How many units must you sell to cover all fixed and variable costs?");
    TextLabel label(text, 10);
    const QSize hint = label.sizeHint();
    EXPECT_NEAR(hint.width(), QFontMetricsF(label.font()).horizontalAdvance(text), 1.0);
    EXPECT_NEAR(hint.height(), 13, 1.0);

    TextLabel empty(QString(), 16);
    EXPECT_EQ(empty.sizeHint().width(), 0);
}

TEST(TextLabel, ShowsItsTextLiterallyToSelectionAndAssistiveTechnology) {
    // Markup-like characters and runs of spaces are text like any other.
    const QString text = QStringLiteral("<b>1 &amp; 2</b>   \u03A9 \"x\"");
    TextLabel label(text, 16);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    label.setSelection(0, static_cast<int>(text.size()));
    EXPECT_EQ(label.selectedText(), text);
    EXPECT_EQ(label.content(), text);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), text);

    label.set_content(QStringLiteral("12 Watts(W)"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("12 Watts(W)"));
}

}  // namespace
}  // namespace tessivo::gui::qt
