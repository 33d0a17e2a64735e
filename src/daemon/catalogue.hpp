#pragma once
#include <array>
#include <span>
#include <string_view>

#include "daemon/tool_inputs.hpp"

namespace tessivo::daemon {

struct ToolEntry {
    std::string_view name;
    std::span<const ToolInput> inputs;  // the members its handler reads, in order
    std::string_view description;
};

extern const std::array<ToolEntry, 6> tool_catalogue;

// The entry named exactly `name`, or nullptr.
const ToolEntry* find_tool(std::string_view name);

}  // namespace tessivo::daemon
