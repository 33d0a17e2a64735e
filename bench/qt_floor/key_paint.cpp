// Times keystrokes to the repaint they cause, as the X server sees them: a key
// pressed through XTest into the focused WINDOW, then the first XDamage report
// on that window, the window's new pixels having reached the server. The keys
// alternate between "0" and BackSpace, so what the window shows changes on
// every one. Between keystrokes the window is left quiet (no damage for
// 40 ms). Prints the median, the 10th and the 90th percentile in ms.
// usage: key_paint WINDOW COUNT
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr uint32_t kKeysymZero = 0x30;
constexpr uint32_t kKeysymBackSpace = 0xff08;

xcb_keycode_t keycode_of(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr),
        &std::free);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int code = 0; code < count; ++code)
        if (syms[code * map->keysyms_per_keycode] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + code);
    return 0;
}

class DamageWatch {
public:
    DamageWatch(xcb_connection_t* c, xcb_window_t window) : c_(c) {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_damage_id);
        if (!extension || !extension->present) return;
        first_event_ = extension->first_event;
        Reply<xcb_damage_query_version_reply_t> version(
            xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr), &std::free);
        if (!version) return;
        damage_ = xcb_generate_id(c);
        xcb_damage_create(c, damage_, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(c);
    }
    bool ok() const { return damage_ != 0; }

    // Waits up to `timeout` for the next damage report; true if one came.
    bool next(Clock::duration timeout) {
        const Clock::time_point deadline = Clock::now() + timeout;
        for (;;) {
            while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(c_), &std::free}) {
                if ((event->response_type & 0x7f) != first_event_ + XCB_DAMAGE_NOTIFY) continue;
                // Reported while non-empty only: emptied, the next paint reports again.
                xcb_damage_subtract(c_, damage_, XCB_NONE, XCB_NONE);
                xcb_flush(c_);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || xcb_connection_has_error(c_)) return false;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
        }
    }

    // Until the window has been quiet for `quiet`; false if it is still
    // painting after `limit` (an animation, say).
    bool settle(Clock::duration quiet, Clock::duration limit) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (next(quiet))
            if (Clock::now() > deadline) return false;
        return true;
    }

private:
    xcb_connection_t* c_;
    uint8_t first_event_ = 0;
    xcb_damage_damage_t damage_ = 0;
};

void press(xcb_connection_t* c, uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: key_paint WINDOW COUNT\n", stderr);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int count = std::atoi(argv[2]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("key_paint: cannot connect to the X display\n", stderr);
        return 1;
    }
    DamageWatch damage(c, window);
    const xcb_keycode_t keys[2] = {keycode_of(c, kKeysymZero), keycode_of(c, kKeysymBackSpace)};
    if (!damage.ok() || !keys[0] || !keys[1]) {
        std::fputs("key_paint: the X server lacks DAMAGE, or the keyboard lacks 0 or BackSpace\n", stderr);
        return 1;
    }

    using namespace std::chrono_literals;
    if (!damage.settle(200ms, 5s)) {
        std::fputs("key_paint: the window paints all the time, with no key pressed\n", stderr);
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const xcb_keycode_t key = keys[i % 2];
        const Clock::time_point sent = Clock::now();
        press(c, XCB_KEY_PRESS, key);
        const bool painted = damage.next(2s);
        const Clock::time_point seen = Clock::now();
        press(c, XCB_KEY_RELEASE, key);
        if (!painted) {
            std::fprintf(stderr, "key_paint: keystroke %d was not painted within 2 s\n", i + 1);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(seen - sent).count());
        if (!damage.settle(40ms, 5s)) {
            std::fprintf(stderr, "key_paint: the window still paints 5 s after keystroke %d\n", i + 1);
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1) + 0.5)]; };
    std::printf("%.3f %.3f %.3f\n", at(0.5), at(0.1), at(0.9));
    xcb_disconnect(c);
    return 0;
}
