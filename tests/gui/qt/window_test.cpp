#include "gui/qt/window.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../tree.hpp"
#include "calculator_goldens.hpp"
#include "shown.hpp"
#include "gui/blocks.hpp"
#include "gui/qt/box_menu.hpp"
#include "gui/qt/group.hpp"
#include "gui/qt/screen_fit.hpp"
#include "gui/qt/text_label.hpp"
#include "gui/view.hpp"

namespace tessivo::gui::qt {
namespace {

// Every text, box and button of `tree` against the widget of the same key.
void expect_shows(Shown& shown, const ui::Node& tree) {
    test::walk(tree, [&](const ui::Node& node) {
        const QString key = QString::fromStdString(node.key);
        if (auto* text = std::get_if<ui::Text>(&node.kind)) {
            auto* label = shown.window.findChild<TextLabel*>(key);
            ASSERT_NE(label, nullptr) << node.key;
            EXPECT_EQ(label->content().toStdString(), text->content) << node.key;
        } else if (auto* input = std::get_if<ui::TextInput>(&node.kind)) {
            auto* edit = shown.window.findChild<QLineEdit*>(key);
            ASSERT_NE(edit, nullptr) << node.key;
            EXPECT_EQ(edit->text().toStdString(), input->value) << node.key;
        } else if (auto* button = std::get_if<ui::Button>(&node.kind)) {
            auto* push = shown.window.findChild<QPushButton*>(key);
            ASSERT_NE(push, nullptr) << node.key;
            EXPECT_EQ(push->text().toStdString(), button->label) << node.key;
        }
    });
}

std::vector<const ui::Node*> nodes_of_kind(const ui::Node& tree, std::size_t kind) {
    std::vector<const ui::Node*> out;
    test::walk(tree, [&](const ui::Node& node) {
        if (node.kind.index() == kind) out.push_back(&node);
    });
    return out;
}

std::string block_of(const std::string& input_key) { return input_key.substr(0, input_key.rfind('.')); }

struct Typed {
    std::string block;
    std::string text;
};

// What is typed into some boxes; any other box gets "12".
const std::map<std::string, std::string> kTexts{
    {"ohm.power", "12"},     {"ohm.current", "2.5"},  {"ohm.resistance", "4"},         {"ohm.voltage", "9"},
    {"elec.watts", "350"},   {"elec.hours", "8"},     {"elec.days", "30"},             {"elec.rate", "0.15"},
    {"margin.cost", "40"},   {"margin.sell", "65.5"}, {"roi.investment", "1000"},      {"roi.revenue", "1250"},
    {"be.fixed", "5000"},    {"be.price", "25"},      {"token.input_tokens", "1500000"}, {"be.variable", "10"},
    {"token.output_tokens", "250000"},
};

// Every box of the view in reading order, with what is typed into it.
std::vector<Typed> typing() {
    std::vector<Typed> out;
    test::walk(view(new_app()), [&](const ui::Node& node) {
        if (!std::holds_alternative<ui::TextInput>(node.kind)) return;
        const std::string block = block_of(node.key);
        const auto text = kTexts.find(block);
        out.push_back({block, text == kTexts.end() ? "12" : text->second});
    });
    return out;
}

TEST(Window, EveryKeystrokeShowsTheNewResultsAndKeepsTheBoxFocused) {
    Shown shown;
    App model = new_app();
    expect_shows(shown, view(model));

    const ui::Node first = view(model);
    for (const Typed& typed : typing()) {
        SCOPED_TRACE(typed.block);
        QLineEdit* box = shown.box(typed.block);
        QTest::mouseClick(box, Qt::LeftButton);
        const MakeMessage make_message =
            std::get<ui::TextInput>(test::find(first, typed.block + ".input")->kind).on_input;
        for (std::size_t i = 0; i < typed.text.size(); ++i) {
            QTest::keyClick(box, typed.text[i]);
            update(model, make_message(typed.text.substr(0, i + 1)));
            ASSERT_TRUE(box->hasFocus());
            ASSERT_EQ(box->cursorPosition(), static_cast<int>(i + 1));
            expect_shows(shown, view(model));
        }
    }
    EXPECT_EQ(shown.window.app(), model);
    EXPECT_EQ(shown.window.renderer().builds(), 1);
}

TEST(Window, OhmCardSolvesFromTwoBoxesAndLeavesTheOtherCardsAlone) {
    Shown shown;
    QTest::keyClicks(shown.box("ohm.power"), "12");
    QTest::keyClicks(shown.box("ohm.current"), "2");
    EXPECT_EQ(shown.text("ohm.power.result"), "12 Watts(W)");
    EXPECT_EQ(shown.text("ohm.current.result"), "2 Amps(A)");
    EXPECT_EQ(shown.text("ohm.resistance.result"), "3 Ohms(\u03A9)");
    EXPECT_EQ(shown.text("ohm.voltage.result"), "6 Volts(V)");
    EXPECT_EQ(shown.text("elec.watts.result"), "0 kWh");
    EXPECT_EQ(shown.text("token.total_cost.value"), "$0.00");
    EXPECT_EQ(shown.text("be.variable.result"), "");
}

TEST(Window, ArrowsStepThroughTheModelsBothWaysAndWrap) {
    Shown shown;
    auto* previous = shown.find<QPushButton>("token.prev");
    auto* next = shown.find<QPushButton>("token.next");
    QTest::keyClicks(shown.box("token.input_tokens"), "1000000");

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(shown.text("token.model"), "GPT-4");
    EXPECT_EQ(shown.text("token.input_tokens.result"), "$30.00");
    QTest::mouseClick(previous, Qt::LeftButton);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(shown.text("token.model"), "Claude 3 Haiku");
    EXPECT_EQ(shown.text("token.input_tokens.result"), "$0.25");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(shown.text("token.model"), "GPT-4o");
    for (int i = 0; i < 6; ++i) QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(shown.text("token.model"), "GPT-4o");

    // Space presses a focused arrow; the typed tokens stay.
    previous->setFocus();
    QTest::keyClick(previous, Qt::Key_Space);
    EXPECT_EQ(shown.text("token.model"), "Claude 3 Haiku");
    EXPECT_EQ(shown.box("token.input_tokens")->text(), "1000000");
    expect_shows(shown, view(shown.window.app()));
}

TEST(Window, OneSpotClickedSixTimesStepsThroughAllSixModels) {
    Shown shown;
    const QPoint spot = shown.rect("token.next").center();
    const int name_width = shown.find("token.model")->width();
    std::vector<std::string> shown_models;
    for (int press = 0; press < 6; ++press) {
        QWidget* under = shown.window.childAt(spot);
        ASSERT_NE(under, nullptr);
        ASSERT_EQ(under->objectName(), "token.next") << "press " << press;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&shown.window, spot));
        QApplication::processEvents();  // the row lays itself out again
        shown_models.push_back(shown.text("token.model").toStdString());
        EXPECT_EQ(shown.find("token.model")->width(), name_width);
    }
    EXPECT_EQ(shown_models, (std::vector<std::string>{"GPT-4", "GPT-3.5 Turbo", "Claude 3.5 Sonnet", "Claude 3 Opus",
                                                      "Claude 3 Haiku", "GPT-4o"}));
}

// Whether all of `widget` shows in the scroll area's viewport.
bool in_view(Shown& shown, QWidget* widget) {
    QWidget* viewport = shown.find<QScrollArea>("scroll")->viewport();
    return viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
}

TEST(Window, TabLandsOnlyOnBoxesAndArrowsInReadingOrderAndScrollsThemIntoView) {
    Shown shown({1024, 400});  // lower than the content
    // The boxes and buttons in the view's order: its columns left to right, each top to bottom.
    std::vector<std::string> order;
    test::walk(view(shown.window.app()), [&](const ui::Node& node) {
        if (std::holds_alternative<ui::TextInput>(node.kind) || std::holds_alternative<ui::Button>(node.kind))
            order.push_back(node.key);
    });
    // As the golden list places them: the left column's cards, then the right's.
    std::vector<std::string> placed;
    for (const char* column : {"column.left", "column.right"}) {
        for (const auto& card : golden::kCalculators) {
            if (card.column != column) continue;
            const std::string_view prefix = card.card.substr(card.card.find('.') + 1);
            for (const auto& widget : card.widgets) {
                if (widget.kind == golden::Widget::Block) placed.push_back(std::string(widget.key) + ".input");
                if (widget.kind == golden::Widget::Selector) {
                    placed.push_back(std::string(prefix) + ".prev");
                    placed.push_back(std::string(prefix) + ".next");
                }
            }
        }
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order, placed);
    const std::string first = order.front(), last = order.back();
    order.push_back(order.front());  // and round again: no other stop in between

    struct Direction {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> expected;
    };
    const std::vector<Direction> directions{
        {Qt::Key_Tab, Qt::NoModifier, order},
        {Qt::Key_Backtab, Qt::ShiftModifier, {order.rbegin(), order.rend()}},
    };
    for (const Direction& direction : directions) {
        SCOPED_TRACE(direction.key);
        shown.find(direction.expected.front())->setFocus(Qt::TabFocusReason);
        std::vector<std::string> visited{QApplication::focusWidget()->objectName().toStdString()};
        for (std::size_t i = 1; i < direction.expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), direction.key, direction.modifiers);
            visited.push_back(QApplication::focusWidget()->objectName().toStdString());
            EXPECT_TRUE(in_view(shown, QApplication::focusWidget())) << visited.back();
        }
        EXPECT_EQ(visited, direction.expected);
    }

    // Focus given any other way than by a click scrolls the box into view too.
    QScrollBar* bar = shown.find<QScrollArea>("scroll")->verticalScrollBar();
    for (auto reason : {Qt::OtherFocusReason, Qt::ShortcutFocusReason}) {
        shown.find(last)->setFocus(reason);
        bar->setValue(bar->maximum());
        ASSERT_FALSE(in_view(shown, shown.find(first)));
        shown.find(first)->setFocus(reason);
        EXPECT_TRUE(in_view(shown, shown.find(first))) << reason;
    }
}

TEST(Window, BoxesCarryTheirCaptionsAndResultsAreReadableAndSelectable) {
    Shown shown;
    const ui::Node tree = view(shown.window.app());
    for (const ui::Node* node : nodes_of_kind(tree, 1)) {
        const std::string block = block_of(node->key);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(shown.box(block));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->role(), QAccessible::EditableText);
        EXPECT_EQ(box->text(QAccessible::Name), shown.text(block + ".caption")) << block;
    }
    for (const std::string key :
         {"ohm.voltage.result", "elec.rate.result", "margin.markup.value", "token.total_cost.value"}) {
        auto* label = shown.find<TextLabel>(key);
        EXPECT_TRUE(label->selectable()) << key;
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(label);
        EXPECT_EQ(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->text(QAccessible::Name), label->content()) << key;
    }
    EXPECT_TRUE(shown.find<TextLabel>("be.fixed.result")->selectable());
    EXPECT_FALSE(shown.find<TextLabel>("card.ohm.title")->selectable());

    // Dragging across a result selects it for copying.
    auto* result = shown.find<TextLabel>("ohm.voltage.result");
    const int y = result->height() / 2;
    QTest::mousePress(result, Qt::LeftButton, {}, QPoint(0, y));
    QTest::mouseMove(result, QPoint(result->width() - 1, y));
    QTest::mouseRelease(result, Qt::LeftButton, {}, QPoint(result->width() - 1, y));
    EXPECT_EQ(result->selected_text(), "0 Volts(V)");
}

// Every accessible object below `root`, depth first.
void accessible_descendants(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        out.push_back(child);
        accessible_descendants(child, out);
    }
}

QString description_of(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

TEST(Window, AScreenReaderFindsNamedCardsAndHearsEachBoxWithTheResultBesideIt) {
    Shown shown;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&shown.window);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Tessivo");

    // Each card is a group named by its title, holding its own boxes.
    const ui::Node tree = view(shown.window.app());
    for (const ui::Node* card : nodes_of_kind(tree, 5)) {
        const auto& frame = std::get<ui::Container>(card->kind);
        if (frame.group_name.empty()) continue;
        SCOPED_TRACE(card->key);
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(shown.find(card->key));
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name).toStdString(), frame.group_name);
        EXPECT_EQ(group->text(QAccessible::Name), shown.text(card->key + ".title"));
        std::vector<QAccessibleInterface*> inside;
        accessible_descendants(group, inside);
        std::vector<std::string> boxes;
        for (QAccessibleInterface* item : inside)
            if (item->role() == QAccessible::EditableText) boxes.push_back(item->object()->objectName().toStdString());
        std::vector<std::string> expected;
        for (const ui::Node* input : nodes_of_kind(*card, 1)) expected.push_back(input->key);
        EXPECT_EQ(boxes, expected);
    }

    // After every keystroke a box is described by the result beside it and
    // what that is, then by the values of its card's output rows; the result
    // is named by its text and described by what it is.
    const auto rows_of = [&](QWidget* box) {
        QWidget* card = box;
        while (!qobject_cast<Group*>(card)) card = card->parentWidget();
        QStringList rows;
        for (auto* value : card->findChildren<TextLabel*>())
            if (value->objectName().endsWith(".value")) rows.push_back(value->description() + " " + value->content());
        return rows;
    };
    // And first, while its calculator refuses what the boxes hold, by the refusal.
    const auto refusal_of = [&](QWidget* box) {
        QWidget* card = box;
        while (!qobject_cast<Group*>(card)) card = card->parentWidget();
        for (auto* label : card->findChildren<TextLabel*>())
            if (label->objectName().endsWith(".refusal") && label->isVisibleTo(&shown.window)) return label->content();
        return QString();
    };
    for (const Typed& typed : typing()) {
        SCOPED_TRACE(typed.block);
        QLineEdit* box = shown.box(typed.block);
        for (QChar c : QString::fromStdString(typed.text)) {
            QTest::keyClick(box, c.toLatin1());
            for (QLineEdit* other : shown.window.findChildren<QLineEdit*>()) {
                auto* result = shown.find<TextLabel>(block_of(other->objectName().toStdString()) + ".result");
                QAccessibleInterface* text = QAccessible::queryAccessibleInterface(result);
                const QString what = text->text(QAccessible::Description);
                EXPECT_EQ(text->text(QAccessible::Name), result->content());
                EXPECT_EQ(result->toolTip(), what);
                QStringList heard = rows_of(other);
                if (!what.isEmpty()) heard.push_front(what + " " + result->content());
                if (const QString refusal = refusal_of(other); !refusal.isEmpty()) heard.push_front(refusal);
                EXPECT_EQ(description_of(other), heard.join(". ")) << other->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(description_of(shown.box("elec.days")), "Monthly cost $12.60");
    EXPECT_EQ(description_of(shown.box("roi.revenue")), "ROI 25 %");
    EXPECT_EQ(description_of(shown.box("be.variable")), "");
    // The rows' results are in every box of their card, after the box's own.
    EXPECT_EQ(description_of(shown.box("margin.cost")), "Profit " + shown.text("margin.cost.result") + ". Markup " +
                                                            shown.text("margin.markup.value"));

    // Output values say what they are too.
    for (const auto& [key, what] : std::vector<std::pair<std::string, QString>>{
             {"margin.markup.value", "Markup"}, {"token.total_cost.value", "Total cost"}, {"token.model", "Model"}}) {
        auto* value = shown.find<TextLabel>(key);
        EXPECT_EQ(description_of(value), what) << key;
        EXPECT_EQ(value->toolTip(), what) << key;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(value)->text(QAccessible::Name), value->content()) << key;
    }

    // The arrows tell which model is shown now, after every press.
    auto* next = shown.find<QPushButton>("token.next");
    for (const char* model : {"GPT-4", "GPT-3.5 Turbo", "Claude 3.5 Sonnet"}) {
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(description_of(next), QString("Model ") + model);
        EXPECT_EQ(description_of(shown.find("token.prev")), QString("Model ") + model);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Name), "Next model");
    }
}

TEST(Window, EveryResultCanBeCopiedFromTheMenuOfABoxInItsCard) {
    Shown shown;
    QTest::keyClicks(shown.box("margin.cost"), "40");
    QTest::keyClicks(shown.box("margin.sell"), "65.5");
    QTest::keyClicks(shown.box("token.input_tokens"), "2000000");
    struct Case {
        std::string box;
        std::vector<QString> copies;
    };
    const std::vector<Case> cases{
        {"margin.cost", {"Copy Profit (25.5)", "Copy Margin (38.9313 %)", "Copy Markup (63.75 %)"}},
        {"margin.sell", {"Copy Profit (25.5)", "Copy Margin (38.9313 %)", "Copy Markup (63.75 %)"}},
        {"token.output_tokens",
         {"Copy Model (GPT-4o)", "Copy Input cost ($5.00)", "Copy Output cost ($0.00)", "Copy Total cost ($5.00)"}},
        {"be.variable", {"Copy Units (0)", "Copy Revenue ($0.00)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const auto menu = box_menu(*shown.box(c.box));
        const QList<QAction*> actions = menu->actions();
        ASSERT_GT(actions.size(), static_cast<qsizetype>(c.copies.size()));
        std::vector<QString> copies;
        for (qsizetype i = actions.size() - static_cast<qsizetype>(c.copies.size()); i < actions.size(); ++i)
            copies.push_back(actions[i]->text());
        EXPECT_EQ(copies, c.copies);
        // The line edit's own entries come first.
        EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](QAction* a) { return a->text().contains("Paste"); }));

        QApplication::clipboard()->clear();
        actions.back()->trigger();
        const QString copied = c.copies.back().section('(', 1).chopped(1);
        EXPECT_EQ(QApplication::clipboard()->text(), copied);
    }

    // Shift+F10 in a box opens that menu; the test closes it once it is up.
    QString last_entry;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            last_entry = popup->actions().back()->text();
            popup->close();
        }
    });
    QLineEdit* box = shown.box("margin.sell");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(last_entry, "Copy Markup (63.75 %)");
}

TEST(Window, OpensWithTheTitleSizeAndTheme) {
    Shown shown;
    EXPECT_EQ(shown.window.windowTitle(), "Tessivo");
    EXPECT_EQ(shown.window.size(), QSize(1024, 768));
    EXPECT_EQ(shown.window.minimumSize(), QSize(0, 0));
    EXPECT_EQ(shown.window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(shown.window.windowIcon().isNull());
    const Qt::WindowFlags flags = shown.window.windowFlags();
    EXPECT_FALSE(flags & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));

    EXPECT_EQ(QApplication::style()->name(), "fusion");
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), QColor("#FFFFFF"));
    EXPECT_EQ(palette.color(QPalette::Base), QColor("#FFFFFF"));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor("#000000"));
    EXPECT_EQ(palette.color(QPalette::Text), QColor("#000000"));
    EXPECT_EQ(palette.color(QPalette::Button), QColor("#5E7CE2"));
    EXPECT_EQ(palette.color(QPalette::Highlight), QColor("#5E7CE2"));
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);
    EXPECT_EQ(font.families().value(0), "sans-serif");
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.style(), QFont::StyleNormal);

    // Colours and fonts come from the application alone, but for the refusal's
    // danger colour; sizes are set per text.
    std::vector<std::string> refusals;  // of each calculator that refuses some inputs
    for (const golden::Calculator& calculator : golden::kCalculators) {
        if (calculator.refusal.empty()) continue;
        const std::string_view card = calculator.card.substr(calculator.card.find('.') + 1);
        refusals.push_back(std::string(card) + ".refusal");
    }
    for (QWidget* widget : shown.window.findChildren<QWidget*>()) {
        if (std::ranges::count(refusals, widget->objectName().toStdString()) != 0) continue;
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette)) << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().family(), font.family());
    }
    for (const std::string& refusal : refusals) {
        EXPECT_EQ(shown.find(refusal)->palette().color(QPalette::WindowText), QColor("#C3423F")) << refusal;
    }
    EXPECT_EQ(shown.find("card.ohm.title")->font().pixelSize(), 15);
    EXPECT_EQ(shown.find("card.ohm.description")->font().pixelSize(), 10);
    EXPECT_EQ(shown.find("token.model")->font().pixelSize(), 12);
    EXPECT_EQ(shown.find("ohm.power.caption")->font().pixelSize(), 11);
    EXPECT_EQ(shown.find("margin.markup.value")->font().pixelSize(), 11);
    EXPECT_EQ(shown.find("ohm.power.result")->font().pixelSize(), 16);
    EXPECT_EQ(shown.find("ohm.power.input")->font().pixelSize(), 16);
    EXPECT_EQ(shown.find("token.next")->font().pixelSize(), 16);
}

// The frame, the main row, the columns and the cards, at a given window size.
void expect_geometry(Shown& shown, QSize size) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    shown.resize(size);
    auto* area = shown.find<QScrollArea>("scroll");

    // The frame: 8 px above and below, 16 px at the sides, never scrolled.
    EXPECT_EQ(shown.rect("scroll"), QRect(16, 8, size.width() - 32, size.height() - 16));
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(shown.find("main")->width(), area->viewport()->width());

    // The main row: 16 px around and between two equal columns, both at the top.
    const QRect left = shown.rect("column.left", "main");
    const QRect right = shown.rect("column.right", "main");
    EXPECT_EQ(left.topLeft(), QPoint(16, 16));
    EXPECT_EQ(right.top(), 16);
    EXPECT_NEAR(left.width(), right.width(), 1);
    EXPECT_EQ(right.left(), left.right() + 1 + 16);
    EXPECT_EQ(right.right() + 1 + 16, area->viewport()->width());
    // Each column as high as its own cards, the shorter one not stretched.
    for (const char* column : {"column.left", "column.right"}) {
        int height = -kCardGap;
        for (const auto& card : golden::kCalculators) {
            if (card.column == column) height += shown.find(std::string(card.card))->height() + kCardGap;
        }
        EXPECT_EQ(shown.find(column)->height(), height) << column;
    }

    for (const auto& card : golden::kCalculators) {
        const std::string key(card.card);
        SCOPED_TRACE(key);
        const QString column = shown.find(key)->parentWidget()->objectName();
        EXPECT_EQ(shown.find(key)->width(), shown.find(column.toStdString())->width());
        EXPECT_EQ(shown.rect(key + ".content", key),
                  QRect(12, 12, shown.find(key)->width() - 24, shown.find(key)->height() - 24));
        const QRect title = shown.rect(key + ".title", key + ".content");
        const QRect description = shown.rect(key + ".description", key + ".content");
        EXPECT_EQ(title.topLeft(), QPoint(0, 0));
        EXPECT_EQ(description.top(), title.bottom() + 1 + 5);
        EXPECT_LE(description.width(), shown.find(key + ".content")->width());
    }

    // Every input row and output row: 3 : 4 after the 6 px gap, centred on each
    // other; output values start where the result texts above them start.
    const ui::Node tree = view(shown.window.app());
    std::map<std::string, int> result_x;  // per card, in the card's coordinates
    for (const ui::Node* row : nodes_of_kind(tree, 3)) {
        const auto& children = std::get<ui::Row>(row->kind).children;
        if (std::get<ui::Row>(row->kind).spacing != kRowGap) continue;  // the main row, the model selector
        SCOPED_TRACE(row->key);
        const std::string card = "card." + row->key.substr(0, row->key.find('.'));
        const QRect a = shown.rect(children[0].key, row->key);
        const QRect b = shown.rect(children[1].key, row->key);
        const int width = shown.find(row->key)->width();
        EXPECT_EQ(width, shown.find(card + ".content")->width());
        EXPECT_EQ(a.left(), 0);
        EXPECT_NEAR(a.width(), (width - 6) * 3.0 / 7.0, 1.0);
        EXPECT_EQ(b.left(), a.right() + 1 + 6);
        EXPECT_EQ(b.right() + 1, width);
        EXPECT_NEAR(a.center().y(), b.center().y(), 1.0);
        const int x = shown.rect(children[1].key, card).left();
        auto [it, first] = result_x.emplace(card, x);
        if (!first) {
            EXPECT_EQ(x, it->second) << "not under the results above";
        }
    }
}

TEST(Window, LayoutHoldsAtAnySize) {
    Shown shown;
    expect_geometry(shown, {1024, 768});
    const int description_height = shown.find("card.ohm.description")->height();
    const int title_height = shown.find("card.roi.title")->height();

    // Narrow: still two equal columns; long texts wrap and grow their cards.
    expect_geometry(shown, {420, 768});
    EXPECT_GT(shown.find("card.ohm.description")->height(), description_height);
    EXPECT_GT(shown.find("card.roi.title")->height(), title_height);
    expect_geometry(shown, {1600, 1200});
    expect_geometry(shown, {700, 300});
}

// Every text keeps all of its characters inside its own box and its parent's:
// no line is wider than the text's width, and the box is as high as its lines.
void expect_nothing_cut_off(Shown& shown) {
    for (TextLabel* label : shown.window.findChildren<TextLabel*>()) {
        if (!label->isVisibleTo(&shown.window)) continue;  // a refusal while there is none
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetricsF metrics(label->font());
        const auto lines = label->lines_at(label->width());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        QString joined;
        for (const auto& line : lines) {
            const QString ink = label->content().mid(line.start, line.length).trimmed();
            joined += label->content().mid(line.start, line.length);
            EXPECT_LE(metrics.horizontalAdvance(ink), label->width() + 0.5) << ink.toStdString();
        }
        EXPECT_EQ(joined, label->content());
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << label->parentWidget()->objectName().toStdString();
    }
}

TEST(Window, HugeResultsWrapInsteadOfBeingCutOffAtAnyWidth) {
    Shown shown;
    const std::vector<Typed> huge{
        {"ohm.power", "1e30"},   {"ohm.current", "1e-3"},   {"elec.watts", "1e30"},   {"elec.hours", "24"},
        {"elec.rate", "1e25"},   {"margin.cost", "1e25"},   {"margin.sell", "3"},     {"roi.investment", "3"},
        {"roi.revenue", "1e25"}, {"token.input_tokens", "1e25"}, {"token.output_tokens", "1e25"},
        {"be.fixed", "1e25"},    {"be.price", "7"},         {"be.variable", "1"},
    };
    for (const Typed& typed : huge) QTest::keyClicks(shown.box(typed.block), QString::fromStdString(typed.text));
    ASSERT_EQ(shown.text("ohm.power.result"), "1000000000000000019884624838656 Watts(W)");
    ASSERT_GT(shown.text("token.total_cost.value").size(), 20);

    for (int width : {1024, 600, 400}) {
        SCOPED_TRACE(width);
        shown.resize({width, 768});
        expect_nothing_cut_off(shown);
        // The longest results take more than one line even at the default size.
        EXPECT_GT(shown.find("ohm.power.result")->height(), shown.find("ohm.power.input")->height());
    }
}

TEST(Window, ContentScrollsBehindAFixedFrameAndKeepsItsOffsetWhileTyping) {
    Shown shown({1024, 400});
    auto* area = shown.find<QScrollArea>("scroll");
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), 10);
    EXPECT_EQ(shown.find("main")->height(), shown.find("main")->heightForWidth(shown.find("main")->width()));

    QLineEdit* box = shown.box("be.fixed");
    QTest::mouseClick(box, Qt::LeftButton);  // scrolls the box into view if need be
    bar->setValue(bar->maximum());
    const int offset = bar->value();
    EXPECT_GT(offset, 0);
    QTest::keyClicks(box, "5000");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(bar->value(), offset);
    EXPECT_EQ(shown.rect("scroll").top(), 8);
    EXPECT_EQ(shown.text("be.fixed.result").toStdString(), state_of<BeState>(shown.window.app()).units);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "500");
}

// WCAG's contrast ratio of two colours.
double contrast(QColor a, QColor b) {
    auto luminance = [](QColor c) {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Window, ScrollBarHandleStandsOutFromItsTrackAndFillsTheBarWithoutArrows) {
    Shown shown({1024, 400});
    QScrollBar* bar = shown.find<QScrollArea>("scroll")->verticalScrollBar();
    for (int value : {bar->minimum(), bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.pageStep = bar->pageStep();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        // From end to end of the bar: no arrow buttons take room.
        if (value == bar->minimum()) {
            EXPECT_EQ(handle.top(), 0);
        } else {
            EXPECT_EQ(handle.bottom(), bar->height() - 1);
        }
        EXPECT_EQ(handle.width(), 10);
        const QImage image = bar->grab().toImage();
        const QColor on_handle = image.pixelColor(5, handle.center().y());
        const QColor on_track = image.pixelColor(5, value == bar->minimum() ? bar->height() - 2 : 1);
        EXPECT_GE(contrast(on_handle, on_track), 3.0) << on_handle.name().toStdString() << " on "
                                                      << on_track.name().toStdString();
    }
}

TEST(Window, CtrlQAndCtrlWCloseItFromAnyBoxOrArrow) {
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_W}) {
        for (const std::string focus : {"ohm.power.input", "token.next", "be.variable.input"}) {
            SCOPED_TRACE(focus);
            Shown shown;
            QTest::keyClicks(shown.box("ohm.current"), "2");
            QWidget* widget = shown.find(focus);
            widget->setFocus();
            QTest::keyClick(widget, key, Qt::ControlModifier);
            EXPECT_FALSE(shown.window.isVisible()) << char(key);
        }
    }
    // Other keys with Ctrl stay the boxes' own.
    Shown shown;
    QTest::keyClicks(shown.box("ohm.current"), "25");
    QTest::keyClick(shown.box("ohm.current"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(shown.box("ohm.current"), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(shown.window.isVisible());
    EXPECT_EQ(state_of<OhmState>(shown.window.app()).current, "");
}

// What keystrokes paint, a widget here and there, is what the window shows
// painted afresh with every text and box transparent over the cards, as Qt
// paints what lies beneath a widget that does not paint it itself.
TEST(Window, WhatAKeystrokePaintsIsWhatTheWholeWindowShows) {
    Shown shown;
    for (auto [block, text] : {std::pair{"elec.hours", "10"}, {"elec.rate", "0.15"}, {"elec.days", "a month"}})
        replace_text(shown.box(block), QString::fromLatin1(text));
    QLineEdit* watts = shown.box("elec.watts");
    watts->setFocus();
    QList<QWidget*> opaque;
    for (QWidget* widget : shown.window.findChildren<QWidget*>())
        if (qobject_cast<TextLabel*>(widget) || qobject_cast<QLineEdit*>(widget)) opaque.append(widget);
    for (const Qt::Key key : {Qt::Key_3, Qt::Key_5, Qt::Key_0, Qt::Key_Backspace}) {
        QTest::keyClick(watts, key);
        QApplication::processEvents();
        const QImage painted = shown.window.screen()->grabWindow(shown.window.winId()).toImage();
        for (QWidget* widget : opaque) widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
        const QImage afresh = shown.window.grab().toImage();
        for (QWidget* widget : opaque) widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
        ASSERT_EQ(painted.convertToFormat(QImage::Format_RGB32), afresh.convertToFormat(QImage::Format_RGB32))
            << "after key " << key;
    }
}

// A box keeps from the shortcuts exactly the keys a plain line edit keeps,
// editable or read-only, though it decides the typed ones without asking the
// key bindings.
TEST(Window, ABoxKeepsTheKeysALineEditKeepsFromTheShortcuts) {
    Shown shown;
    QLineEdit* box = shown.box("elec.watts");
    QLineEdit plain;
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_0, Qt::NoModifier},          {Qt::Key_A, Qt::ShiftModifier},      {Qt::Key_5, Qt::KeypadModifier},
        {Qt::Key_Space, Qt::NoModifier},      {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Home, Qt::KeypadModifier},   {Qt::Key_Delete, Qt::NoModifier},    {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_Q, Qt::ControlModifier},     {Qt::Key_Z, Qt::ControlModifier},    {Qt::Key_Escape, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},        {Qt::Key_F10, Qt::ShiftModifier},    {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_0, Qt::AltModifier},         {Qt::Key_A, Qt::ShiftModifier | Qt::KeypadModifier},
    };
    for (const bool read_only : {false, true}) {
        box->setReadOnly(read_only);
        plain.setReadOnly(read_only);
        for (const auto& [key, modifiers] : keys) {
            const QString text = key < Qt::Key_Escape ? QString(QChar(key)) : QString();
            auto kept = [&](QWidget* widget) {
                QKeyEvent event(QEvent::ShortcutOverride, key, modifiers, text);
                event.ignore();
                QCoreApplication::sendEvent(widget, &event);
                return event.isAccepted();
            };
            EXPECT_EQ(kept(box), kept(&plain)) << "key " << key << " modifiers " << modifiers.toInt()
                                               << (read_only ? " read-only" : "");
        }
    }
}

TEST(Window, OpensNoLargerThanTheScreensFreeAreaCanHoldWithItsFrame) {
    struct Case {
        QSize wanted;
        QRect available;
        QMargins frame;
        QSize size;
    };
    const std::vector<Case> cases{
        {{1024, 768}, {0, 0, 1600, 1200}, {}, {1024, 768}},
        {{1024, 768}, {0, 0, 1600, 1200}, {4, 30, 4, 4}, {1024, 768}},
        {{1024, 768}, {0, 0, 800, 600}, {}, {800, 600}},                   // 1600 x 1200 at scale 2
        {{1024, 768}, {0, 32, 1024, 736}, {4, 30, 4, 4}, {1016, 702}},     // a panel above, a title bar
        {{1024, 768}, {0, 0, 1032, 802}, {4, 30, 4, 4}, {1024, 768}},      // just enough
        {{1024, 768}, {0, 0, 1024, 768}, {0, 0, 0, 0}, {1024, 768}},
        {{1024, 768}, {0, 0, 0, 0}, {4, 30, 4, 4}, {1, 1}},                // no room at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitting_size(c.wanted, c.available, c.frame), c.size)
            << c.available.width() << "x" << c.available.height() << " frame " << c.frame.top();

    // The offscreen screen is 800 x 800: the window opens 800 wide.
    Window window;
    fit_on_screen(window);
    EXPECT_EQ(window.size(), QSize(800, 768));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
}

}  // namespace
}  // namespace tessivo::gui::qt
