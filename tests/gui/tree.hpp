#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/ui.hpp"

// Reading a view tree in tests: walk it, find a node by key, list what it shows.
namespace tessivo::gui::test {

inline const std::vector<ui::Node>* children_of(const ui::Node& node) {
    if (auto* row = std::get_if<ui::Row>(&node.kind)) return &row->children;
    if (auto* column = std::get_if<ui::Column>(&node.kind)) return &column->children;
    if (auto* container = std::get_if<ui::Container>(&node.kind)) return &container->child;
    if (auto* scroll = std::get_if<ui::Scrollable>(&node.kind)) return &scroll->child;
    return nullptr;
}

// Depth first, parents before children.
inline void walk(const ui::Node& node, const std::function<void(const ui::Node&)>& visit) {
    visit(node);
    if (auto* children = children_of(node))
        for (const auto& child : *children) walk(child, visit);
}

inline const ui::Node* find(const ui::Node& root, std::string_view key) {
    const ui::Node* found = nullptr;
    walk(root, [&](const ui::Node& node) {
        if (!found && node.key == key) found = &node;
    });
    return found;
}

inline std::vector<std::string> keys_of(const std::vector<ui::Node>& nodes) {
    std::vector<std::string> keys;
    for (const auto& node : nodes) keys.push_back(node.key);
    return keys;
}

// Every text a subtree shows, one "key=text" line per text, input and button.
inline std::vector<std::string> shown_texts(const ui::Node& root) {
    std::vector<std::string> out;
    walk(root, [&](const ui::Node& node) {
        if (auto* text = std::get_if<ui::Text>(&node.kind)) out.push_back(node.key + "=" + text->content);
        if (auto* input = std::get_if<ui::TextInput>(&node.kind)) out.push_back(node.key + "=" + input->value);
        if (auto* button = std::get_if<ui::Button>(&node.kind)) out.push_back(node.key + "=" + button->label);
    });
    return out;
}

}  // namespace tessivo::gui::test
