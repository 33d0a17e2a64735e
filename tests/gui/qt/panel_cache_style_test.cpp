// The boxes' panels are drawn once and copied: a box must look exactly as it
// would with its frame drawn afresh by the style, in every state it shows.
#include "gui/qt/panel_cache_style.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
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

}  // namespace
}  // namespace tessivo::gui::qt
