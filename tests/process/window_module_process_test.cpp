// The program on its own, copied where no window module lies beside it or in
// its private library folder, or where a broken one does: the commands that
// open no window work as ever, and the window says in one line why it cannot
// open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "subprocess.hpp"

namespace {

namespace fs = std::filesystem;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;
using tessivo::testing::tessivo_binary;

constexpr const char* kRoiRequest = "{\"tool\":\"roi\",\"investment\":1000,\"revenue\":1500}\n";
constexpr const char* kRoiReply = "{\"profit\":\"500\",\"roi\":\"50 %\",\"tool\":\"roi\"}\n";
constexpr const char* kCannotOpen = "tessivo: cannot open the window: ";

// <temp>/bin/tessivo, a copy of the program with nothing of its package around it.
class LoneProgram : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tessivo-lone-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::copy_file(tessivo_binary(), program());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string program() const { return (root_ / "bin" / "tessivo").string(); }
    fs::path beside() const { return root_ / "bin" / "tessivo-window.so"; }

    ProcessResult run(std::vector<std::string> args, std::string input = "") const {
        ProcessOptions options;
        options.args = std::move(args);
        options.input = std::move(input);
        // The window must not depend on what display the test machine has.
        options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"};
        return run_process(program(), options);
    }

    void expect_commands_without_window_work() const {
        const ProcessResult daemon = run({"--daemon"}, kRoiRequest);
        EXPECT_EQ(daemon.out, kRoiReply);
        EXPECT_EQ(daemon.err.rfind("Tessivo daemon v2.1.0", 0), 0u) << daemon.err;
        EXPECT_EQ(daemon.exit_code, 0);
        for (const char* flag : {"--version", "-v"}) {
            const ProcessResult version = run({flag});
            EXPECT_EQ(version.out, "tessivo v2.1.0\n");
            EXPECT_EQ(version.err, "");
            EXPECT_EQ(version.exit_code, 0);
        }
        const ProcessResult help = run({"--help"});
        EXPECT_EQ(help.out.rfind("Tessivo v2.1.0", 0), 0u);
        EXPECT_EQ(std::count(help.out.begin(), help.out.end(), '\n'), 19);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.exit_code, 0);
    }

    // The window's one line on standard error, after its common beginning.
    static std::string window_refusal(const ProcessResult& result) {
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(kCannotOpen, 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(!result.err.empty() && result.err.back() == '\n') << result.err;
        return result.err.substr(std::min(result.err.size(), std::string(kCannotOpen).size()));
    }

    fs::path root_;
};

TEST_F(LoneProgram, RunsEverythingButTheWindowWithoutItsWindowModule) {
    expect_commands_without_window_work();
    const std::string reason = window_refusal(run({}));
    EXPECT_EQ(reason.rfind("the window module is not installed: neither ", 0), 0u) << reason;
    // It names where the module belongs, and looks nowhere else.
    EXPECT_NE(reason.find((root_ / "lib").string()), std::string::npos) << reason;
    EXPECT_NE(reason.find(beside().string() + " exists"), std::string::npos) << reason;
}

TEST_F(LoneProgram, BrokenWindowModuleIsNamedAndTouchedOnlyByTheWindow) {
    std::ofstream(beside()) << "not a shared object\n";
    // These would fail if they loaded it.
    expect_commands_without_window_work();
    const std::string reason = window_refusal(run({"--unknown-option"}));
    EXPECT_EQ(reason.rfind("cannot load the window module: " + beside().string() + ": ", 0), 0u) << reason;
}

TEST_F(LoneProgram, WindowModuleThatIsNotItsOwnIsRefused) {
    struct Case {
        const char* module;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {OLD_WINDOW_MODULE, beside().string() + " is the window module of tessivo 0.9.0, not of 2.1.0\n"},
        {FOREIGN_WINDOW_MODULE, beside().string() + " is not a window module of tessivo\n"},
    };
    for (const Case& c : cases) {
        fs::copy_file(c.module, beside(), fs::copy_options::overwrite_existing);
        EXPECT_EQ(window_refusal(run({})), c.reason);
    }
}

TEST_F(LoneProgram, WindowModuleFromTheCurrentFolderIsNotLoaded) {
    // Neither the folder it is started in nor the library path chooses its code.
    fs::create_directories(root_ / "cwd");
    std::ofstream(root_ / "cwd" / "tessivo-window.so") << "not a shared object\n";
    ProcessOptions options;
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"};
    options.env = {"LD_LIBRARY_PATH=" + (root_ / "cwd").string()};
    const fs::path before = fs::current_path();
    fs::current_path(root_ / "cwd");
    const ProcessResult result = run_process(program(), options);
    fs::current_path(before);
    const std::string reason = window_refusal(result);
    EXPECT_EQ(reason.rfind("the window module is not installed: ", 0), 0u) << reason;
}

}  // namespace
