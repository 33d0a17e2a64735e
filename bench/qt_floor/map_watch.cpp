// Starts a program and times it to its window: prints the milliseconds from
// just before the program is started to the X server mapping a top-level
// window with the given title, then the program's resident memory in KiB
// SECONDS later, then the milliseconds to the window's first frame: the first
// XDamage report on it, its painted pixels having reached the server. The
// program is then ended.
// usage: map_watch TITLE SECONDS PROGRAM [ARGS...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unordered_set>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string property_text(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    auto cookie = xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply) return "";
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: map_watch TITLE SECONDS PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const std::string title = argv[1];
    const double seconds = std::strtod(argv[2], nullptr);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("map_watch: cannot connect to the X display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t net_wm_name = atom(c, "_NET_WM_NAME");
    // Damage is watched on every top-level window from its creation: by the
    // time the window is mapped and titled, its first frame may be on its way.
    const xcb_query_extension_reply_t* damage_extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage_extension || !damage_extension->present) {
        std::fputs("map_watch: the X server has no DAMAGE extension\n", stderr);
        return 1;
    }
    const uint8_t damage_notify = damage_extension->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        std::perror("map_watch: exec");
        _exit(127);
    }

    double mapped_ms = -1, frame_ms = -1;
    xcb_window_t shown = XCB_NONE;
    std::unordered_set<xcb_window_t> painted;  // damaged before they were known to be the one
    auto ms_since_start = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    while (frame_ms < 0 && Clock::now() - start < std::chrono::seconds(30)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 50);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            xcb_damage_create(c, xcb_generate_id(c), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == damage_notify) {
            const xcb_window_t window = reinterpret_cast<xcb_damage_notify_event_t*>(event.get())->drawable;
            if (window == shown) frame_ms = ms_since_start();
            if (shown == XCB_NONE) painted.insert(window);
        } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
            const double at = ms_since_start();
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window;
            if (property_text(c, window, net_wm_name) == title || property_text(c, window, XCB_ATOM_WM_NAME) == title) {
                mapped_ms = at;
                shown = window;
                if (painted.count(window)) frame_ms = at;
            }
        }
    }

    long rss = -1;
    if (frame_ms >= 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        rss = resident_kib(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (frame_ms < 0 || rss < 0) {
        std::fprintf(stderr, "map_watch: no window titled '%s' %s within 30 s\n", title.c_str(),
                     mapped_ms < 0 ? "mapped" : "painted");
        return 1;
    }
    std::printf("%.1f %ld %.1f\n", mapped_ms, rss, frame_ms);
    return 0;
}
