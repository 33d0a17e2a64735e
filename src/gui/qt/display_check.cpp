#include "gui/qt/display_check.hpp"

#include <cstdlib>
#include <cstdio>
#include <dlfcn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tessivo::gui::qt {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string quoted(const std::string& text) { return '"' + text + '"'; }

// libxcb is what Qt's own X11 plugin talks through. It is loaded here rather
// than linked, so the program has no X11 dependency of its own; it stays
// loaded, because Qt's plugin loads it again right after.
bool x_display_reachable(const std::string& display) {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb) return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool reachable = false;
    if (connect && has_error && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        reachable = connection && has_error(connection) == 0;
        if (connection) disconnect(connection);
    }
    return reachable;
}

bool wayland_display_reachable(const std::string& display) {
    // A compositor may hand over a connected socket instead of a name.
    if (!env("WAYLAND_SOCKET").empty()) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    char* const path = address.sun_path;
    constexpr std::size_t room = sizeof address.sun_path;
    int length = 0;
    if (!display.empty() && display.front() == '/') {
        length = std::snprintf(path, room, "%s", display.c_str());
    } else {
        const std::string runtime_dir = env("XDG_RUNTIME_DIR");
        if (runtime_dir.empty()) return false;
        length = std::snprintf(path, room, "%s/%s", runtime_dir.c_str(), display.c_str());
    }
    // A path the socket address cannot hold whole names no socket.
    if (length < 0 || static_cast<std::size_t>(length) >= room) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reachable = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reachable;
}

std::string wayland_name() {
    const std::string name = env("WAYLAND_DISPLAY");
    return name.empty() ? "wayland-0" : name;
}

// Why the X11 plugin would fail, or nothing.
std::optional<std::string> x_problem() {
    const std::string display = env("DISPLAY");
    if (display.empty()) return "DISPLAY is not set";
    if (!x_display_reachable(display)) return "cannot connect to X display " + quoted(display);
    return std::nullopt;
}

std::optional<std::string> wayland_problem() {
    const std::string name = wayland_name();
    if (!wayland_display_reachable(name)) return "cannot connect to Wayland display " + quoted(name);
    return std::nullopt;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : "; ") + part;
    return out;
}

}  // namespace

std::optional<std::string> display_problem() {
    const std::string requested = env("QT_QPA_PLATFORM");
    std::vector<std::string> problems;

    if (!requested.empty()) {
        // A list such as "wayland;xcb" is tried in order; options follow a colon.
        for (const std::string& entry : split(requested, ';')) {
            const std::string plugin = entry.substr(0, entry.find(':'));
            std::optional<std::string> problem;
            if (plugin == "xcb")
                problem = x_problem();
            else if (plugin.rfind("wayland", 0) == 0)
                problem = wayland_problem();
            else
                return std::nullopt;
            if (!problem) return std::nullopt;
            problems.push_back("platform " + quoted(plugin) + ": " + *problem);
        }
        return join(problems);
    }

    const bool wants_wayland = !env("WAYLAND_DISPLAY").empty() || env("XDG_SESSION_TYPE") == "wayland";
    const bool has_x = !env("DISPLAY").empty();
    if (!wants_wayland && !has_x) return std::string("no display: neither WAYLAND_DISPLAY nor DISPLAY is set");
    if (wants_wayland) {
        auto problem = wayland_problem();
        if (!problem) return std::nullopt;
        problems.push_back(*problem);
    }
    if (has_x) {
        auto problem = x_problem();
        if (!problem) return std::nullopt;
        problems.push_back(*problem);
    }
    return join(problems);
}

}  // namespace tessivo::gui::qt
