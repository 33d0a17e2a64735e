#pragma once
#include <QWidget>

namespace tessivo::gui::qt {

// A widget that lays out others: a row, a column or a card's frame. Its
// preferred size is its layout's, without QWidget's extra step of asking the
// whole layout for its height at that preferred width. Inside the window
// every pane takes its height for the width it is given, so that extra
// height served no layout; it only made each edit ask every text below for
// its height at degenerate widths (a row's preferred width is little more
// than its gap when its children take their widths by shares).
class Pane : public QWidget {
public:
    using QWidget::QWidget;

    QSize sizeHint() const override;
};

}  // namespace tessivo::gui::qt
