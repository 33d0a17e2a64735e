#include "docs/described.hpp"

#include <algorithm>
#include <cstddef>

#include "calc/calculators.hpp"

namespace tessivo::docs {

namespace {

constexpr std::string_view kTitleEnd = " \u2014 ";

template <class Described>
DescribedCalculator read(const Described& calculator) {
    DescribedCalculator d;
    d.tool = calculator.name;
    d.catalogue = calculator.description;
    d.title = calculator.description.substr(0, calculator.description.find(kTitleEnd));
    d.card_title = calculator.card.title;
    d.card_description = calculator.card.description;
    for (const auto& input : calculator.inputs) {
        DescribedInput in{std::string(input.name), std::string(input.meaning), input.fallback, {}};
        if (input.choice.present) {
            for (std::string_view row : input.choice.table->names) in.rows.emplace_back(row);
        }
        d.inputs.push_back(std::move(in));
    }
    for (const auto& result : calculator.results) {
        d.results.push_back({std::string(result.name), std::string(result.meaning)});
    }
    std::sort(d.results.begin(), d.results.end(),
              [](const DescribedResult& a, const DescribedResult& b) { return a.name < b.name; });
    d.refusal = calculator.refusal;
    for (const auto& note : calculator.notes) d.notes.emplace_back(note.text);
    return d;
}

}  // namespace

std::vector<DescribedCalculator> described_calculators() {
    std::vector<DescribedCalculator> all;
    for_each_calculator([&]<std::size_t C>() { all.push_back(read(calculator<C>)); });
    return all;
}

}  // namespace tessivo::docs
