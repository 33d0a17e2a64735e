#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "gui/qt/text_label.hpp"
#include "gui/qt/window.hpp"

namespace tessivo::gui::qt {

// The window on screen, and what a user would find in it by key.
struct Shown {
    Window window;

    explicit Shown(QSize size = {1024, 768}) {
        window.resize(size);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class W = QWidget>
    W* find(const std::string& key) {
        W* widget = window.findChild<W*>(QString::fromStdString(key));
        EXPECT_NE(widget, nullptr) << key;
        return widget;
    }
    QLineEdit* box(const std::string& block) { return find<QLineEdit>(block + ".input"); }
    QString text(const std::string& key) { return find<TextLabel>(key)->content(); }

    // A widget's rectangle in the coordinates of `ancestor` (the window by default).
    QRect rect(const std::string& key, const std::string& ancestor = "") {
        QWidget* widget = find(key);
        QWidget* base = ancestor.empty() ? static_cast<QWidget*>(&window) : find(ancestor);
        return {widget->mapTo(base, QPoint(0, 0)), widget->size()};
    }

    void resize(QSize size) {
        window.resize(size);
        QApplication::processEvents();
    }
};

// Puts `text` in place of the box's text as a user would: typed, as far as the
// test's keyboard has the keys, pasted otherwise.
inline void replace_text(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

}  // namespace tessivo::gui::qt
