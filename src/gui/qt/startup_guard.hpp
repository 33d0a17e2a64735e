#pragma once
#include <QtGlobal>

namespace tessivo::gui::qt {

// Held while Qt starts its platform plugin. Qt's messages are kept back
// meanwhile; if a fatal one comes (no plugin could be started), the process
// writes one line naming the reason and ends with status 1 instead of going
// on to Qt's abort. When the guard is released, the messages kept back go to
// the handler that was there before.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace tessivo::gui::qt
