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
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calc/break_even.hpp"
#include "calc/electricity.hpp"
#include "calc/margin.hpp"
#include "calc/models.hpp"
#include "calc/ohm.hpp"
#include "calc/roi.hpp"
#include "calc/token_cost.hpp"
#include "gui/qt/text_label.hpp"

namespace {

using tessivo::gui::qt::TextLabel;
using tessivo::gui::qt::Window;

// The six calculators as the core holds them, fed from what the boxes hold.
struct Cards {
    tessivo::OhmState ohm;
    tessivo::MarginState margin;
    tessivo::RoiState roi;
    tessivo::TokenState token;
    tessivo::ElecState elec;
    tessivo::BeState be;
};

struct Box {
    const char* block;
    std::string& (*field)(Cards&);
    void (*recalculate)(Cards&);
};

#define TESSIVO_BOX(block, card, member) \
    Box { block, [](Cards& c) -> std::string& { return c.card.member; }, [](Cards& c) { c.card.recalculate(); } }

const Box kBoxes[] = {
    TESSIVO_BOX("ohm.power", ohm, power),
    TESSIVO_BOX("ohm.current", ohm, current),
    TESSIVO_BOX("ohm.resistance", ohm, resistance),
    TESSIVO_BOX("ohm.voltage", ohm, voltage),
    TESSIVO_BOX("elec.watts", elec, watts),
    TESSIVO_BOX("elec.hours", elec, hours),
    TESSIVO_BOX("elec.days", elec, days),
    TESSIVO_BOX("elec.rate", elec, rate),
    TESSIVO_BOX("margin.cost", margin, cost),
    TESSIVO_BOX("margin.sell", margin, sell),
    TESSIVO_BOX("roi.investment", roi, investment),
    TESSIVO_BOX("roi.revenue", roi, revenue),
    TESSIVO_BOX("token.input_tokens", token, input_tokens),
    TESSIVO_BOX("token.output_tokens", token, output_tokens),
    TESSIVO_BOX("be.fixed", be, fixed),
    TESSIVO_BOX("be.price", be, price),
    TESSIVO_BOX("be.variable", be, variable),
};
#undef TESSIVO_BOX

struct Shown {
    const char* key;
    std::string (*text)(const Cards&);
};

#define TESSIVO_SHOWN(key, card, member) \
    Shown { key, [](const Cards& c) { return c.card.member; } }

const Shown kShown[] = {
    TESSIVO_SHOWN("ohm.power.result", ohm, power_out),
    TESSIVO_SHOWN("ohm.current.result", ohm, current_out),
    TESSIVO_SHOWN("ohm.resistance.result", ohm, resistance_out),
    TESSIVO_SHOWN("ohm.voltage.result", ohm, voltage_out),
    TESSIVO_SHOWN("elec.watts.result", elec, daily_kwh),
    TESSIVO_SHOWN("elec.hours.result", elec, monthly_kwh),
    TESSIVO_SHOWN("elec.days.result", elec, monthly_cost),
    TESSIVO_SHOWN("elec.rate.result", elec, yearly_cost),
    TESSIVO_SHOWN("margin.cost.result", margin, profit),
    TESSIVO_SHOWN("margin.sell.result", margin, margin),
    TESSIVO_SHOWN("margin.markup.value", margin, markup),
    TESSIVO_SHOWN("roi.investment.result", roi, profit),
    TESSIVO_SHOWN("roi.revenue.result", roi, roi),
    TESSIVO_SHOWN("token.input_tokens.result", token, input_cost),
    TESSIVO_SHOWN("token.output_tokens.result", token, output_cost),
    TESSIVO_SHOWN("token.total_cost.value", token, total_cost),
    TESSIVO_SHOWN("be.fixed.result", be, units),
    TESSIVO_SHOWN("be.price.result", be, revenue),
    Shown{"be.variable.result", [](const Cards&) { return std::string(); }},
    Shown{"token.model", [](const Cards& c) { return std::string(tessivo::model_name(c.token.model)); }},
};
#undef TESSIVO_SHOWN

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
        boxes.emplace_back(window.findChild<QLineEdit*>(QString(box.block) + ".input"));
        ASSERT_TRUE(boxes.back()) << box.block;
    }
    std::vector<QPointer<TextLabel>> shown;
    for (const Shown& s : kShown) {
        shown.emplace_back(window.findChild<TextLabel*>(s.key));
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
            const int last = static_cast<int>(tessivo::kModels.size()) - 1;
            cards.token.model = forward ? (cards.token.model == last ? 0 : cards.token.model + 1)
                                        : (cards.token.model == 0 ? last : cards.token.model - 1);
            cards.token.recalculate();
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
    EXPECT_EQ(window.app().ohm.power, std::string(40000, '9'));
    EXPECT_EQ(window.findChild<TextLabel*>("ohm.power.result")->content(), "inf Watts(W)");
}

}  // namespace
