#pragma once
// What the window module exports to the program that loads it. Nothing here
// needs Qt, so the program includes it without linking the toolkit.

extern "C" {
// Opens the window and runs until it is closed; the process exit status.
int tessivo_window_main(int argc, char** argv);
}

namespace tessivo::gui::qt {

inline constexpr const char* kWindowMainSymbol = "tessivo_window_main";

}  // namespace tessivo::gui::qt
