#pragma once
#include <QObject>

class QSocketNotifier;

namespace tessivo::gui::qt {

// While one exists, SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in
// the terminal the window was started from) end the event loop as closing
// the window does, so the window is taken down in order and the program
// exits with status 0. The signal handler only writes a byte to a pipe; the
// event loop reads it.
class EndOnSignal : public QObject {
public:
    EndOnSignal();
    ~EndOnSignal() override;
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tessivo::gui::qt
