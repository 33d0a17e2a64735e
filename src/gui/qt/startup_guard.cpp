#include "gui/qt/startup_guard.hpp"

#include <QString>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/window_error.hpp"

namespace tessivo::gui::qt {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
};

// Qt may start threads of its own while it starts up, and they may log too.
std::mutex& held_lock() {
    static std::mutex lock;
    return lock;
}

std::vector<HeldMessage>& held() {
    static std::vector<HeldMessage> messages;
    return messages;
}

void write_all(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const char* requested = std::getenv("QT_QPA_PLATFORM");
        std::string reason = "no Qt platform plugin could be started";
        if (requested && *requested) reason += std::string(" (QT_QPA_PLATFORM=") + requested + ")";
        write_all(cli::window_error_line(reason));
        // Qt would abort right after this handler returns.
        std::_Exit(1);
    }
    const std::lock_guard lock(held_lock());
    held().push_back({type, context.category ? context.category : "", context.file ? context.file : "",
                      context.function ? context.function : "", context.line, text});
}

}  // namespace

StartupGuard::StartupGuard() : previous_(qInstallMessageHandler(hold)) {}

StartupGuard::~StartupGuard() {
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(held_lock());
        messages.swap(held());
    }
    for (const HeldMessage& message : messages) {
        QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                   message.category.c_str());
        if (previous_)
            previous_(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
}

}  // namespace tessivo::gui::qt
