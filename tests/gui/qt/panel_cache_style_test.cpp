// The boxes' panels are drawn once and copied: a box must look exactly as it
// would with its frame drawn afresh by the style, in every state it shows.
#include "gui/qt/panel_cache_style.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <memory>

#include "gui/qt/box.hpp"
#include "shown.hpp"

namespace tessivo::gui::qt {
namespace {

TEST(PanelCacheStyle, BoxesLookAsWithTheFrameDrawnAfresh) {
    Shown shown;
    auto* box = static_cast<Box*>(shown.box("elec.watts"));
    auto* other = shown.box("elec.hours");
    ASSERT_EQ(box->style(), &PanelCacheStyle::shared());
    EXPECT_EQ(other->style(), box->style());
    const std::unique_ptr<QStyle> afresh(QStyleFactory::create(QApplication::style()->name()));
    QPalette dark = box->palette();
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, Qt::yellow);

    struct Case {
        const char* state;
        void (*set_up)(Box& box, QWidget& other, const QPalette& dark);
    };
    const Case cases[] = {
        {"unfocused", [](Box&, QWidget& other, const QPalette&) { other.setFocus(); }},
        {"focused", [](Box& box, QWidget&, const QPalette&) { box.setFocus(); }},
        {"focused, marked", [](Box& box, QWidget&, const QPalette&) { box.set_unreadable("Not a number"); }},
        {"marked", [](Box&, QWidget& other, const QPalette&) { other.setFocus(); }},
        {"wider", [](Box& box, QWidget&, const QPalette&) {
             box.set_unreadable({});
             box.resize(box.width() + 7, box.height());
         }},
        {"focused, wider", [](Box& box, QWidget&, const QPalette&) { box.setFocus(); }},
        {"another palette", [](Box& box, QWidget&, const QPalette& dark) { box.setPalette(dark); }},
        {"disabled", [](Box& box, QWidget&, const QPalette&) { box.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        c.set_up(*box, *other, dark);
        QApplication::processEvents();
        const QImage copied = box->grab().toImage();
        // Twice: the second time from the copy the first one kept.
        EXPECT_EQ(box->grab().toImage(), copied) << c.state;
        box->setStyle(afresh.get());
        EXPECT_EQ(box->grab().toImage(), copied) << c.state;
        box->setStyle(&PanelCacheStyle::shared());
    }
}

// Every widget's palette is a copy of its own: boxes that look the same must
// share one panel, not keep one each.
TEST(PanelCacheStyle, BoxesOfOneLookShareOnePanel) {
    Shown shown;
    QLineEdit* first = shown.box("elec.hours");
    QLineEdit* second = shown.box("elec.days");
    ASSERT_EQ(first->size(), second->size());
    ASSERT_FALSE(first->hasFocus() || second->hasFocus());
    ASSERT_NE(first->palette().cacheKey(), second->palette().cacheKey());
    auto key = [](QLineEdit& box) {
        QStyleOptionFrame frame;
        frame.initFrom(&box);
        frame.lineWidth = 1;
        return PanelCacheStyle::panel_key(frame, 1.0).toStdString();
    };
    EXPECT_EQ(key(*first), key(*second));

    QPalette other = second->palette();
    other.setColor(QPalette::Base, Qt::yellow);
    second->setPalette(other);
    EXPECT_NE(key(*first), key(*second));
    QPalette gradient = first->palette();
    gradient.setBrush(QPalette::Base, QLinearGradient(0, 0, 1, 1));
    first->setPalette(gradient);
    second->setPalette(gradient);
    EXPECT_NE(key(*first), key(*second)) << "a brush more than a colour: the palettes are told apart as they are";
}

}  // namespace
}  // namespace tessivo::gui::qt
