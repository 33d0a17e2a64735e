// What the window shows about input it cannot use: a box whose text is not a
// number is marked, and the Ohm card shows its refusal of a negative power or
// resistance. The results stay what the calculation gives.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "gui/qt/box.hpp"
#include "gui/qt/text_label.hpp"
#include "shown.hpp"

namespace tessivo::gui::qt {
namespace {

const QColor kDanger("#C3423F");
const QColor kPrimary("#5E7CE2");

// The colour of the box's frame at the middle of its left edge.
QColor frame_colour(QWidget* box) {
    const QImage image = box->grab().toImage();
    return image.pixelColor(0, image.height() / 2);
}

TEST(Marks, ABoxWhoseTextIsNotANumberIsMarkedUntilItReadsAgain) {
    Shown shown;
    replace_text(shown.box("margin.sell"), "200");
    auto* box = static_cast<Box*>(shown.box("margin.cost"));
    struct Case {
        QString text;
        bool marked;
    };
    const std::vector<Case> cases{
        {"1,000", true}, {"$100", true}, {"1,5", true},  {"5%", true},    {"12abc", true},
        {"0x10", true},  {"1_000", true}, {"\uFF11\uFF10\uFF10", true},  {"-", true},
        {"", false},     {"  ", false},  {"100", false}, {" 1e3 ", false}, {"-2.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        replace_text(box, c.text);
        EXPECT_EQ(box->marked(), c.marked);
        EXPECT_EQ(box->toolTip(), c.marked ? "Not a number: counted as 0" : "");
        const QString description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        const QString result = "Profit " + shown.text("margin.cost.result");
        EXPECT_EQ(description, c.marked ? "Not a number: counted as 0. " + result : result);
        // The calculation is not touched: an unreadable cost is a cost of 0.
        if (c.marked) {
            EXPECT_EQ(shown.text("margin.cost.result"), "200");
            EXPECT_EQ(shown.text("margin.sell.result"), "100 %");
        }
        // Drawn 2 px in the danger colour, over the focus ring.
        const QImage image = box->grab().toImage();
        for (int x : {0, 1})
            EXPECT_EQ(image.pixelColor(x, image.height() / 2) == kDanger, c.marked) << x;
        EXPECT_EQ(image.pixelColor(2, image.height() / 2) == kDanger, false);
    }

    // Days per month count as 30.
    auto* days = static_cast<Box*>(shown.box("elec.days"));
    replace_text(days, "a month");
    EXPECT_EQ(days->toolTip(), "Not a number: counted as 30");
    EXPECT_EQ(shown.window.app().elec.days, "a month");
}

TEST(Marks, AFocusedBoxShowsATwoPixelRingInThePrimaryColour) {
    Shown shown;
    QLineEdit* box = shown.box("roi.revenue");
    QLineEdit* other = shown.box("roi.investment");
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    for (int x : {0, 1}) {
        const QImage image = box->grab().toImage();
        EXPECT_EQ(image.pixelColor(x, image.height() / 2), kPrimary) << x;
    }
    EXPECT_NE(frame_colour(other), kPrimary);
    EXPECT_NE(frame_colour(other), kDanger);
    other->setFocus();
    EXPECT_NE(frame_colour(box), kPrimary);
}

TEST(Refusal, ShownInTheDangerColourBelowTheLastOhmBlockWhilePowerOrResistanceIsNegative) {
    Shown shown;
    auto* refusal = shown.find<TextLabel>("ohm.refusal");
    const int card_height = shown.find("card.ohm")->height();
    EXPECT_FALSE(refusal->isVisible());

    replace_text(shown.box("ohm.current"), "2");
    struct Case {
        std::string box;
        QString text;
        bool refused;
    };
    const std::vector<Case> cases{
        {"ohm.resistance", "-4", true}, {"ohm.resistance", "4", false}, {"ohm.power", "-1", true},
        {"ohm.power", "-0", false},     {"ohm.power", "-x", false},     {"ohm.resistance", "-1e-300", true},
        {"ohm.resistance", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box + " " + c.text.toStdString());
        replace_text(shown.box(c.box), c.text);
        QApplication::processEvents();
        EXPECT_EQ(refusal->isVisible(), c.refused);
        if (!c.refused) continue;
        EXPECT_EQ(refusal->content(), "power and resistance must be non-negative");
        EXPECT_EQ(refusal->palette().color(QPalette::WindowText), kDanger);
        EXPECT_GT(shown.rect("ohm.refusal").top(), shown.rect("ohm.voltage").bottom());
        EXPECT_EQ(shown.rect("ohm.refusal", "card.ohm.content").bottom(), shown.find("card.ohm.content")->height() - 1);
        for (const std::string result : {"ohm.power", "ohm.current", "ohm.resistance", "ohm.voltage"})
            EXPECT_TRUE(shown.text(result + ".result").startsWith("0 ")) << result;
    }
    // Gone, it takes no room.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.find("card.ohm")->height() == card_height; }, 2000))
        << shown.find("card.ohm")->height() << " against " << card_height;
}

}  // namespace
}  // namespace tessivo::gui::qt
