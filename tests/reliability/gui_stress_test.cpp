// A long seeded sequence of edits and arrow presses on the real window: after
// every step each box holds what the keystrokes made of it, every result text
// is what the calculator states give for the boxes' contents, the widget that
// was used keeps the focus, and no widget was rebuilt.
#include "gui/qt/window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "calc/calculators.hpp"
#include "calc/models.hpp"
#include "gui/app.hpp"
#include "gui/qt/text_label.hpp"

namespace {

using tessivo::gui::qt::TextLabel;
using tessivo::gui::qt::Window;

// The calculators as the core holds them, fed from what the boxes hold.
using Cards = tessivo::gui::App;

struct Box {
    std::string block;
    std::function<std::string&(Cards&)> field;
    std::function<void(Cards&)> recalculate;
};

struct Shown {
    std::string key;
    std::function<std::string(const Cards&)> text;
};

// Every box, and every text a card shows that the calculators give, from
// their descriptions.
struct Widgets {
    std::vector<Box> boxes;
    std::vector<Shown> shown;
};

Widgets widgets_of_cards() {
    Widgets widgets;
    tessivo::for_each_calculator([&]<std::size_t C>() {
        const auto& described = tessivo::calculator<C>;
        using State = typename std::remove_cvref_t<decltype(described)>::State;
        using Kind = typename tessivo::CardItem<State>::Kind;
        const std::string card(described.card.key);
        const auto state = [](Cards& cards) -> State& { return tessivo::gui::state_of<State>(cards); };
        const auto text = [](std::string State::*field) {
            return [field](const Cards& cards) { return tessivo::gui::state_of<State>(cards).*field; };
        };
        for (const auto& item : described.card.items) {
            if (item.kind == Kind::Selector) {
                const auto* input = &described.inputs.front();
                for (const auto& each : described.inputs) input = each.choice.present ? &each : input;
                widgets.shown.push_back({card + "." + std::string(input->name), [input](const Cards& cards) {
                                             const State& s = tessivo::gui::state_of<State>(cards);
                                             return std::string(input->choice.table->names[input->choice.selected(s)]);
                                         }});
                continue;
            }
            std::string name;
            for (const auto& input : described.inputs) name = input.box == item.box ? input.name : name;
            for (const auto& result : described.results) {
                if (item.kind == Kind::Row && result.shown == item.shown) name = result.name;
            }
            const std::string key = card + "." + name;
            if (item.kind == Kind::Row) {
                widgets.shown.push_back({key + ".value", text(item.shown)});
                continue;
            }
            const auto box = item.box;
            widgets.boxes.push_back({key, [state, box](Cards& cards) -> std::string& { return state(cards).*box; },
                                     [state](Cards& cards) { state(cards).recalculate(); }});
            if (item.shown) {
                widgets.shown.push_back({key + ".result", text(item.shown)});
            } else {
                widgets.shown.push_back({key + ".result", [](const Cards&) { return std::string(); }});
            }
        }
    });
    return widgets;
}

const Widgets kWidgets = widgets_of_cards();
const std::vector<Box>& kBoxes = kWidgets.boxes;
const std::vector<Shown>& kShown = kWidgets.shown;

// What a box should hold: its text and the cursor, as QLineEdit edits them.
struct Expected {
    QString text;
    int cursor = 0;
    bool all_selected = false;

    void replace_selection(const QString& with) {
        if (all_selected) {
            text.clear();
            cursor = 0;
            all_selected = false;
        }
        text.insert(cursor, with);
        cursor += static_cast<int>(with.size());
    }
    void backspace() {
        if (all_selected) return replace_selection({});
        if (cursor > 0) text.remove(--cursor, 1);
    }
    void del() {
        if (all_selected) return replace_selection({});
        if (cursor < text.size()) text.remove(cursor, 1);
    }
};

class Stress {
public:
    explicit Stress(std::uint64_t seed) : random_(seed) {}
    std::mt19937_64 random_;

    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    // A text of the number grammar, or one close to it that is not.
    QString number_text() {
        static const char* kWords[] = {"inf", "Infinity", "NAN", "-inf", "+nan", "iNfInItY"};
        static const char* kGarbage[] = {"1,000", "1 000", "$5", "5 W", "0x1A", "1_000", "--1", "1e", "1e+", ".",
                                         "e5", "+", "1.2.3", "\u2126", "\u20AC3", "\uFF11\uFF12", "\u0661\u0662", "5%"};
        static const char* kSpaces[] = {"", "", "", " ", "\u00A0", "\u3000", "\u2007", "\u205F"};
        QString core;
        switch (below(5)) {
            case 0: core = kWords[below(std::size(kWords))]; break;
            case 1: core = kGarbage[below(std::size(kGarbage))]; break;
            default: {
                if (chance(25)) core += chance(50) ? '-' : '+';
                for (std::size_t n = below(6); n > 0; --n) core += QChar('0' + static_cast<int>(below(10)));
                if (chance(50)) core += '.';
                for (std::size_t n = below(5); n > 0; --n) core += QChar('0' + static_cast<int>(below(10)));
                if (chance(25)) core += QString("e%1%2").arg(chance(50) ? "-" : "").arg(below(400));
            }
        }
        return QString(kSpaces[below(std::size(kSpaces))]) + core + kSpaces[below(std::size(kSpaces))];
    }

    // Thousands of characters: digits, an exponent that brings them back, or noise.
    QString long_text() {
        const int length = 2000 + static_cast<int>(below(38000));
        switch (below(3)) {
            case 0: return QString(length, '9');
            case 1: return "0." + QString(length, '0') + "1e" + QString::number(length);
            default: {
                QString noise;
                for (int i = 0; i < length; ++i) noise += QChar(u"1e.-x \u03A9"[below(8)]);
                return noise;
            }
        }
    }

    // A few characters to type: digits, signs, points, letters and non-ASCII.
    QString keystrokes() {
        static const char16_t kKeys[] = u"0123456789.eE+-infaNx ,$_\u00A0\u3000\u03A9\u00E9";
        QString text;
        for (std::size_t n = 1 + below(6); n > 0; --n) text += QChar(kKeys[below(std::size(kKeys) - 1)]);
        return text;
    }
};

void type(QWidget* box, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST(GuiStress, RandomEditsAndArrowPressesKeepEveryResultTextTrue) {
    constexpr int kSteps = 3000;
    Window window;
    window.resize(1024, 768);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::vector<QPointer<QLineEdit>> boxes;
    for (const Box& box : kBoxes) {
        boxes.emplace_back(window.findChild<QLineEdit*>(QString::fromStdString(box.block + ".input")));
        ASSERT_TRUE(boxes.back()) << box.block;
    }
    // Every box of the window is one of them.
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(window.findChildren<QLineEdit*>().size()));
    std::vector<QPointer<TextLabel>> shown;
    for (const Shown& s : kShown) {
        shown.emplace_back(window.findChild<TextLabel*>(QString::fromStdString(s.key)));
        ASSERT_TRUE(shown.back()) << s.key;
    }
    QPointer<QPushButton> previous = window.findChild<QPushButton*>("token.prev");
    QPointer<QPushButton> next = window.findChild<QPushButton*>("token.next");
    ASSERT_TRUE(previous && next);

    Cards cards;
    std::vector<Expected> expected(std::size(kBoxes));
    Stress stress(4242);
    int long_pastes = 0, arrow_presses = 0;

    for (int step = 0; step < kSteps; ++step) {
        QWidget* used = nullptr;
        std::string action;
        if (stress.chance(8)) {
            // Both arrows, by keyboard and by mouse; the back arrow steps back.
            const bool forward = stress.chance(50);
            QPushButton* arrow = forward ? next.data() : previous.data();
            arrow->setFocus(Qt::OtherFocusReason);
            if (stress.chance(50)) {
                QTest::keyClick(arrow, Qt::Key_Space);
            } else {
                QTest::mouseClick(arrow, Qt::LeftButton);
            }
            auto& token = tessivo::gui::state_of<tessivo::TokenState>(cards);
            const int last = static_cast<int>(tessivo::kModels.size()) - 1;
            token.model = forward ? (token.model == last ? 0 : token.model + 1)
                                  : (token.model == 0 ? last : token.model - 1);
            token.recalculate();
            used = arrow;
            action = forward ? "next arrow" : "back arrow";
            ++arrow_presses;
        } else {
            const std::size_t b = stress.below(std::size(kBoxes));
            QLineEdit* box = boxes[b];
            Expected& want = expected[b];
            box->setFocus(Qt::OtherFocusReason);
            // Put the cursor somewhere known first.
            switch (stress.below(3)) {
                case 0:
                    QTest::keyClick(box, Qt::Key_End);
                    want.cursor = static_cast<int>(want.text.size());
                    break;
                case 1:
                    QTest::keyClick(box, Qt::Key_Home);
                    want.cursor = 0;
                    break;
                default:
                    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                    want.cursor = static_cast<int>(want.text.size());
                    want.all_selected = !want.text.isEmpty();
            }
            const std::size_t edit = stress.below(100);
            if (edit < 40) {
                const QString text = stress.chance(50) ? stress.keystrokes() : stress.number_text();
                type(box, text);
                for (QChar c : text) want.replace_selection(QString(c));
                action = "type \"" + text.toStdString() + "\"";
            } else if (edit < 55) {
                const int count = 1 + static_cast<int>(stress.below(5));
                for (int i = 0; i < count; ++i) QTest::keyClick(box, Qt::Key_Backspace);
                for (int i = 0; i < count; ++i) want.backspace();
                action = "backspace x" + std::to_string(count);
            } else if (edit < 65) {
                const int count = 1 + static_cast<int>(stress.below(3));
                for (int i = 0; i < count; ++i) QTest::keyClick(box, Qt::Key_Delete);
                for (int i = 0; i < count; ++i) want.del();
                action = "delete x" + std::to_string(count);
            } else {
                const bool long_one = stress.chance(5);
                QString text = long_one ? stress.long_text() : stress.number_text();
                if (text.isEmpty()) text = "0";  // an empty clipboard pastes nothing
                long_pastes += long_one;
                QApplication::clipboard()->setText(text);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                want.replace_selection(text);
                action = "paste " + std::to_string(text.size()) + " characters";
            }
            want.all_selected = false;
            kBoxes[b].field(cards) = box->text().toStdString();
            kBoxes[b].recalculate(cards);
            used = box;
            ASSERT_EQ(box->text().toStdString(), want.text.toStdString())
                << "step " << step << " in " << kBoxes[b].block << ": " << action;
            ASSERT_EQ(box->cursorPosition(), want.cursor) << "step " << step << ": " << action;
        }

        SCOPED_TRACE("step " + std::to_string(step) + ": " + action);
        ASSERT_EQ(QApplication::focusWidget(), used);
        ASSERT_EQ(window.renderer().builds(), 1);
        for (std::size_t i = 0; i < std::size(kShown); ++i)
            ASSERT_EQ(shown[i]->content().toStdString(), kShown[i].text(cards)) << kShown[i].key;
        for (std::size_t b = 0; b < std::size(kBoxes); ++b)
            ASSERT_EQ(boxes[b]->text().toStdString(), expected[b].text.toStdString()) << kBoxes[b].block;
    }
    std::printf("gui stress: %d steps, %d arrow presses, %d long pastes\n", kSteps, arrow_presses, long_pastes);
}

// Found by the sequence above: QLineEdit used to cut a paste at 32767 characters.
TEST(GuiStress, LongPasteIsKeptWholeInTheBoxAndTheState) {
    Window window;
    window.show();
    QLineEdit* box = window.findChild<QLineEdit*>("ohm.power.input");
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::OtherFocusReason);
    QApplication::clipboard()->setText(QString(40000, '9'));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().size(), 40000);
    EXPECT_EQ(tessivo::gui::state_of<tessivo::OhmState>(window.app()).power, std::string(40000, '9'));
    EXPECT_EQ(window.findChild<TextLabel*>("ohm.power.result")->content(), "inf Watts(W)");
}

}  // namespace
