#include "gui/qt/display_check.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "subprocess.hpp"

namespace tessivo::gui::qt {
namespace {

const char* const kDisplayVariables[] = {"QT_QPA_PLATFORM", "DISPLAY",         "WAYLAND_DISPLAY",
                                         "WAYLAND_SOCKET",  "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};

// Sets exactly the given display variables for one test, and puts the
// runner's own back afterwards.
class DisplayEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kDisplayVariables) {
            if (const char* value = std::getenv(name)) saved_[name] = value;
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : kDisplayVariables) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    static void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    std::map<std::string, std::string> saved_;
};

// A display number no X server answers on.
std::string unused_x_display() {
    for (int n = 5800;; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::path("/tmp/.X11-unix") / ("X" + number))) return ":" + number;
    }
}

// A listening Unix socket: all that a check for a compositor can see of one.
class FakeCompositor {
public:
    explicit FakeCompositor(const std::filesystem::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    ~FakeCompositor() {
        ::close(fd_);
        std::filesystem::remove(path_);
    }

private:
    std::filesystem::path path_;
    int fd_;
};

std::string x_unreachable(const std::string& display) {
    std::string message = "cannot connect to X display \"";
    message += display;
    message += '"';
    return message;
}

std::filesystem::path temporary_dir() {
    char pattern[] = "/tmp/tessivo-display-XXXXXX";
    return ::mkdtemp(pattern);
}

TEST_F(DisplayEnvironment, NoDisplayVariableAtAll) {
    EXPECT_EQ(display_problem(), "no display: neither WAYLAND_DISPLAY nor DISPLAY is set");
}

TEST_F(DisplayEnvironment, XServerThatDoesNotAnswer) {
    const std::string display = unused_x_display();
    set("DISPLAY", display);
    EXPECT_EQ(display_problem(), x_unreachable(display));
}

TEST_F(DisplayEnvironment, RequestedPlatformsAreCheckedInOrder) {
    const std::string display = unused_x_display();
    set("QT_QPA_PLATFORM", "xcb");
    EXPECT_EQ(display_problem(), "platform \"xcb\": DISPLAY is not set");

    set("DISPLAY", display);
    set("QT_QPA_PLATFORM", "wayland;xcb:nograb");
    EXPECT_EQ(display_problem(),
              "platform \"wayland\": cannot connect to Wayland display \"wayland-0\"; platform \"xcb\": " +
                  x_unreachable(display));

    // Platforms that need no display, or that this check does not know, are Qt's to judge.
    for (const char* platform : {"offscreen", "minimal", "xcb;offscreen", "vnc", "no-such-plugin"}) {
        set("QT_QPA_PLATFORM", platform);
        EXPECT_EQ(display_problem(), std::nullopt) << platform;
    }
}

TEST_F(DisplayEnvironment, WaylandCompositorIsLookedForInTheRuntimeDirectory) {
    const std::filesystem::path dir = temporary_dir();
    set("XDG_RUNTIME_DIR", dir);
    set("WAYLAND_DISPLAY", "wayland-test");
    EXPECT_EQ(display_problem(), "cannot connect to Wayland display \"wayland-test\"");
    {
        FakeCompositor compositor(dir / "wayland-test");
        EXPECT_EQ(display_problem(), std::nullopt);
    }
    EXPECT_NE(display_problem(), std::nullopt);

    // An absolute name, and a Wayland session that names no display (Qt tries wayland-0).
    {
        FakeCompositor compositor(dir / "elsewhere");
        set("WAYLAND_DISPLAY", (dir / "elsewhere").string());
        EXPECT_EQ(display_problem(), std::nullopt);
    }
    ::unsetenv("WAYLAND_DISPLAY");
    set("XDG_SESSION_TYPE", "wayland");
    EXPECT_EQ(display_problem(), "cannot connect to Wayland display \"wayland-0\"");
    FakeCompositor compositor(dir / "wayland-0");
    EXPECT_EQ(display_problem(), std::nullopt);
    std::filesystem::remove_all(dir);
}

// The binary itself: one line on standard error and status 1, never Qt's abort.
struct NoWindowCase {
    const char* what;
    std::vector<std::string> env;
    std::vector<std::string> args;
    std::string message;
};

TEST(NoWindow, BinaryExitsWithOneLineAndStatusOne) {
    const std::string display = unused_x_display();
    const std::vector<NoWindowCase> cases{
        {"no display", {}, {}, "no display: neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {"X server gone", {"DISPLAY=" + display}, {}, x_unreachable(display)},
        {"Qt options are not the program's",
         {},
         {"-platform", "offscreen"},
         "no display: neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {"no such platform plugin",
         {"QT_QPA_PLATFORM=no-such-plugin"},
         {},
         "no Qt platform plugin could be started (QT_QPA_PLATFORM=no-such-plugin)"},
    };
    for (const NoWindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ProcessOptions options;
        options.args = c.args;
        options.env = c.env;
        options.unset_env = {std::begin(kDisplayVariables), std::end(kDisplayVariables)};
        options.timeout_seconds = 30;
        const testing::ProcessResult result = testing::run_process(testing::tessivo_binary(), options);
        EXPECT_EQ(result.term_signal, 0);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tessivo: cannot open the window: " + c.message + "\n");
    }
}

}  // namespace
}  // namespace tessivo::gui::qt
