#pragma once

namespace tessivo::gui::qt {

// Opens the window and runs until it is closed; the process exit status.
int run(int argc, char** argv);

}  // namespace tessivo::gui::qt
