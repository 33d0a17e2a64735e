/*
 * Exercises Renderer, which turns a ui::Node tree into Qt widgets, by rendering small trees into a
 * bare host window and checking the widgets and the messages they send back. Helper functions
 * build the nodes, and echo_block joins them into the block used by the tests of updating, editing
 * and buttons. Rendered holds the host, the renderer and the messages received, and can answer a
 * message by rendering a new tree. Layout, focus and key checks call show after the first render,
 * because Qt gives keyboard focus only within an active window. The same_layout test needs no
 * window, since it compares trees directly.
 */
#include "gui/qt/renderer.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "gui/qt/padded_button.hpp"
#include "gui/qt/text_label.hpp"

namespace tessivo::gui::qt {
namespace {

using ui::Length;

// The defaults give a top-aligned text as wide as its content that cannot be selected, so a test
// spells out only what it is about.
ui::Node text(std::string key, std::string content, int size = 16, Length width = Length::content(),
              ui::Align vertical = ui::Align::Start, bool selectable = false) {
    return {std::move(key), ui::Text{.content = std::move(content),
                                     .size = size,
                                     .width = width,
                                     .vertical = vertical,
                                     .selectable = selectable}};
}

// Three shares by default, to stand beside a text of four: after the gap the box gets 3/7 of the
// row.
ui::Node input(std::string key, std::string value, MakeMessage on_input = make<OhmCurrent>,
               Length width = Length::portion(3)) {
    return {std::move(key), ui::TextInput{.value = std::move(value),
                                          .padding = 4,
                                          .size = 16,
                                          .width = width,
                                          .on_input = on_input}};
}

// Names and labels the box that follows it.
ui::Node caption(std::string key, std::string content) {
    return {std::move(key), ui::Text{.content = std::move(content), .size = 11, .caption = true}};
}

ui::Node button(std::string key, std::string label, PressMessage on_press) {
    return {std::move(key),
            ui::Button{.label = std::move(label), .padding = 5, .size = 16, .on_press = on_press}};
}

// The gap of 6 px comes off the row's width before the children's shares are worked out, which the
// width checks count on.
ui::Node split_row(std::string key, std::vector<ui::Node> children) {
    return {
        std::move(key),
        ui::Row{.children = std::move(children), .spacing = 6, .width = Length::fill(), .vertical = ui::Align::Center}};
}

ui::Node column(std::string key, std::vector<ui::Node> children, int spacing = 5) {
    return {std::move(key), ui::Column{.children = std::move(children), .spacing = spacing, .width = Length::fill()}};
}

// An input block: an edit box with a result text beside it that echoes it.
ui::Node echo_block(const std::string& value, const std::string& result, PressMessage on_press = make<TokenNext>) {
    // Any two calls give trees of the same layout, because the arguments reach only texts and the
    // button's message. Tests also count on the order of the children: caption at 0, row at 1 with
    // the box and the result in it, arrow at 2.
    return column("root", {
                              caption("caption", "Current (A)"),
                              split_row("row", {input("box", value), text("result", result, 16, Length::portion(4),
                                                                          ui::Align::Center, true)}),
                              button("arrow", "\u25B6", on_press),
                          });
}

// A host window with a renderer whose messages are kept, and optionally
// answered by rendering the next tree (as the application loop does).
struct Rendered {
    // Declared before the renderer, which is built on it: members are initialised in this order
    // and destroyed in reverse, so the renderer goes first.
    QWidget host;
    std::vector<Message> sent;
    std::function<ui::Node(const Message&)> answer;
    // The callback holds this, so a Rendered must stay where it was made. The message is stored
    // before the answer is rendered, and that render runs inside the widget's own event handling.
    // With no answer set, the tree stays as it was.
    Renderer renderer{host, [this](const Message& message) {
                          sent.push_back(message);
                          if (answer) renderer.render(answer(message));
                      }};

    // Searches all descendants of the host by object name and type; a missing key or a widget of
    // another class gives nullptr.
    template <class W>
    W* find(const char* key) {
        return host.findChild<W*>(QString::fromLatin1(key));
    }

    // The fatal assertion returns from this function only, so a test whose window never becomes
    // active is marked as failed but still runs on.
    void show(int width = 400, int height = 300) {
        host.resize(width, height);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
};

// The branch is chosen at compile time for each message type: one with a text member gives that
// text, one without, such as TokenNext, gives an empty string.
std::string text_of(const Message& message) {
    return std::visit(
        [](const auto& m) -> std::string {
            if constexpr (requires { m.text; })
                return m.text;
            else
                return "";
        },
        message);
}

TEST(Renderer, BuildsOneWidgetPerNodeNamedByItsKey) {
    Rendered r;
    r.renderer.render(echo_block("12", "3 Ohms(\u03A9)"));

    auto* caption = r.find<TextLabel>("caption");
    auto* box = r.find<QLineEdit>("box");
    auto* result = r.find<TextLabel>("result");
    auto* arrow = r.find<PaddedButton>("arrow");
    // Fatal, because the checks below dereference all four pointers.
    ASSERT_TRUE(caption && box && result && arrow);
    EXPECT_EQ(r.renderer.root(), r.find<QWidget>("root"));
    ASSERT_NE(r.find<QWidget>("row"), nullptr);

    EXPECT_EQ(caption->content(), "Current (A)");
    EXPECT_EQ(caption->font().pixelSize(), 11);
    EXPECT_FALSE(caption->selectable());
    EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus);

    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(box->font().pixelSize(), 16);
    EXPECT_EQ(box->placeholderText(), "");
    EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
    // 4 px between the frame and the text, Qt's own 2 px at the sides and 3 px
    // above and below included.
    EXPECT_EQ(box->textMargins(), QMargins(2, 1, 2, 1));
    // The frame's width depends on the style, so it is asked for. The expected height is one line
    // of text plus, above and below, the 4 px of padding and the frame.
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    EXPECT_EQ(box->sizeHint().height(), box->fontMetrics().height() + 2 * (4 + frame));
    // The caption stands before the row, not directly before the box, so its name has to carry
    // over into the row's children.
    EXPECT_EQ(box->accessibleName(), "Current (A)");

    EXPECT_EQ(result->content(), "3 Ohms(\u03A9)");
    EXPECT_TRUE(result->selectable());
    EXPECT_EQ(result->focusPolicy(), Qt::ClickFocus);  // for copying, never in the Tab chain
    EXPECT_EQ(result->vertical_alignment(), Qt::AlignVCenter);
    EXPECT_EQ(caption->vertical_alignment(), Qt::AlignTop);

    EXPECT_EQ(arrow->text(), "\u25B6");
    const QSize glyph = arrow->fontMetrics().size(Qt::TextShowMnemonic, "\u25B6");
    EXPECT_EQ(arrow->sizeHint(), glyph + QSize(10, 10));  // 5 px padding each side
}

TEST(Renderer, TreeOfTheSameShapeUpdatesTheWidgetsInPlace) {
    Rendered r;
    r.renderer.render(echo_block("12", "3"));
    // A QPointer turns null when its widget is destroyed, so a new widget that happened to get the
    // old address could not pass for the old one.
    QPointer<QWidget> box = r.find<QLineEdit>("box");
    QPointer<QWidget> result = r.find<TextLabel>("result");

    r.renderer.render(echo_block("125", "4 Watts(W)"));
    // The first render counts as a build, so 1 means that the second only updated.
    EXPECT_EQ(r.renderer.builds(), 1);
    EXPECT_EQ(box.data(), r.find<QLineEdit>("box"));
    EXPECT_EQ(result.data(), r.find<TextLabel>("result"));
    EXPECT_EQ(r.find<QLineEdit>("box")->text(), "125");
    EXPECT_EQ(r.find<TextLabel>("result")->content(), "4 Watts(W)");
    // Setting the box from the state is not an edit.
    EXPECT_TRUE(r.sent.empty());
}

TEST(Renderer, TreeOfAnotherShapeIsBuiltAfresh) {
    Rendered r;
    r.renderer.render(echo_block("1", "a"));
    QPointer<QWidget> old_root = r.renderer.root();

    ui::Node bigger = echo_block("1", "a");
    // One more child in the root column is enough to make the layouts differ.
    std::get<ui::Column>(bigger.kind).children.push_back(text("extra", "more"));
    r.renderer.render(bigger);
    EXPECT_EQ(r.renderer.builds(), 2);
    ASSERT_NE(r.find<TextLabel>("extra"), nullptr);
    EXPECT_NE(r.renderer.root(), old_root.data());
    // No event loop runs in this test, so deletions put off with deleteLater are carried out here
    // by hand. Only then must the old root be gone and a single edit box be left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old_root.isNull());
    EXPECT_EQ(r.host.findChildren<QLineEdit*>().size(), 1);
}

TEST(Renderer, SameLayoutIgnoresOnlyTextsAndMessages) {
    const ui::Node base = echo_block("1", "a");
    // Works on a fresh copy of base each time, so the changes do not add up and each is judged
    // alone.
    auto changed = [&](const std::function<void(ui::Column&)>& change) {
        ui::Node node = base;
        change(std::get<ui::Column>(node.kind));
        return node;
    };
    // Child 1 of the root is the row; in it, 0 is the box and 1 the result.
    auto row_child = [](ui::Column& c, int i) -> ui::Node& {
        return std::get<ui::Row>(c.children[1].kind).children[static_cast<std::size_t>(i)];
    };

    EXPECT_TRUE(same_layout(base, echo_block("999", "another result", make<TokenPrev>)));
    EXPECT_TRUE(same_layout(
        base, changed([&](ui::Column& c) { std::get<ui::TextInput>(row_child(c, 0).kind).on_input = make<BeFixed>; })));

    // Each entry changes one thing that must force a rebuild. The button in "kind" keeps the key
    // "caption", so the key cannot be what gives it away, and the value must really differ from
    // the one in echo_block, such as a spacing of 4 against 5.
    const std::vector<std::pair<const char*, std::function<void(ui::Column&)>>> differences = {
        {"key", [](ui::Column& c) { c.children[0].key = "other"; }},
        {"kind", [](ui::Column& c) { c.children[0] = button("caption", "x", make<TokenNext>); }},
        {"child count", [](ui::Column& c) { c.children.pop_back(); }},
        {"column spacing", [](ui::Column& c) { c.spacing = 4; }},
        {"column padding", [](ui::Column& c) { c.padding = ui::Padding::all(1); }},
        {"text size", [](ui::Column& c) { std::get<ui::Text>(c.children[0].kind).size = 12; }},
        {"text width", [&](ui::Column& c) { std::get<ui::Text>(row_child(c, 1).kind).width = Length::portion(5); }},
        {"text alignment", [&](ui::Column& c) { std::get<ui::Text>(row_child(c, 1).kind).vertical = {}; }},
        {"selectable", [&](ui::Column& c) { std::get<ui::Text>(row_child(c, 1).kind).selectable = false; }},
        {"input padding", [&](ui::Column& c) { std::get<ui::TextInput>(row_child(c, 0).kind).padding = 2; }},
        {"row spacing", [](ui::Column& c) { std::get<ui::Row>(c.children[1].kind).spacing = 0; }},
        {"button padding", [](ui::Column& c) { std::get<ui::Button>(c.children[2].kind).padding = 1; }},
    };
    for (const auto& [what, change] : differences) EXPECT_FALSE(same_layout(base, changed(change))) << what;
}

TEST(Renderer, EditsSendTheWholeTextAndKeepFocusCursorAndSelection) {
    Rendered r;
    // Each edit comes back as a new tree holding the text just typed, so every key press also
    // tests an update of the box being edited.
    r.answer = [](const Message& m) { return echo_block(text_of(m), "got " + text_of(m)); };
    r.renderer.render(echo_block("", ""));
    r.show();
    auto* box = r.find<QLineEdit>("box");
    box->setFocus();

    const std::string typed = "12.5";
    for (std::size_t i = 0; i < typed.size(); ++i) {
        QTest::keyClick(box, typed[i]);
        const std::string whole = typed.substr(0, i + 1);
        // Exactly one message per key: the render that answers an edit must not count as another
        // edit. The texts sent are "1", "12", "12." and "12.5".
        ASSERT_EQ(r.sent.size(), i + 1);
        EXPECT_EQ(r.sent.back(), Message(OhmCurrent{whole}));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->cursorPosition(), static_cast<int>(i + 1));
        EXPECT_EQ(r.find<TextLabel>("result")->content().toStdString(), "got " + whole);
    }

    // An edit in the middle: the cursor stays after the inserted character.
    box->setCursorPosition(1);
    // "12.5" with the cursor at 1 becomes "102.5". QLineEdit::setText moves the cursor to the end,
    // so setting the same text again would leave it at 5 instead of 2.
    QTest::keyClick(box, '0');
    EXPECT_EQ(r.sent.back(), Message(OhmCurrent{"102.5"}));
    EXPECT_EQ(box->cursorPosition(), 2);

    // A selection survives a rebuild that leaves the text as it is.
    box->setSelection(1, 3);
    r.renderer.render(echo_block("102.5", "something else"));
    EXPECT_EQ(box->selectedText(), "02.");
    EXPECT_TRUE(box->hasFocus());

    // Deletes the selected "02." from "102.5", which leaves "15" with the cursor at 1. That is why
    // the "7" pasted below lands in the middle and gives "175".
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(r.sent.back(), Message(OhmCurrent{"15"}));
    const std::size_t count = r.sent.size();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(r.sent.size(), count);  // Enter is not an edit

    QApplication::clipboard()->setText("7");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(r.sent.size(), count + 1);
    EXPECT_EQ(r.sent.back(), Message(OhmCurrent{"175"}));
    EXPECT_EQ(r.renderer.builds(), 1);
}

TEST(Renderer, ButtonsSendTheMessageOfTheLatestTree) {
    Rendered r;
    r.renderer.render(echo_block("", "", make<TokenNext>));
    r.show();
    auto* arrow = r.find<PaddedButton>("arrow");
    QTest::mouseClick(arrow, Qt::LeftButton);
    // Same layout, so arrow still points to a live widget; only the message behind it changes, and
    // the next press must send the new one.
    r.renderer.render(echo_block("", "", make<TokenPrev>));
    arrow->setFocus();
    QTest::keyClick(arrow, Qt::Key_Space);
    EXPECT_EQ(r.sent, (std::vector<Message>{TokenNext{}, TokenPrev{}}));

    // Each of the keys that press a focused button presses it once.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        r.sent.clear();
        QTest::keyClick(arrow, key);
        // Comparing the whole list also catches a key that is handled twice, which would give two
        // messages.
        EXPECT_EQ(r.sent, (std::vector<Message>{TokenPrev{}})) << key;
    }
}

// The colour of the widget's pixel at `at`, as painted now, as 8-bit channels.
QRgb pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixel(at); }

TEST(Renderer, ButtonsAreFlatInThePrimaryColourDarkerWhenHoveredAndPressedWithAFocusRing) {
    Rendered r;
    r.renderer.render(echo_block("", ""));
    r.show();
    auto* arrow = r.find<PaddedButton>("arrow");
    const QColor primary("#5E7CE2");
    const QPoint corner(1, 1);  // on the ring when focused, on the fill otherwise
    const QPoint inside(3, 3);  // inside the ring, outside the glyph

    struct State {
        const char* name;
        bool hovered, pressed, focused;
        QColor fill, corner;
    };
    // The expected colours of the fill and of the corner pixel in each state. Focus changes only
    // the corner, hovering and pressing change both, and a pressed button is hovered too.
    const std::vector<State> states{
        {"at rest", false, false, false, primary, primary},
        {"hovered", true, false, false, primary.darker(115), primary.darker(115)},
        {"pressed", true, true, false, primary.darker(135), primary.darker(135)},
        {"focused", false, false, true, primary, Qt::black},
        {"focused and hovered", true, false, true, primary.darker(115), Qt::black},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        // Hovering and pressing are set directly, with no mouse events, so no click is sent. Every
        // round sets all three properties, so nothing carries over from the state before.
        arrow->setAttribute(Qt::WA_UnderMouse, state.hovered);
        arrow->setDown(state.pressed);
        if (state.focused)
            arrow->setFocus();
        else
            arrow->clearFocus();
        // Compared as #rrggbb names: QColor keeps 16 bits per channel, so a colour from darker()
        // need not equal one read from an 8-bit pixel.
        EXPECT_EQ(QColor(pixel(*arrow, inside)).name(), state.fill.name());
        EXPECT_EQ(QColor(pixel(*arrow, corner)).name(), state.corner.name());
    }
    arrow->setDown(false);

    // The glyph in white: the lightest pixel in the middle of the button.
    const QImage image = arrow->grab().toImage();
    // qGray reaches 255 only for pure white, so neither the fill nor a half-blended edge of the
    // glyph can satisfy the check.
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lightest = std::max(lightest, qGray(image.pixel(x, y)));
    EXPECT_EQ(lightest, 255);
}

TEST(Renderer, RowSplitsItsWidthByShareAfterTheGap) {
    Rendered r;
    const std::string long_result = "a result text long enough to need several lines in a narrow row";
    r.renderer.render(column(
        "root",
        {split_row("row", {input("box", "1"), text("result", long_result, 16, Length::portion(4), ui::Align::Center)}),
         split_row("empty", {input("box2", ""), text("nothing", "", 16, Length::portion(4))})}));
    // At 260 px the box should get (260 - 6) * 3 / 7, about 108.9 px. Widgets have whole-pixel
    // widths, hence the tolerance of 1, while the result must still end exactly at the row's edge.
    for (int width : {260, 500, 1200}) {
        SCOPED_TRACE(width);
        r.show(width, 400);
        auto* box = r.find<QLineEdit>("box");
        auto* result = r.find<TextLabel>("result");
        EXPECT_EQ(r.find<QWidget>("row")->width(), width);
        EXPECT_EQ(box->x(), 0);
        EXPECT_NEAR(box->width(), (width - 6) * 3.0 / 7.0, 1.0);
        EXPECT_EQ(result->x(), box->width() + 6);
        EXPECT_EQ(result->x() + result->width(), width);
        // A long result grows its row; the box stays centred against it.
        EXPECT_GE(r.find<QWidget>("row")->height(), result->heightForWidth(result->width()));
        EXPECT_NEAR(box->geometry().center().y(), result->geometry().center().y(), 1.0);
        // An empty result keeps its four shares: the box does not widen.
        EXPECT_EQ(r.find<QLineEdit>("box2")->width(), box->width());
    }
    // Back from 1200 px to the narrowest width, where the result has about 145 px: it must wrap
    // again and be at least 60 px high.
    r.show(260, 400);
    EXPECT_GE(r.find<TextLabel>("result")->height(), 3 * 20);
}

TEST(Renderer, FillingChildrenShareARowEquallyWhateverTheyHold) {
    Rendered r;
    // A single word of 60 letters has no space to break at and is far wider than half the row, so
    // it would push the columns apart if content counted.
    ui::Node left = column("left", {text("word", std::string(60, 'W'))});
    ui::Node right = column("right", {input("box", "", make<BeFixed>, Length::fill())});
    r.renderer.render({"row", ui::Row{.children = {std::move(left), std::move(right)},
                                      .spacing = 16,
                                      .padding = ui::Padding::all(16),
                                      .width = Length::fill()}});
    for (int width : {300, 900}) {
        SCOPED_TRACE(width);
        r.show(width, 200);
        // 48 is the padding of 16 on both sides plus the gap of 16. At 300 px each column gets 126
        // and the right one starts at 158, ending at 284. The height is the widget's own, so only
        // position and width are tested.
        EXPECT_EQ(r.find<QWidget>("left")->geometry(),
                  QRect(16, 16, (width - 48) / 2, r.find<QWidget>("left")->height()));
        EXPECT_EQ(r.find<QWidget>("right")->x(), 16 + (width - 48) / 2 + 16);
        EXPECT_EQ(r.find<QWidget>("right")->width(), (width - 48) / 2);
    }
}

TEST(Renderer, ScrollAreaScrollsVerticallyOnlyWithItsBarWidth) {
    Rendered r;
    std::vector<ui::Node> lines;
    // The 39 gaps of 5 px alone make 195 px, more than the 150 px of the window, so the page
    // overflows whatever the font.
    for (int i = 0; i < 40; ++i) lines.push_back(text("line" + std::to_string(i), "line of a long page"));
    ui::Node page = column("page", std::move(lines));
    r.renderer.render({"scroll", ui::Scrollable{.child = {std::move(page)}}});
    r.show(200, 150);

    auto* area = r.find<QScrollArea>("scroll");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->width(), 10);
    // The page is just as wide as the viewport beside the bar, so nothing is cut off although the
    // horizontal bar is always hidden.
    EXPECT_EQ(area->widget()->width(), area->viewport()->width());
    EXPECT_EQ(area->widget()->y(), 0);  // anchored at the top
    // Scrolling moves the page up inside the viewport, so its y turns negative.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_LT(area->widget()->y(), 0);
}

}  // namespace
}  // namespace tessivo::gui::qt
