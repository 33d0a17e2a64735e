#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gui/message.hpp"

// The view tree: plain data that the backend turns into widgets. Every node has
// a key that is stable across rebuilds; the backend uses it as the widget's
// objectName and to match nodes when it updates a tree in place.
namespace tessivo::gui::ui {

inline constexpr int kDefaultTextSize = 16;
inline constexpr double kLineHeight = 1.3;  // times the text size

struct Padding {
    int top = 0, right = 0, bottom = 0, left = 0;
    static constexpr Padding all(int px) { return {px, px, px, px}; }
    bool operator==(const Padding&) const = default;
};

// How much of its parent's width (or height) a node takes.
struct Length {
    enum class Kind { Content, Fill, Share };
    Kind kind = Kind::Content;
    int share = 0;  // only for Share: the node's portion among its row's shares

    static constexpr Length content() { return {Kind::Content, 0}; }
    static constexpr Length fill() { return {Kind::Fill, 0}; }
    static constexpr Length portion(int n) { return {Kind::Share, n}; }
    bool operator==(const Length&) const = default;
};

enum class Align { Start, Center };

struct Node;

struct Text {
    std::string content{};
    int size = kDefaultTextSize;
    Length width = Length::content();
    Align vertical = Align::Start;
    // Result texts may be selected with the mouse and copied.
    bool selectable = false;
    // What the text is, such as "Monthly cost", for assistive technology and
    // as its tooltip; empty for texts that say what they are themselves.
    std::string description{};
    // Texts it may show instead (constant ones, viewed where they are kept): it
    // is as wide as the widest of them, so that what follows it in its row
    // stays put when it changes.
    std::span<const std::string_view> width_of_widest{};
    // A refusal: drawn in the danger colour, left out of the layout while
    // empty, and read out by assistive technology when it appears.
    bool alert = false;
    // The caption of the input box that follows it in the tree: it names and
    // labels that box for assistive technology.
    bool caption = false;
};

// No placeholder: an empty box shows nothing. (Nodes are kept small, so that
// a card's children fit the allocator's fast path.)
struct TextInput {
    std::string value{};
    // What the box tells a reader: the result shown beside it with what it is,
    // such as "Monthly cost $45.13"; first, while its text is not a number,
    // what the text counts as.
    std::string description{};
    // While the text is not a number: what it counts as instead, such as "Not a
    // number: counted as 0"; or why the card refuses it. The box is marked and
    // shows this as its tooltip.
    std::string unreadable{};
    // The text is not a number yet but may become one as typing goes on
    // ("-", "1e"): the box is not marked while the user is still typing in it.
    bool provisional = false;
    int padding = 4;
    int size = kDefaultTextSize;
    Length width = Length::fill();
    MakeMessage on_input = nullptr;
};

struct Button {
    std::string label{};
    int padding = 5;
    int size = kDefaultTextSize;
    std::string accessible_name{};
    std::string description{};  // what pressing it has led to, such as "Model GPT-4"
    PressMessage on_press = nullptr;
};

struct Row {
    std::vector<Node> children;
    int spacing = 0;
    Padding padding{};
    Length width = Length::content();
    Align vertical = Align::Start;  // how children sit against each other
};

struct Column {
    std::vector<Node> children;
    int spacing = 0;
    Padding padding{};
    Length width = Length::content();
    Length height = Length::content();
    Align horizontal = Align::Start;  // how children sit across the column
};

struct Container {
    std::vector<Node> child;  // exactly one
    // Named, it is a group that assistive technology announces by this name.
    std::string group_name{};
    Padding padding{};
    Length width = Length::content();
    Length height = Length::content();
};

// Vertical scrolling only; the toolkit's default bar, its handle as wide as
// the bar and no margin around it.
struct Scrollable {
    std::vector<Node> child;  // exactly one
    int bar_width = 10;
    Length height = Length::fill();
};

struct Node {
    std::string key{};
    std::variant<Text, TextInput, Button, Row, Column, Container, Scrollable> kind;
};

}  // namespace tessivo::gui::ui
