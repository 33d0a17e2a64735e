// What assistive technology gets from the window in process: the boxes'
// texts and attribute runs, the captions as labels, descriptions that change
// without Qt's malformed event, edits made through the text interface, and
// the announcements of what an edit changed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "gui/qt/announcer.hpp"
#include "gui/qt/box.hpp"
#include "gui/qt/box_menu.hpp"
#include "gui/qt/text_label.hpp"
#include "calculator_goldens.hpp"
#include "shown.hpp"

namespace tessivo::gui::qt {
namespace {

QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Orca builds the line it speaks from the attribute runs: a run that ends
// before the text does cuts off what follows ("1" for "12").
TEST(ScreenReader, HearsEveryValueWholeWithOneAttributeRunOverIt) {
    Shown shown;
    QLineEdit* box = shown.box("ohm.current");
    for (const QString text : {"12", "1e300", "500000", "\uFF11\uFF10\uFF10", "2 A", ""}) {
        SCOPED_TRACE(text.toStdString());
        replace_text(box, text);
        QAccessibleTextInterface* reader = accessible(box)->textInterface();
        ASSERT_NE(reader, nullptr);
        const int count = reader->characterCount();
        ASSERT_EQ(count, text.size());
        EXPECT_EQ(reader->text(0, count), text);
        EXPECT_EQ(accessible(box)->text(QAccessible::Value), text);
        for (int offset = 0; offset <= count; ++offset) {
            int start = -1, end = -1;
            reader->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << offset;
            EXPECT_EQ(end, count) << offset;
        }
        int start = -1, end = -1;
        EXPECT_EQ(reader->textAtOffset(0, QAccessible::LineBoundary, &start, &end), text);
        // Each character where it is drawn, one after the other inside the box.
        const QRect inside(box->mapToGlobal(QPoint(0, 0)), box->size());
        for (int offset = 0; offset < count; ++offset) {
            const QRect rect = reader->characterRect(offset);
            EXPECT_TRUE(inside.contains(rect)) << offset;
            if (offset > 0) {
                EXPECT_NEAR(rect.left(), reader->characterRect(offset - 1).right() + 1, 1) << offset;
            }
            EXPECT_EQ(reader->offsetAtPoint(QPoint(rect.left() + 1, rect.center().y())), offset) << offset;
        }
        EXPECT_TRUE(reader->characterRect(count).isEmpty());
        // Tab selects the whole text, and a reader finds it so.
        box->selectAll();
        ASSERT_EQ(reader->selectionCount(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            reader->selection(0, &start, &end);
            EXPECT_EQ(reader->text(start, end), text);
        }
    }
    EXPECT_TRUE(accessible(box)->state().editable);
    EXPECT_TRUE(accessible(box)->state().focusable);
}

TEST(ScreenReader, EachCaptionLabelsItsBoxAndNothingElseIsALabel) {
    Shown shown;
    int boxes = 0;
    for (auto* box : shown.window.findChildren<Box*>()) {
        ++boxes;
        const QString block = box->objectName().chopped(QStringLiteral(".input").size());
        SCOPED_TRACE(block.toStdString());
        auto* caption = shown.find<TextLabel>(block.toStdString() + ".caption");
        const auto labels = accessible(box)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->object(), caption);
        const auto labelled = accessible(caption)->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled[0].first->object(), box);
    }
    int blocks = 0;
    for (const golden::Calculator& calculator : golden::kCalculators) {
        for (const golden::Widget& widget : calculator.widgets) blocks += widget.kind == golden::Widget::Block;
    }
    EXPECT_EQ(boxes, blocks);
    // Titles, descriptions, results and the output rows' captions label nothing.
    for (const std::string key : {"card.elec.title", "card.elec.description", "elec.hours.result",
                                  "margin.markup.caption", "margin.markup.value", "ohm.refusal"})
        EXPECT_TRUE(accessible(shown.find(key))->relations().isEmpty()) << key;
}

// Qt 6.4 sends a change of a widget's accessible description with an object
// where the new text should be, and Orca drops it. The window never sets
// that description (so Qt sends no such event); its own interfaces give the
// new description to a reader that asks.
TEST(ScreenReader, DescriptionsChangeWithoutQtsEventAndAreReadAfresh) {
    Shown shown;
    QTest::keyClicks(shown.box("ohm.current"), "2");
    QTest::keyClicks(shown.box("ohm.resistance"), "4x");
    QTest::mouseClick(shown.find<QPushButton>("token.next"), Qt::LeftButton);
    for (QWidget* widget : shown.window.findChildren<QWidget*>())
        EXPECT_EQ(widget->accessibleDescription(), "") << widget->objectName().toStdString();

    EXPECT_EQ(accessible(shown.box("ohm.current"))->text(QAccessible::Description), "Current 2 Amps(A)");
    EXPECT_EQ(accessible(shown.box("ohm.resistance"))->text(QAccessible::Description),
              "Not a number: counted as 0. Resistance 0 Ohms(\u03A9)");
    EXPECT_EQ(accessible(shown.find("token.next"))->text(QAccessible::Description), "Model GPT-4");
    EXPECT_EQ(accessible(shown.find("token.model"))->text(QAccessible::Description), "Model");
    EXPECT_EQ(accessible(shown.find("token.next"))->role(), QAccessible::Button);
}

// What a reader types or deletes through the text interface is an edit like
// any other: the calculator gets it.
TEST(ScreenReader, EditsThroughTheTextInterfaceReachTheCalculator) {
    Shown shown;
    QLineEdit* box = shown.box("ohm.current");
    QAccessibleInterface* reader = accessible(box);
    reader->editableTextInterface()->insertText(0, "25");
    EXPECT_EQ(state_of<OhmState>(shown.window.app()).current, "25");
    reader->editableTextInterface()->replaceText(1, 2, "0");
    EXPECT_EQ(state_of<OhmState>(shown.window.app()).current, "20");
    reader->editableTextInterface()->deleteText(0, 1);
    EXPECT_EQ(state_of<OhmState>(shown.window.app()).current, "0");
    reader->setText(QAccessible::Value, "3");
    EXPECT_EQ(state_of<OhmState>(shown.window.app()).current, "3");
    EXPECT_EQ(shown.text("ohm.current.result"), "3 Amps(A)");
    QTest::keyClicks(shown.box("ohm.resistance"), "2");
    EXPECT_EQ(shown.text("ohm.voltage.result"), "6 Volts(V)");
}

// One announcement per step, of what the step changed in its card, marks and
// refusals first.
TEST(ScreenReader, HearsWhatEachEditChangedWithTheNamesOfTheResults) {
    Shown shown;
    Announcer& announcer = shown.window.announcer();
    struct Step {
        std::string box;  // empty: press the next-model arrow
        QString text;     // typed in place of the box's text
        QString heard;    // empty: nothing
    };
    const std::vector<Step> steps{
        {"ohm.current", "12", "Current 12 Amps(A)"},
        {"ohm.voltage", "3", "Power 36 Watts(W). Resistance 0.25 Ohms(\u03A9). Voltage 3 Volts(V)"},
        {"ohm.voltage", "3.0", ""},  // the same results
        {"ohm.resistance", "-4",
         "power and resistance must be non-negative. Power 0 Watts(W). Current 0 Amps(A). Resistance 0 Ohms(\u03A9). "
         "Voltage 0 Volts(V)"},
        {"ohm.resistance", "", "Power 36 Watts(W). Current 12 Amps(A). Resistance 0.25 Ohms(\u03A9). Voltage 3 Volts(V)"},
        {"margin.sell", "200", "Profit 200. Margin 100 %"},
        {"margin.cost", "1,000", "Not a number: counted as 0"},  // the results stay as for an empty box
        {"margin.cost", "1000", "Profit -800. Margin -400 %. Markup -80 %"},
        {"elec.days", "thirty", "Not a number: counted as 30"},
        {"", "", "Model GPT-4"},
        {"token.input_tokens", "1000000", "Input cost $30.00. Total cost $30.00"},
        {"", "", "Model GPT-3.5 Turbo. Input cost $0.50. Total cost $0.50"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.box + " " + step.text.toStdString());
        const int before = announcer.count();
        if (step.box.empty())
            QTest::mouseClick(shown.find<QPushButton>("token.next"), Qt::LeftButton);
        else
            replace_text(shown.box(step.box), step.text);
        announcer.announce_now();
        if (step.heard.isEmpty()) {
            EXPECT_EQ(announcer.count(), before);
        } else {
            EXPECT_EQ(announcer.count(), before + 1);
            EXPECT_EQ(announcer.last(), step.heard);
        }
    }

    // The announcement is a notification in a status bar, shown with it;
    // the status bar is named by it too, for the reader's status bar command.
    QAccessibleInterface* notice = accessible(announcer.notice());
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->parent()->role(), QAccessible::StatusBar);
    EXPECT_EQ(notice->text(QAccessible::Name), announcer.last());
    EXPECT_EQ(notice->parent()->text(QAccessible::Name), announcer.last());
    EXPECT_TRUE(announcer.notice()->isVisible());
    // Last of the window's children, in its bottom right corner: where flat
    // review comes to it last.
    QAccessibleInterface* window = accessible(&shown.window);
    EXPECT_EQ(window->child(window->childCount() - 1)->object(), announcer.status_bar());
    shown.resize({900, 700});
    EXPECT_EQ(announcer.status_bar()->geometry(), QRect(899, 699, 1, 1));
}

// Spoken a moment after the last keystroke, for the last state; a change
// that is undone before then is not spoken at all.
TEST(ScreenReader, HearsABurstOfKeystrokesOnceForItsLastState) {
    Shown shown;
    Announcer& announcer = shown.window.announcer();
    QTest::keyClicks(shown.box("ohm.current"), "2");
    QTest::keyClicks(shown.box("ohm.resistance"), "45");
    EXPECT_EQ(announcer.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer.count() > 0; }, 5000));
    EXPECT_EQ(announcer.last(), "Power 180 Watts(W). Current 2 Amps(A). Resistance 45 Ohms(\u03A9). Voltage 90 Volts(V)");

    QTest::keyClick(shown.box("ohm.resistance"), '0');
    QTest::keyClick(shown.box("ohm.resistance"), Qt::Key_Backspace);
    QTest::qWait(600);
    EXPECT_EQ(announcer.count(), 1);
}

// Keys at a human pace (150 ms apart), some of which change no result (the
// point, a trailing zero, a cursor key): heard once, after the last key, for
// the final text; what the texts were on the way is never heard.
TEST(ScreenReader, HearsKeysAtAHumanPaceOnceAfterTheLastKey) {
    struct Burst {
        std::string box;
        QString keys;
        QString heard;
    };
    const std::vector<Burst> bursts{
        {"ohm.current", "250.00", "Current 250 Amps(A)"},
        {"ohm.current", "1.05", "Current 1.05 Amps(A)"},
        {"margin.cost", "1,000", "Not a number: counted as 0"},  // the results are back where they were
        {"margin.cost", "abc", "Not a number: counted as 0"},
    };
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.box + " " + burst.keys.toStdString());
        Shown shown;
        Announcer& announcer = shown.window.announcer();
        QLineEdit* box = shown.box(burst.box);
        box->setFocus();
        for (QChar key : burst.keys) {
            QTest::keyClick(box, key.toLatin1());
            QTest::qWait(150);
            EXPECT_EQ(announcer.count(), 0) << "after " << key.toLatin1() << ": " << announcer.last().toStdString();
        }
        // Moving the cursor is a key too.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(box, Qt::Key_Left);
            QTest::qWait(150);
            EXPECT_EQ(announcer.count(), 0);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return announcer.count() > 0; }, 3000));
        EXPECT_EQ(announcer.last(), burst.heard);
        QTest::qWait(500);
        EXPECT_EQ(announcer.count(), 1);
    }
}

// Tab before the pause: the card left is still heard, once, after Tab (so
// after the reader's speech of the new focus).
TEST(ScreenReader, TheCardLeftBeforeThePauseIsHeardOnceAfterTheFocusMoves) {
    Shown shown;
    Announcer& announcer = shown.window.announcer();
    // The last box of the first card, so that Tab leaves the card.
    QLineEdit* box = shown.box("ohm.voltage");
    box->setFocus();
    QTest::keyClicks(box, "12");
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_FALSE(box->hasFocus());
    EXPECT_EQ(announcer.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer.count() > 0; }, 3000));
    EXPECT_EQ(announcer.last(), "Voltage 12 Volts(V)");
    QTest::qWait(500);
    EXPECT_EQ(announcer.count(), 1);
}

// A copy from the box's menu is confirmed once, with what was copied.
TEST(ScreenReader, ACopyFromTheBoxMenuIsConfirmedOnce) {
    Shown shown;
    Announcer& announcer = shown.window.announcer();
    replace_text(shown.box("ohm.current"), "12");
    replace_text(shown.box("ohm.voltage"), "3");
    announcer.announce_now();
    const int before = announcer.count();
    const auto menu = box_menu(*shown.box("ohm.voltage"), &announcer);
    QAction* copy = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Copy Power (36 Watts(W))") copy = action;
    ASSERT_NE(copy, nullptr);

    // Read as inside the box, so that a reader coming back to the box from it
    // reads the box alone, not the window and the card around it again.
    QAccessibleInterface* read_menu = accessible(menu.get());
    EXPECT_EQ(read_menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(read_menu->parent()->object(), shown.box("ohm.voltage"));
    ASSERT_EQ(read_menu->childCount(), menu->actions().size());
    const int at = int(menu->actions().indexOf(copy));
    QAccessibleInterface* entry = read_menu->child(at);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name), "Copy Power (36 Watts(W))");
    EXPECT_EQ(entry->role(), QAccessible::MenuItem);
    EXPECT_EQ(entry->parent()->object(), menu.get());
    EXPECT_EQ(read_menu->indexOfChild(entry), at);
    EXPECT_EQ(read_menu->child(at), entry);  // the same entry each time

    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "36 Watts(W)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer.count() > before; }, 3000));
    EXPECT_EQ(announcer.last(), "Copied Power 36 Watts(W)");
    QTest::qWait(500);
    EXPECT_EQ(announcer.count(), before + 1);
}

}  // namespace
}  // namespace tessivo::gui::qt
