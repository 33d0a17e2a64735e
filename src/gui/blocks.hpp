#pragma once
#include <string>
#include <string_view>

#include "gui/message.hpp"
#include "gui/ui.hpp"

namespace tessivo::gui {

inline constexpr int kCaptionSize = 11;
inline constexpr int kInputPadding = 4;
inline constexpr int kRowGap = 6;
inline constexpr int kBlockGap = 2;
// Input box (or output caption) against result text (or output value).
inline constexpr int kLeftShare = 3;
inline constexpr int kRightShare = 4;

// What a result called `name` (a reply member of the daemon, such as
// "monthly_cost") is to a reader: "Monthly cost".
std::string spoken_name(std::string_view name);

// What a box says about a text that is not a number: "Not a number: counted
// as 0". Empty for a text that reads as one, or is empty or white space.
std::string unreadable_note(std::string_view text, double fallback);

// Whether typing on after `text` may still give a number: a sign, a point or
// an exponent still waiting for its digits ("-", ".", "1e-"), or the start
// of a word that reads as one ("in" of "inf"). True for a number as well.
bool can_become_number(std::string_view text);

// What a box tells beyond its own result, from the rest of its card.
struct BlockContext {
    // Why the card shows zeros, first in the description; and whether this
    // box is one of those refused (then it is marked with the reason too).
    std::string_view refusal = {};
    bool refused_here = false;
    // The card's output rows as a reader hears them ("Markup 25 %"), after
    // the box's own result.
    std::string_view card_results = {};
};

// A caption above a row of an input box and its result text. The "q" of
// q_block is not Qt: this file, like all of src/gui but src/gui/qt, knows no toolkit. `result_name`
// says what the result is (empty for none); `fallback` is what the calculator
// counts the box as when its text is not a number. Keys: `key` for the block,
// then key.caption, key.row, key.input, key.result.
ui::Node q_block(std::string_view label, std::string_view value, std::string_view result,
                 std::string_view result_name, MakeMessage make_message, std::string_view key, double fallback = 0,
                 const BlockContext& context = {});

// A refusal shown below a card's last block while `message` is not empty.
ui::Node alert_text(std::string_view message, std::string_view key);

// A caption and a value side by side, split like an input row; `value_name`
// says what the value is. Keys: `key`, key.caption, key.value.
ui::Node io_row(std::string_view label, std::string_view value, std::string_view value_name, std::string_view key);

}  // namespace tessivo::gui
