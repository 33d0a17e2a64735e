#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// A choice: an input that is one row of a fixed table, such as the model a
// token cost is priced with. A request names the row by its text; the
// window steps through the rows with two arrows.
namespace tessivo {

// The table and how it is spoken of. `Row` has the row's display name,
// `name`, and whatever the calculator reads of the row.
template <class Row, std::size_t N>
struct Choice {
    std::array<Row, N> rows;
    // The accessible names of the window's two arrows.
    std::string_view back;
    std::string_view forward;

    static constexpr std::size_t size() { return N; }
    constexpr const Row& operator[](std::size_t row) const { return rows[row]; }
    constexpr auto begin() const { return rows.begin(); }
    constexpr auto end() const { return rows.end(); }
};

// What the daemon, tessivo-mcp and the window read of a choice, whatever its
// rows hold.
struct ChoiceTable {
    std::span<const std::string_view> names;  // the display names, in table order
    std::string_view back;
    std::string_view forward;
    // The row a request's text names: equal to a display name under full
    // Unicode lower-casing, with no trimming or partial match.
    std::optional<std::uint8_t> (*find)(std::string_view text);
};

namespace choice_parts {
constexpr char ascii_lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Display names are ASCII: a request's text is lower-cased in full, and only
// one non-ASCII character (the Kelvin sign) lower-cases to ASCII.
template <class Choice>
constexpr bool ascii_names(const Choice& choice) {
    for (const auto& row : choice) {
        if (row.name.empty()) return false;
        for (char c : row.name) {
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        }
    }
    return true;
}

}  // namespace choice_parts

// The row of `text` in `choice`, as ChoiceTable::find (calc/row_names.hpp).
template <const auto& choice>
std::optional<std::uint8_t> find_row(std::string_view text);

// A row of the table `choice`: whatever number it is made from, a row that
// table has. A number past the last row gives the last row, so no holder of
// a row, in the window or a request, can read past its table; and a row of
// one table is not a row of another.
template <const auto& choice>
class ChoiceRow {
public:
    static_assert(choice.size() > 0 && choice.size() <= 256, "a choice has 1 to 256 rows: a row's index is a byte");
    static_assert(choice_parts::ascii_names(choice), "a choice's display names are ASCII and not empty");
    static_assert(!choice.back.empty() && !choice.forward.empty(), "a choice names its two arrows (.back, .forward)");

    constexpr ChoiceRow() = default;
    constexpr ChoiceRow(std::size_t index)  // NOLINT: a number is a row, as the window's arithmetic has it
        : index_(static_cast<std::uint8_t>(index < choice.size() ? index : choice.size() - 1)) {}
    constexpr operator std::uint8_t() const { return index_; }  // NOLINT: the row's index
    constexpr const auto& row() const { return choice[index_]; }

    static constexpr std::array<std::string_view, choice.size()> kNames = [] {
        std::array<std::string_view, choice.size()> names{};
        for (std::size_t i = 0; i < names.size(); ++i) names[i] = choice[i].name;
        return names;
    }();
    static constexpr ChoiceTable kTable{kNames, choice.back, choice.forward, &find_row<choice>};

private:
    std::uint8_t index_ = 0;
};

// A choice input of a calculator, as its description holds it: the table,
// and how the calculator's inputs and the window's state hold the row, each
// set through the row's own type.
template <class Inputs, class State>
struct ChoiceInput {
    // Whether the input is a choice: a flag rather than a test of `table`,
    // since no address is a constant to the sanitizers' builds.
    bool present = false;
    const ChoiceTable* table = nullptr;
    void (*enter)(Inputs& inputs, std::size_t row) = nullptr;
    std::uint8_t (*selected)(const State& state) = nullptr;
    void (*select)(State& state, std::size_t row) = nullptr;
};

namespace choice_parts {
template <class Pointer>
struct member;
template <class Field, class Owner>
struct member<Field Owner::*> {
    using owner = Owner;
    using field = Field;
};
template <auto pointer>
using owner_of = typename member<decltype(pointer)>::owner;
template <auto pointer>
using field_of = typename member<decltype(pointer)>::field;
}  // namespace choice_parts

// The choice input whose row the inputs keep in `in` and the window's state
// in `selected`, both rows of one table:
// `.choice = choice_input<&TokenInputs::model, &TokenState::model>()`.
template <auto in, auto selected>
constexpr ChoiceInput<choice_parts::owner_of<in>, choice_parts::owner_of<selected>> choice_input() {
    using Row = choice_parts::field_of<in>;
    static_assert(std::is_same_v<Row, choice_parts::field_of<selected>>,
                  "a choice's inputs and state hold rows of one table");
    using Inputs = choice_parts::owner_of<in>;
    using State = choice_parts::owner_of<selected>;
    return {true, &Row::kTable, [](Inputs& inputs, std::size_t row) { inputs.*in = Row(row); },
            [](const State& state) { return static_cast<std::uint8_t>(state.*selected); },
            [](State& state, std::size_t row) { state.*selected = Row(row); }};
}

}  // namespace tessivo

#include "calc/row_names.hpp"
