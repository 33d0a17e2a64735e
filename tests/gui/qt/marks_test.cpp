// What the window shows about input it cannot use: a box whose text is not a
// number is marked, and the Ohm card shows its refusal of a negative power or
// resistance. The results stay what the calculation gives.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui/qt/announcer.hpp"
#include "gui/qt/box.hpp"
#include "gui/qt/mark_note.hpp"
#include "gui/qt/text_label.hpp"
#include "calculator_goldens.hpp"
#include "shown.hpp"

namespace tessivo::gui::qt {
namespace {

const QColor kDanger("#C3423F");
const QColor kBackground("#FFFFFF");

// WCAG's contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of the box's left edge at its middle, from the outside in.
std::vector<QColor> edge_colours(QWidget* box, int count) {
    const QImage image = box->grab().toImage();
    std::vector<QColor> out;
    for (int x = 0; x < count; ++x) out.push_back(image.pixelColor(x, image.height() / 2));
    return out;
}

void move_focus_away(Shown& shown, QWidget* from) {
    for (Box* other : shown.window.findChildren<Box*>())
        if (other != from) {
            other->setFocus(Qt::TabFocusReason);
            break;
        }
    ASSERT_FALSE(from->hasFocus());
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
        {"1,000", true}, {"$100", true},  {"1,5", true},   {"5%", true},      {"12abc", true},  {"0x10", true},
        {"1_000", true}, {"\uFF11\uFF10\uFF10", true}, {"-x", true}, {"1e5e", true}, {"", false},
        {"  ", false},   {"100", false},  {" 1e3 ", false}, {"-2.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        replace_text(box, c.text);
        EXPECT_EQ(box->marked(), c.marked);
        EXPECT_EQ(box->toolTip(), c.marked ? "Not a number: counted as 0" : "");
        const QString description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        const QString results =
            "Profit " + shown.text("margin.cost.result") + ". Markup " + shown.text("margin.markup.value");
        EXPECT_EQ(description, c.marked ? "Not a number: counted as 0. " + results : results);
        // The calculation is not touched: an unreadable cost is a cost of 0.
        if (c.marked) {
            EXPECT_EQ(shown.text("margin.cost.result"), "200");
            EXPECT_EQ(shown.text("margin.sell.result"), "100 %");
        }
    }

    // Days per month count as 30.
    auto* days = static_cast<Box*>(shown.box("elec.days"));
    replace_text(days, "a month");
    EXPECT_EQ(days->toolTip(), "Not a number: counted as 30");
    EXPECT_EQ(tessivo::gui::state_of<tessivo::ElecState>(shown.window.app()).days, "a month");
}

// A text that typing may still make a number is not marked while the user
// types it, only once focus leaves the box or typing pauses; what the
// calculator counts it as does not wait.
TEST(Marks, ATextOnItsWayToANumberIsMarkedOnlyOnceFocusLeavesOrTypingPauses) {
    Shown shown;
    auto* box = static_cast<Box*>(shown.box("ohm.current"));
    replace_text(shown.box("ohm.resistance"), "2");
    for (const QString prefix : {"-", "+", ".", "-.", "1e", "1e-", "1.5e+", "-In"}) {
        SCOPED_TRACE(prefix.toStdString());
        replace_text(box, "");
        shown.window.announcer().announce_now();  // the empty box heard: the mark will be news
        QTest::keyClicks(box, prefix);
        EXPECT_FALSE(box->marked());
        EXPECT_EQ(edge_colours(box, 3)[2], kBackground);
        EXPECT_EQ(shown.text("ohm.current.result"), "0 Amps(A)");  // as parse_num gives
        const int heard = shown.window.announcer().count();
        move_focus_away(shown, box);
        EXPECT_TRUE(box->marked());
        EXPECT_EQ(box->mark(), "Not a number: counted as 0");
        EXPECT_EQ(edge_colours(box, 1)[0], kDanger);
        shown.window.announcer().announce_now();
        EXPECT_EQ(shown.window.announcer().count(), heard + 1);
        EXPECT_TRUE(shown.window.announcer().last().startsWith("Not a number: counted as 0"));
    }

    // After the pause, without leaving the box: marked, and heard.
    Announcer& announcer = shown.window.announcer();
    replace_text(box, "");
    QTest::keyClicks(box, "1e");
    EXPECT_FALSE(box->marked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->marked(); }, 3000));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(announcer.last().startsWith("Not a number: counted as 0")) << announcer.last().toStdString();

    // Typed on to a number, the mark never shows and is never heard; a text
    // that no typing can make a number is marked at once.
    replace_text(box, "3");
    announcer.announce_now();
    const int heard = announcer.count();
    replace_text(box, "");
    for (const char* key : {"-", "5"}) {
        QTest::keyClicks(box, key);
        EXPECT_FALSE(box->marked()) << key;
    }
    QTest::keyClicks(box, "x");
    EXPECT_TRUE(box->marked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer.count() > heard; }, 3000));
    EXPECT_EQ(announcer.count(), heard + 1);
    EXPECT_TRUE(announcer.last().startsWith("Not a number: counted as 0")) << announcer.last().toStdString();
}

// Both cues at once: the focus ring outside the danger frame. Every cue
// stands out from the background, and the ring from the frame, by 3:1.
TEST(Marks, TheEdgeTheFocusRingAndTheDangerFrameEachStandOut) {
    Shown shown;
    auto* box = static_cast<Box*>(shown.box("roi.revenue"));
    auto* other = static_cast<Box*>(shown.box("roi.investment"));

    const QColor edge = edge_colours(other, 1)[0];  // unfocused, unmarked
    EXPECT_EQ(edge, QColor("#767676"));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    const std::vector<QColor> focused = edge_colours(box, 3);
    const QColor ring = focused[0];
    EXPECT_EQ(focused[1], ring);
    EXPECT_NE(focused[2], ring);
    replace_text(box, "5%");
    ASSERT_TRUE(box->marked());
    const std::vector<QColor> both = edge_colours(box, 5);
    EXPECT_EQ(both[0], ring);
    EXPECT_EQ(both[1], ring);
    EXPECT_EQ(both[2], kDanger);
    EXPECT_EQ(both[3], kDanger);
    EXPECT_NE(both[4], kDanger);
    move_focus_away(shown, box);
    const std::vector<QColor> marked = edge_colours(box, 3);
    EXPECT_EQ(marked[0], kDanger);
    EXPECT_EQ(marked[1], kDanger);
    EXPECT_NE(marked[2], kDanger);

    EXPECT_GE(contrast(edge, kBackground), 3.0);
    EXPECT_GE(contrast(ring, kBackground), 3.0);
    EXPECT_GE(contrast(kDanger, kBackground), 3.0);
    EXPECT_GE(contrast(ring, kDanger), 3.0);
    EXPECT_GE(contrast(ring, edge), 3.0);  // a focused box is told from the others
}

// The mark's text is not for the mouse only: below the focused box.
TEST(Marks, TheMarksTextIsShownBelowTheBoxWhileItHasFocus) {
    Shown shown;
    auto* box = static_cast<Box*>(shown.box("elec.days"));
    auto note = [&] { return shown.window.findChild<MarkNote*>("mark.note"); };
    replace_text(box, "a month");
    ASSERT_NE(note(), nullptr);
    EXPECT_TRUE(note()->isVisible());
    EXPECT_EQ(note()->text(), "Not a number: counted as 30");
    const QRect at(box->mapTo(&shown.window, QPoint(0, 0)), box->size());
    EXPECT_GT(note()->geometry().top(), at.bottom());
    EXPECT_LT(note()->geometry().top(), at.bottom() + 4);
    // Drawn in the danger colour.
    const QImage image = note()->grab().toImage();
    bool danger = false;
    for (int x = 0; x < image.width(); ++x) danger = danger || image.pixelColor(x, image.height() / 2) == kDanger;
    EXPECT_TRUE(danger);

    // It follows the box when the window is resized and the cards scroll:
    // just below it, or just above where the window ends below it.
    const auto beside_box = [&] {
        const QRect box_at(box->mapTo(&shown.window, QPoint(0, 0)), box->size());
        const QRect note_at = note()->geometry();
        return note_at.top() == box_at.bottom() + 2 || note_at.bottom() == box_at.top() - 2;
    };
    EXPECT_TRUE(beside_box());
    shown.resize({1024, 300});
    EXPECT_TRUE(beside_box());
    QScrollBar* bar = shown.window.findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(bar->value() > 20 ? bar->value() - 20 : bar->value() + 20);
    EXPECT_TRUE(beside_box());

    move_focus_away(shown, box);
    EXPECT_FALSE(note()->isVisible());
    box->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(note()->isVisible());
    replace_text(box, "30");
    EXPECT_FALSE(note()->isVisible());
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

// While the refusal stands it is not only shown once: every box of its card
// tells it first, and each box whose own value is refused is marked with it.
TEST(Refusal, EveryBoxOfTheCardTellsItFirstAndTheRefusedBoxesAreMarked) {
    for (const golden::Calculator& card : golden::kCalculators) {
        if (card.refusal.empty()) continue;
        SCOPED_TRACE(std::string(card.card));
        const QString refusal = QString::fromUtf8(card.refusal.data(), qsizetype(card.refusal.size()));
        std::vector<Box*> refused_alone;
        for (const golden::Widget& typed : card.widgets) {
            if (typed.kind != golden::Widget::Block) continue;
            SCOPED_TRACE(std::string(typed.key));
            Shown shown;
            auto* box = static_cast<Box*>(shown.box(std::string(typed.key)));
            const std::string short_key(card.card.substr(card.card.find('.') + 1));
            auto* alert = shown.find<TextLabel>(short_key + ".refusal");
            // A card may refuse its empty boxes (a term of 0 years, say): then
            // the refusal stands before the edit, and the edit does not bring it.
            const bool refused_before = alert->isVisibleTo(&shown.window);
            replace_text(box, "-4");
            const bool refused = alert->isVisibleTo(&shown.window);
            EXPECT_EQ(box->marked(), refused);
            if (refused) {
                EXPECT_EQ(box->mark(), refusal);
            }
            for (const golden::Widget& block : card.widgets) {
                if (block.kind != golden::Widget::Block) continue;
                const QString description =
                    QAccessible::queryAccessibleInterface(shown.box(std::string(block.key)))->text(QAccessible::Description);
                EXPECT_EQ(description.startsWith(refusal + ". "), refused) << block.key;
                EXPECT_EQ(description.count(refusal), refused ? 1 : 0) << block.key;
            }
            if (!refused) continue;
            // Still there after leaving the box and coming back.
            move_focus_away(shown, box);
            box->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description).startsWith(refusal));
            EXPECT_EQ(edge_colours(box, 3)[2], kDanger);
            // Heard once, though both the card and the box show it; not again
            // for an edit that leaves it as it stood.
            Announcer& announcer = shown.window.announcer();
            announcer.announce_now();
            EXPECT_EQ(announcer.last().count(refusal), refused_before ? 0 : 1) << announcer.last().toStdString();
            if (!refused_before) {
                EXPECT_TRUE(announcer.last().startsWith(refusal));
            }
        }
    }
}

}  // namespace
}  // namespace tessivo::gui::qt
