#pragma once
#include <cstdint>
#include <string_view>

#include "gui/ui.hpp"

// What the program tells the window system and the toolkit about itself. Fixed
// values: nothing here is read from a file, an option or the environment.
// What the toolkit does by default (a resizable, decorated window, closing it
// ends the program, no scaling of its own) is not restated.
namespace tessivo::gui::settings {

inline constexpr std::string_view kTitle = "Tessivo";
// The desktop entry's name, which Wayland compositors match the window
// against by its app id, whatever the executable is called.
inline constexpr std::string_view kApplicationId = "tessivo";

// Inner size in logical pixels; the window system picks the position.
inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;

// The system's own fonts; none are loaded from files.
inline constexpr std::string_view kFontFamily = "sans-serif";
inline constexpr int kTextSize = ui::kDefaultTextSize;

struct Colour {
    std::uint8_t red, green, blue;
};

// The light theme's base colours; every widget's colours derive from these.
inline constexpr Colour kBackground{0xFF, 0xFF, 0xFF};
inline constexpr Colour kText{0x00, 0x00, 0x00};
inline constexpr Colour kPrimary{0x5E, 0x7C, 0xE2};
// For what the window marks as wrong.
inline constexpr Colour kDanger{0xC3, 0x42, 0x3F};

}  // namespace tessivo::gui::settings
