#pragma once
#include <cstdint>
#include <string_view>

#include "gui/ui.hpp"

// What the program tells the window system and the toolkit about itself. Fixed
// values: nothing here is read from a file, an option or the environment.
namespace tessivo::gui::settings {

inline constexpr std::string_view kTitle = "Tessivo";

// Inner size in logical pixels; the window system picks the position.
inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
inline constexpr bool kResizable = true;
inline constexpr bool kDecorations = true;
inline constexpr bool kHasMinimumSize = false;
inline constexpr bool kHasMaximumSize = false;
inline constexpr bool kVisibleAtStart = true;
inline constexpr bool kTransparent = false;
inline constexpr bool kHasIcon = false;
inline constexpr std::string_view kApplicationId = "";
inline constexpr bool kCloseEndsApplication = true;
inline constexpr bool kAntialiasing = false;
inline constexpr double kScaleFactor = 1.0;

// The system's own fonts; none are loaded from files.
inline constexpr std::string_view kFontFamily = "sans-serif";
inline constexpr int kTextSize = ui::kDefaultTextSize;

struct Colour {
    std::uint8_t red, green, blue;
    std::string_view hex;
};

// The light theme's base colours; every widget's colours derive from these.
inline constexpr Colour kBackground{0xFF, 0xFF, 0xFF, "#FFFFFF"};
inline constexpr Colour kText{0x00, 0x00, 0x00, "#000000"};
inline constexpr Colour kPrimary{0x5E, 0x7C, 0xE2, "#5E7CE2"};
inline constexpr Colour kSuccess{0x12, 0x66, 0x4F, "#12664F"};
inline constexpr Colour kDanger{0xC3, 0x42, 0x3F, "#C3423F"};

}  // namespace tessivo::gui::settings
