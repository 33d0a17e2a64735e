#pragma once
// What the window module exports to the program that loads it. Nothing here
// needs Qt, so the program includes it without linking the toolkit.

extern "C" {
// Opens the window and runs until it is closed; the process exit status.
int tessivo_window_main(int argc, char** argv);
// The version the module was built as, so the program loads only its own.
const char* tessivo_window_version();
}

namespace tessivo::gui::qt {

inline constexpr const char* kWindowMainSymbol = "tessivo_window_main";
inline constexpr const char* kWindowVersionSymbol = "tessivo_window_version";

}  // namespace tessivo::gui::qt
