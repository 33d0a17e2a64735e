#include "gui/blocks.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "calc/input_note.hpp"
#include "calc/number_text.hpp"
#include "calc/unicode_space.hpp"

namespace tessivo::gui {

namespace {

std::string child_key(std::string_view key, std::string_view part) {
    std::string out;
    out.reserve(key.size() + 1 + part.size());
    out.append(key).append(1, '.').append(part);
    return out;
}

// Full width, 6 px gap, the two items centred on each other.
ui::Row split_row() {
    ui::Row row;
    row.spacing = kRowGap;
    row.width = ui::Length::fill();
    row.vertical = ui::Align::Center;
    row.children.reserve(2);
    return row;
}

}  // namespace

std::string spoken_name(std::string_view name) {
    // Abbreviations in the names, written as a reader expects them.
    constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {{"kwh", "kWh"}, {"roi", "ROI"}};
    std::string spoken;
    spoken.reserve(name.size());
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('_', start), name.size());
        std::string_view word = name.substr(start, end - start);
        for (const auto& [short_form, written] : kAbbreviations)
            if (word == short_form) word = written;
        if (start > 0) spoken += ' ';
        spoken += word;
        start = end + 1;
    }
    if (!spoken.empty() && spoken[0] >= 'a' && spoken[0] <= 'z') spoken[0] = static_cast<char>(spoken[0] - 'a' + 'A');
    return spoken;
}

bool can_become_number(std::string_view text) {
    while (const std::size_t space = leading_space_length(text)) text.remove_prefix(space);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::string_view rest = text.substr(at);
    // The start of a word, in any case.
    for (std::string_view word : {std::string_view("infinity"), std::string_view("nan")}) {
        if (rest.empty() || rest.size() > word.size()) continue;
        bool starts = true;
        for (std::size_t i = 0; i < rest.size(); ++i)
            starts = starts && (rest[i] | 0x20) == word[i];
        if (starts) return true;
    }
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - from;
    };
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (at == text.size()) return true;
    if (mantissa == 0 || (text[at] != 'e' && text[at] != 'E')) return false;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    digits();
    return at == text.size();
}

std::string unreadable_note(std::string_view text, double fallback) {
    if (trim_unicode_space(text).empty() || read_number(text)) return {};
    return not_a_number_note(fallback);
}

ui::Node q_block(std::string_view label, std::string_view value, std::string_view result,
                 std::string_view result_name, MakeMessage make_message, std::string_view key, double fallback,
                 const BlockContext& context) {
    const std::string what = result_name.empty() ? std::string() : spoken_name(result_name);
    ui::Text caption{.content = std::string(label), .size = kCaptionSize, .caption = true};

    ui::TextInput input{
        .value = std::string(value),
        .unreadable = unreadable_note(value, fallback),
        .padding = kInputPadding,
        .size = ui::kDefaultTextSize,
        .width = ui::Length::portion(kLeftShare),
        .on_input = make_message,
    };
    input.provisional = !input.unreadable.empty() && can_become_number(value);
    if (context.refused_here && input.unreadable.empty()) input.unreadable = context.refusal;

    // Why the results may not be what was meant comes first: it is what a
    // reader must not miss. Then the box's own result, then the card's rows.
    const auto add = [&](std::string_view part) {
        if (part.empty()) return;
        if (!input.description.empty()) input.description += ". ";
        input.description += part;
    };
    add(context.refusal);
    if (input.unreadable != context.refusal) add(input.unreadable);
    if (!what.empty()) {
        add(what);
        input.description.append(1, ' ').append(result);
    }
    add(context.card_results);

    ui::Text result_text{
        .content = std::string(result),
        .size = ui::kDefaultTextSize,
        .width = ui::Length::portion(kRightShare),
        .vertical = ui::Align::Center,
        .selectable = true,
        .description = what,
    };

    ui::Row row = split_row();
    row.children.push_back({child_key(key, "input"), std::move(input)});
    row.children.push_back({child_key(key, "result"), std::move(result_text)});

    ui::Column block;
    block.spacing = kBlockGap;
    block.width = ui::Length::fill();
    block.horizontal = ui::Align::Start;
    block.children.reserve(2);
    block.children.push_back({child_key(key, "caption"), std::move(caption)});
    block.children.push_back({child_key(key, "row"), std::move(row)});
    return {std::string(key), std::move(block)};
}

ui::Node io_row(std::string_view label, std::string_view value, std::string_view value_name, std::string_view key) {
    ui::Text caption{.content = std::string(label), .size = kCaptionSize, .width = ui::Length::portion(kLeftShare)};
    ui::Text value_text{
        .content = std::string(value),
        .size = kCaptionSize,
        .width = ui::Length::portion(kRightShare),
        .vertical = ui::Align::Center,
        .selectable = true,
        .description = spoken_name(value_name),
    };

    ui::Row row = split_row();
    row.children.push_back({child_key(key, "caption"), std::move(caption)});
    row.children.push_back({child_key(key, "value"), std::move(value_text)});
    return {std::string(key), std::move(row)};
}

ui::Node alert_text(std::string_view message, std::string_view key) {
    return {std::string(key), ui::Text{.content = std::string(message), .size = ui::kDefaultTextSize, .alert = true}};
}

}  // namespace tessivo::gui
