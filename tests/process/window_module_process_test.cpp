// Copies of the program standing alone in temporary folders: installed with
// its window module or without it, with a module damaged or not its own,
// with the module or its folders open to other users, or planted by another
// user (nobody). The commands that open no window always work; the window
// loads only its own module from where it belongs, and otherwise says in one
// line why not.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "subprocess.hpp"

// These cases act as root; CI runs as root, so there a missing root fails
// the case instead of skipping it.
#define NEEDS_ROOT(why)                                                                  \
    if (::geteuid() != 0) {                                                              \
        const char* ci = std::getenv("CI");                                              \
        if (ci != nullptr && std::string_view(ci) == "true") FAIL() << why << " (CI=true)"; \
        GTEST_SKIP() << why;                                                             \
    }

namespace {

namespace fs = std::filesystem;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;
using tessivo::testing::tessivo_binary;

constexpr const char* kRoiRequest = "{\"tool\":\"roi\",\"investment\":1000,\"revenue\":1500}\n";
constexpr const char* kRoiReply = "{\"profit\":\"500\",\"roi\":\"50 %\",\"tool\":\"roi\"}\n";
constexpr const char* kCannotOpen = "tessivo: cannot open the window: ";
// What a module that loads says first with no display: its own display check.
const std::string kLoaded = "no display: neither WAYLAND_DISPLAY nor DISPLAY is set\n";
const std::vector<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                                    "XDG_SESSION_TYPE"};
constexpr uid_t kNobody = 65534;

std::string digest_refusal(const fs::path& module) {
    return module.string() + " is not the window module of this build: its SHA-256 is ";
}

// The refusal of a file or folder others may write to.
std::string open_to_all(const std::string& what) {
    return what + " can be written by users other than its owner: its write bit for others is set\n";
}
std::string open_to_group(const std::string& what, const std::string& group) {
    return what + " can be written by users other than its owner: its write bit for its group is set, and its group " +
           group + " is not a private group of its owner alone\n";
}

// The window's one line on standard error, after its common beginning.
std::string window_refusal(const ProcessResult& result) {
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(kCannotOpen, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(!result.err.empty() && result.err.back() == '\n') << result.err;
    return result.err.substr(std::min(result.err.size(), std::string(kCannotOpen).size()));
}

// The name of a group in the group database.
std::string group_named(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return (entry != nullptr ? std::string(entry->gr_name) + " (gid " : "(gid ") + std::to_string(gid) + ")";
}

ProcessResult shell(const std::string& script) {
    ProcessOptions options;
    options.args = {"-ec", script};
    return run_process("/bin/sh", options);
}

// A user made for a test, with a private group of its own as useradd makes
// it, removed with its group when the test ends.
class OwnUser {
public:
    explicit OwnUser(const fs::path& home) : name_("tsv" + std::to_string(::getpid())) {
        // Other tests on the machine may hold the user database's lock a moment.
        const ProcessResult made = shell("for try in $(seq 50); do useradd --user-group --no-create-home --home-dir " +
                                         home.string() + " --shell /bin/sh " + name_ +
                                         " && exit 0; sleep 0.2; done; exit 1");
        const passwd* entry = ::getpwnam(name_.c_str());
        if (made.exit_code != 0 || entry == nullptr) throw std::runtime_error("useradd failed: " + made.err);
        uid_ = entry->pw_uid;
        gid_ = entry->pw_gid;
    }
    ~OwnUser() { shell("userdel " + name_ + "; groupdel " + name_ + " 2>/dev/null || true"); }
    OwnUser(const OwnUser&) = delete;
    OwnUser& operator=(const OwnUser&) = delete;

    const std::string& name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    // The setpriv arguments that run a command as this user, with its groups.
    std::vector<std::string> as() const {
        return {"--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_), "--init-groups", "--"};
    }

private:
    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// <temp>/above/inst is an installation: bin/tessivo, a copy of the program,
// and, once installed, its window module in the private library folder.
class LoneProgram : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("tessivo-lone-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        above_ = base_ / "above";
        root_ = above_ / "inst";
        program_ = root_ / INSTALLED_PROGRAM;
        module_ = root_ / INSTALLED_WINDOW_MODULE;
        fs::remove_all(base_);
        fs::create_directories(root_ / "bin");
        // Whatever the umask: another user must reach what the test plants for it.
        for (const fs::path& folder : {base_, above_, root_}) fs::permissions(folder, fs::perms(0755));
        fs::copy_file(tessivo_binary(), program_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // A copy of `source` where the installation's module belongs, mode 644.
    void install_module(const fs::path& source = WINDOW_MODULE) const {
        fs::create_directories(module_.parent_path());
        fs::copy_file(source, module_, fs::copy_options::overwrite_existing);
        fs::permissions(module_, fs::perms(0644));
    }

    ProcessResult run(const fs::path& program, std::vector<std::string> args = {}, std::string input = "",
                      std::vector<std::string> env = {}) const {
        ProcessOptions options;
        options.args = std::move(args);
        options.input = std::move(input);
        // The window must not depend on what display the test machine has.
        options.unset_env = kDisplayVariables;
        options.env = std::move(env);
        return run_process(program.string(), options);
    }

    // What the window says about its module, after the common beginning.
    std::string window_of(const fs::path& program) const { return window_refusal(run(program)); }

    void expect_commands_without_window_work() const {
        const ProcessResult daemon = run(program_, {"--daemon"}, kRoiRequest);
        EXPECT_EQ(daemon.out, kRoiReply);
        EXPECT_EQ(daemon.err.rfind("Tessivo daemon v2.1.0", 0), 0u) << daemon.err;
        EXPECT_EQ(daemon.exit_code, 0);
        for (const char* flag : {"--version", "-v"}) {
            const ProcessResult version = run(program_, {flag});
            EXPECT_EQ(version.out, "tessivo v2.1.0\n");
            EXPECT_EQ(version.err, "");
            EXPECT_EQ(version.exit_code, 0);
        }
        const ProcessResult help = run(program_, {"--help"});
        EXPECT_EQ(help.out.rfind("Tessivo v2.1.0", 0), 0u);
        EXPECT_EQ(std::count(help.out.begin(), help.out.end(), '\n'), 19);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.exit_code, 0);
    }

    // Runs a shell script as user nobody, as another user on the machine would.
    void as_nobody(const std::string& script) const {
        ProcessOptions options;
        options.args = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody), "--clear-groups",
                        "--", "/bin/sh", "-ec", script};
        const ProcessResult result = run_process("/usr/bin/setpriv", options);
        ASSERT_EQ(result.exit_code, 0) << script << ": " << result.err;
    }

    fs::path base_, above_, root_, program_, module_;
};

TEST_F(LoneProgram, RunsEverythingButTheWindowWithoutItsWindowModule) {
    expect_commands_without_window_work();
    EXPECT_EQ(window_of(program_), "the window module is not installed: " + module_.string() + " does not exist\n");
    // Standing outside its build folder, it never takes a module lying beside it.
    fs::copy_file(WINDOW_MODULE, program_.parent_path() / "tessivo-window.so");
    EXPECT_EQ(window_of(program_), "the window module is not installed: " + module_.string() + " does not exist\n");
}

TEST_F(LoneProgram, LoadsItsOwnModuleAsBuiltOrStrippedAndNoOther) {
    const std::string own = WINDOW_MODULE;
    const auto size = static_cast<std::size_t>(fs::file_size(own));
    const fs::path made = base_ / "made.so";
    const auto cut_to = [&](std::size_t length) {
        return [&, length] {
            fs::copy_file(own, made, fs::copy_options::overwrite_existing);
            fs::resize_file(made, length);
        };
    };
    const auto stripped_with = [&](std::string options) {
        return [&, options] {
            fs::copy_file(own, made, fs::copy_options::overwrite_existing);
            ASSERT_EQ(std::system((std::string(STRIP) + " " + options + " " + made.string()).c_str()), 0);
        };
    };
    const struct {
        const char* what;
        std::function<void()> make;  // writes `made`, when the module is not taken as it is
        std::string source;
        bool loads;
    } cases[] = {
        {"its own module", nullptr, own, true},
        {"its own module, stripped as a package is", stripped_with(""), made, true},
        {"its own module, stripped as Debian's packaging helpers strip it",
         stripped_with("--strip-unneeded --remove-section=.comment --remove-section=.note"), made, true},
        {"text, not a shared object", [&] { std::ofstream(made) << "not a shared object\n"; }, made, false},
        {"its own module cut to 1000 bytes", cut_to(1000), made, false},
        {"its own module cut to 100000 bytes", cut_to(100'000), made, false},
        {"its own module without its last byte", cut_to(size - 1), made, false},
        {"the module of another build", nullptr, OTHER_BUILD_WINDOW_MODULE, false},
        {"a shared object without the window", nullptr, FOREIGN_WINDOW_MODULE, false},
    };
    const fs::path mark = base_ / "mark";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.make) c.make();
        install_module(c.source);
        const std::string reason =
            window_refusal(run(program_, {}, "", {"TESSIVO_TEST_MARK=" + mark.string()}));
        if (c.loads) {
            EXPECT_EQ(reason, kLoaded);
        } else {
            EXPECT_EQ(reason.rfind(digest_refusal(module_), 0), 0u) << reason;
            EXPECT_EQ(reason.size(), digest_refusal(module_).size() + 65) << reason;
        }
        // Refused before any of its code ran.
        EXPECT_FALSE(fs::exists(mark));
    }
    expect_commands_without_window_work();
    // The mark is left whenever such a module is loaded at all.
    ::setenv("TESSIVO_TEST_MARK", mark.c_str(), 1);
    void* loaded = ::dlopen(OTHER_BUILD_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
    ::unsetenv("TESSIVO_TEST_MARK");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(fs::exists(mark));
}

// Its owner rewriting the installed module in place, by turns with a module
// of another build and its own (pwrite, then ftruncate), while the program
// starts: each start loads its own module or refuses the bytes it read, and
// none runs foreign code or dies of a signal.
TEST_F(LoneProgram, ModuleRewrittenInPlaceWhileItStartsNeverRunsForeignCode) {
    install_module();
    const auto bytes_of = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string own = bytes_of(WINDOW_MODULE);
    const std::string foreign = bytes_of(OTHER_BUILD_WINDOW_MODULE);
    const int fd = ::open(module_.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Ended however the test ends, so it never outlives it.
    struct Writer {
        pid_t pid = ::fork();
        ~Writer() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        bool running() const { return ::waitpid(pid, nullptr, WNOHANG) == 0; }
    } writer;
    ASSERT_GE(writer.pid, 0);
    if (writer.pid == 0) {
        // Each whole module stays a moment, so that starts meet both whole and torn.
        for (;;) {
            for (const std::string* bytes : {&foreign, &own}) {
                if (::pwrite(fd, bytes->data(), bytes->size(), 0) < 0) ::_exit(3);
                ::usleep(500);
                if (::ftruncate(fd, static_cast<off_t>(bytes->size())) != 0) ::_exit(3);
                ::usleep(bytes == &own ? 2000 : 500);
            }
        }
    }
    ::close(fd);

    const fs::path mark = base_ / "mark";
    int loaded = 0, refused = 0;
    for (int start = 0; start < 200; ++start) {
        const ProcessResult result = run(program_, {}, "", {"TESSIVO_TEST_MARK=" + mark.string()});
        ASSERT_EQ(result.term_signal, 0) << "start " << start << ": " << result.err;
        const std::string reason = window_refusal(result);
        if (reason == kLoaded) {
            ++loaded;
        } else {
            EXPECT_EQ(reason.rfind(digest_refusal(module_), 0), 0u) << "start " << start << ": " << reason;
            ++refused;
        }
        ASSERT_FALSE(fs::exists(mark)) << "start " << start << " ran the foreign module";
    }
    EXPECT_TRUE(writer.running()) << "the writer stopped early";
    std::printf("200 starts while the module was rewritten: %d loaded it, %d refused what they read\n", loaded,
                refused);
    RecordProperty("loaded", loaded);
    RecordProperty("refused", refused);
}

TEST_F(LoneProgram, RefusesAModuleThatOthersCouldHaveChanged) {
    const fs::path folder = module_.parent_path();
    const fs::path elsewhere = base_ / "elsewhere";
    const struct {
        const char* what;
        std::function<void()> change;
        std::string reason;
    } cases[] = {
        {"as installed", [] {}, kLoaded},
        {"the module writable by all", [&] { fs::permissions(module_, fs::perms(0666)); },
         open_to_all(module_.string())},
        {"the module a link to the real one",
         [&] {
             fs::remove(module_);
             fs::create_symlink(WINDOW_MODULE, module_);
         },
         module_.string() + " is a symbolic link\n"},
        {"a folder in the module's place",
         [&] {
             fs::remove(module_);
             fs::create_directory(module_);
         },
         module_.string() + " is not a regular file\n"},
        {"the module's folder writable by all", [&] { fs::permissions(folder, fs::perms(0777)); },
         open_to_all("the folder " + folder.string())},
        {"the installation's root writable by all but sticky, as /tmp is",
         [&] { fs::permissions(root_, fs::perms(01777)); },
         open_to_all("the folder " + root_.string())},
        {"a folder above the installation writable by all", [&] { fs::permissions(above_, fs::perms(0777)); },
         open_to_all("the folder " + above_.string())},
        {"a folder above the installation writable by all but sticky",
         [&] { fs::permissions(above_, fs::perms(01777)); }, kLoaded},
        {"a link on the way to a folder others may write to",
         [&] {
             fs::create_directories(elsewhere);
             fs::rename(root_ / "lib", elsewhere / "lib");
             fs::create_directory_symlink(elsewhere / "lib", root_ / "lib");
             fs::permissions(elsewhere, fs::perms(01777));
         },
         open_to_all("the folder " + elsewhere.string())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "lib");
        fs::remove_all(elsewhere);
        for (const fs::path& each : {above_, root_}) fs::permissions(each, fs::perms(0755));
        install_module();
        c.change();
        EXPECT_EQ(window_of(program_), c.reason);
    }
}

// Root's own group has no other member; user nobody's group is not root's.
TEST_F(LoneProgram, TakesWhatOnlyItsOwnersPrivateGroupMayWrite) {
    NEEDS_ROOT("giving files to other groups needs root");
    const fs::path folder = module_.parent_path();
    const struct {
        const char* what;
        fs::path path;
        gid_t group;
        std::string reason;
    } cases[] = {
        {"the module writable by root's own group", module_, 0, kLoaded},
        {"its folder writable by root's own group", folder, 0, kLoaded},
        {"the module writable by nobody's group", module_, kNobody,
         open_to_group(module_.string(), group_named(kNobody))},
        {"its folder writable by nobody's group", folder, kNobody,
         open_to_group("the folder " + folder.string(), group_named(kNobody))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "lib");
        install_module();
        ASSERT_EQ(::chown(c.path.c_str(), 0, c.group), 0);
        fs::permissions(c.path, fs::perms(fs::is_directory(c.path) ? 0775 : 0664));
        EXPECT_EQ(window_of(program_), c.reason);
    }
}

// A user's own install into ~/.local under umask 002, with the private group
// useradd gives it, as Fedora and RHEL set users up: its folders are
// writable by that group. It loads until another user joins the group.
TEST_F(LoneProgram, LoadsAUsersOwnInstallMadeUnderUmask002) {
    NEEDS_ROOT("making a second user needs root");
    const fs::path home = base_ / "home";
    const OwnUser user(home);
    // Installed as root and handed over: cmake --install writes its manifest
    // into the build folder, which the new user may not write to.
    const ProcessResult installed = shell("umask 002 && mkdir " + home.string() + " && " CMAKE_COMMAND " --install " +
                                          BUILD_DIR + " --prefix " + (home / ".local").string() + " >/dev/null && chown -R " +
                                          std::to_string(user.uid()) + ":" + std::to_string(user.gid()) + " " +
                                          home.string());
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    const fs::path program = home / ".local" / INSTALLED_PROGRAM;
    const fs::path folder = (home / ".local" / INSTALLED_WINDOW_MODULE).parent_path();
    ASSERT_EQ(fs::status(folder).permissions(), fs::perms(0775));

    const auto window_as_user = [&] {
        ProcessOptions options;
        options.args = user.as();
        options.args.push_back(program.string());
        options.unset_env = kDisplayVariables;
        return window_refusal(run_process("/usr/bin/setpriv", options));
    };
    EXPECT_EQ(window_as_user(), kLoaded);
    ASSERT_EQ(shell("gpasswd --add nobody " + user.name() + " >/dev/null").exit_code, 0);
    EXPECT_EQ(window_as_user(), open_to_group("the folder " + folder.string(), group_named(user.gid())));
}

TEST_F(LoneProgram, RefusesWhatAnotherUserPlanted) {
    NEEDS_ROOT("acting as a second user needs root");
    // A copy nobody can read, as a planter would take it from any installation.
    const fs::path source = base_ / "source.so";
    fs::copy_file(WINDOW_MODULE, source);
    fs::permissions(source, fs::perms(0644));

    // Planted while its folder was open to all, left there once it was closed.
    install_module();
    const fs::path folder = module_.parent_path();
    fs::remove(module_);
    fs::permissions(folder, fs::perms(01777));
    as_nobody("cp " + source.string() + " " + module_.string() + " && chmod 644 " + module_.string());
    EXPECT_EQ(window_of(program_), open_to_all("the folder " + folder.string()));
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(window_of(program_), module_.string() +
                                       " belongs to user 65534, neither to root nor to the user running tessivo\n");

    // A program in a folder of a shared, sticky folder such as /tmp, where
    // another user made the library folder its installation would have.
    const fs::path shared = base_ / "tmp";
    const fs::path program = shared / "build" / "tessivo";
    fs::create_directories(program.parent_path());
    fs::permissions(shared, fs::perms(01777));
    fs::permissions(program.parent_path(), fs::perms(0755));
    fs::copy_file(tessivo_binary(), program);
    fs::copy_file(WINDOW_MODULE, program.parent_path() / "tessivo-window.so");
    const fs::path planted = shared / INSTALLED_WINDOW_MODULE;
    as_nobody("mkdir -p " + planted.parent_path().string() + " && cp " + source.string() + " " + planted.string());
    EXPECT_EQ(window_of(program), "the folder " + planted.parent_path().string() +
                                      " belongs to user 65534, neither to root nor to the user running tessivo\n");
}

TEST_F(LoneProgram, WindowModuleFromTheCurrentFolderIsNotLoaded) {
    // Neither the folder it is started in nor the library path chooses its code.
    fs::create_directories(base_ / "cwd");
    fs::copy_file(WINDOW_MODULE, base_ / "cwd" / "tessivo-window.so");
    ProcessOptions options;
    options.unset_env = kDisplayVariables;
    options.env = {"LD_LIBRARY_PATH=" + (base_ / "cwd").string()};
    const fs::path before = fs::current_path();
    fs::current_path(base_ / "cwd");
    const ProcessResult result = run_process(program_.string(), options);
    fs::current_path(before);
    EXPECT_EQ(window_refusal(result), "the window module is not installed: " + module_.string() + " does not exist\n");
}

// The built program with its own module, in an environment holding line
// feeds and terminal escapes where the window's error line quotes it.
TEST(WindowError, StaysOneLineWhateverTheEnvironmentHolds) {
    const struct {
        std::vector<std::string> env;
        std::string reason;
    } cases[] = {
        {{"DISPLAY=:7\nsecond line"}, "cannot connect to X display \":7\\nsecond line\"\n"},
        {{"QT_QPA_PLATFORM=xcb\n\x1b[2J"}, "no Qt platform plugin could be started (QT_QPA_PLATFORM=xcb\\n\\x1b[2J)\n"},
        {{"QT_QPA_PLATFORM=wayland\t", "WAYLAND_DISPLAY=a\rb"},
         "platform \"wayland\\t\": cannot connect to Wayland display \"a\\rb\"\n"},
    };
    for (const auto& c : cases) {
        ProcessOptions options;
        options.unset_env = kDisplayVariables;
        options.env = c.env;
        EXPECT_EQ(window_refusal(run_process(tessivo_binary(), options)), c.reason) << c.env[0];
    }
}

}  // namespace
