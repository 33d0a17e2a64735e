#pragma once
#include <string>
#include <string_view>

#include "calc/calculator.hpp"
#include "calc/formats.hpp"
#include "calc/input_note.hpp"
#include "json/writer.hpp"
#include "mcp/cards/html_text.hpp"

// One calculator's card for chat hosts as an HTML document, made from its
// description alone: the title, the description, each block's caption and
// box with the result beside it, the output rows and the choice's selector, in
// the window's order, with the window's first texts. What the page does is
// the script every card shares; the markup tells it, in data attributes,
// the tool, each box's argument and each result's reply member.
namespace tessivo::mcp::cards {

// What a box says of a text JSON cannot carry (an infinity or NaN), which the
// card leaves out of the call, so that the server counts it as `fallback`.
inline std::string not_finite_note(double fallback) {
    return "Infinite or NaN, which a tool call cannot carry: counted as " + fmt_num(fallback);
}

namespace page {

template <class C>
const typename C::Input* input_of_box(const C& calculator, std::string C::State::*box) {
    for (const auto& input : calculator.inputs)
        if (input.box == box) return &input;
    return nullptr;
}

template <class C>
const typename C::Result* result_shown_in(const C& calculator, std::string C::State::*shown) {
    for (const auto& result : calculator.results)
        if (result.shown == shown) return &result;
    return nullptr;
}

template <class C>
const typename C::Input* choice_input_of(const C& calculator) {
    for (const auto& input : calculator.inputs)
        if (input.choice.present) return &input;
    return nullptr;
}

template <class C>
const typename C::Result* row_name_result(const C& calculator) {
    for (const auto& result : calculator.results)
        if (result.row_name) return &result;
    return nullptr;
}

// The result's reply member, the text it starts with and the one a refusal
// shows (the results of zero values, as in the window).
template <class C>
std::string result_attributes(const typename C::Result& result) {
    return attribute("data-result", result.name) + attribute("data-refused", formatted(result, typename C::Values{})) +
           attribute("aria-live", "polite");
}

template <class C>
void append_block(std::string& out, const C& calculator, const typename C::Item& item) {
    const auto* input = input_of_box(calculator, item.box);
    const std::string id = std::string(calculator.name) + "-" + std::string(input->name);
    const auto* result = item.shown ? result_shown_in(calculator, item.shown) : nullptr;

    out += "<div class=\"block\">";
    append_element(out, "label", attribute("for", id), input->caption);
    out += "<div class=\"split\">";
    out += "<input type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" spellcheck=\"false\"";
    out += attribute("id", id) + attribute("name", input->name);
    out += attribute("data-unreadable", not_a_number_note(input->fallback));
    out += attribute("data-not-finite", not_finite_note(input->fallback));
    out += attribute("aria-describedby", id + "-mark" + (result ? " " + id + "-result" : std::string()));
    out += '>';
    if (result) {
        const typename C::State state{};
        append_element(out, "output",
                       attribute("id", id + "-result") + attribute("for", id) + result_attributes<C>(*result),
                       state.*item.shown);
    } else {
        out += "<span class=\"result\"></span>";  // nothing is shown here; the box keeps its width
    }
    out += "</div>";
    append_element(out, "p", attribute("class", "mark") + attribute("id", id + "-mark"), "");
    out += "</div>";
}

template <class C>
void append_row(std::string& out, const C& calculator, const typename C::Item& item) {
    const auto* result = result_shown_in(calculator, item.shown);
    const std::string id = std::string(calculator.name) + "-" + std::string(result->name);
    const typename C::State state{};
    out += "<div class=\"split row\">";
    append_element(out, "span", attribute("class", "caption") + attribute("id", id + "-caption"), item.caption);
    append_element(out, "output", attribute("aria-labelledby", id + "-caption") + result_attributes<C>(*result),
                   state.*item.shown);
    out += "</div>";
}

// The arrows around the selected row of the choice; the page's script steps
// through the rows (its class and data-models attribute are the script's).
template <class C>
void append_choice_selector(std::string& out, const C& calculator) {
    const auto* input = choice_input_of(calculator);
    const auto* result = row_name_result(calculator);
    const ChoiceTable& table = *input->choice.table;
    const typename C::State state{};
    std::string names = "[";
    for (std::string_view name : table.names) {
        if (names.size() > 1) names += ',';
        json::write_string(name, names);
    }
    names += ']';

    out += "<div class=\"selector\" role=\"group\"" + attribute("aria-label", capitalised(input->meaning)) + '>';
    append_element(out, "button",
                   attribute("type", "button") + attribute("data-step", "-1") + attribute("aria-label", table.back),
                   "\u25C0");
    append_element(out, "output",
                   attribute("class", "model") + attribute("data-input", input->name) + attribute("data-models", names) +
                       attribute("data-result", result->name) + attribute("aria-live", "polite"),
                   table.names[input->choice.selected(state)]);
    append_element(out, "button",
                   attribute("type", "button") + attribute("data-step", "1") + attribute("aria-label", table.forward),
                   "\u25B6");
    out += "</div>";
}

}  // namespace page

// The whole document: `style` and `script` are the ones every card shares,
// written into it, so that it loads nothing.
template <class C>
std::string card_page(const C& calculator, std::string_view version, std::string_view style, std::string_view script) {
    using Kind = typename C::Item::Kind;
    const auto& card = calculator.card;
    const std::string title_id = std::string(calculator.name) + "-title";

    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
    append_element(out, "title", "", card.title);
    out.append("<style>").append(style).append("</style></head>\n<body>");
    out += "<main class=\"card\"" + attribute("data-tool", calculator.name) + attribute("data-version", version) +
           attribute("aria-labelledby", title_id) + '>';
    append_element(out, "h1", attribute("id", title_id), card.title);
    append_element(out, "p", attribute("class", "description"), card.description);
    for (const auto& item : card.items) {
        switch (item.kind) {
        case Kind::Block: page::append_block(out, calculator, item); break;
        case Kind::Row: page::append_row(out, calculator, item); break;
        case Kind::Selector: page::append_choice_selector(out, calculator); break;
        }
        out += '\n';
    }
    // What the server says instead of results (a refusal), and of them.
    out += "<p class=\"alert\" role=\"alert\"></p><p class=\"notes\" aria-live=\"polite\"></p>";
    out.append("</main>\n<script>").append(script).append("</script></body></html>\n");
    return out;
}

}  // namespace tessivo::mcp::cards
