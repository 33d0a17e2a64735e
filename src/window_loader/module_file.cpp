#include "window_loader/module_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "window_loader/module_digests.hpp"
#include "window_loader/sha256.hpp"
#include "window_loader/write_access.hpp"

namespace tessivo::window_loader {

namespace {

namespace fs = std::filesystem;

std::string described(int error) { return std::strerror(error); }

// The path with every link resolved, or empty.
fs::path resolved(const fs::path& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? fs::path(real.get()) : fs::path();
}

bool trusted_owner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

std::string owner_problem(const std::string& what, uid_t owner) {
    return what + " belongs to user " + std::to_string(owner) + ", neither to root nor to the user running tessivo";
}

std::string writers_problem(const std::string& what, const struct stat& status) {
    const std::string writers = other_writers(status);
    return writers.empty() ? writers : what + " can be written by users other than its owner: " + writers;
}

// Why a folder on the way to the module is not safe, or nothing. Within the
// installation no one else may write to a folder at all; above it, a folder
// others may write to but not rename our entries in (sticky, as /tmp is) is safe.
std::string folder_problem(const fs::path& folder, bool within_installation) {
    struct stat status;
    const std::string what = "the folder " + folder.string();
    if (::stat(folder.c_str(), &status) != 0) return "cannot examine " + what + ": " + described(errno);
    if (!trusted_owner(status.st_uid)) return owner_problem(what, status.st_uid);
    const bool sticky = (status.st_mode & S_ISVTX) != 0;
    return within_installation || !sticky ? writers_problem(what, status) : std::string();
}

std::string folders_problem(const fs::path& folder, const fs::path& root) {
    bool within = true;
    for (fs::path at = folder;; at = at.parent_path()) {
        if (std::string problem = folder_problem(at, within); !problem.empty()) return problem;
        if (at == root) within = false;
        if (at == at.parent_path()) return {};
    }
}

std::string file_problem(int fd, const fs::path& path) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return "cannot examine " + path.string() + ": " + described(errno);
    if (!S_ISREG(status.st_mode)) return path.string() + " is not a regular file";
    if (!trusted_owner(status.st_uid)) return owner_problem(path.string(), status.st_uid);
    return writers_problem(path.string(), status);
}

std::string not_installed(const std::string& path) {
    return "the window module is not installed: " + path + " does not exist";
}

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U  // Linux 6.3: a memory file that may be mapped to run
#endif

// Closes `fd` and gives -1, keeping errno.
int closed(int fd) {
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return -1;
}

// A memory file holding what `fd` reads, sealed against any change, or -1
// and errno. Said to hold code where the kernel asks, as Linux 6.3 on does.
int sealed_copy(int fd) {
    int memory = ::memfd_create("tessivo-window", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
    if (memory < 0 && errno == EINVAL) memory = ::memfd_create("tessivo-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0) return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0) return closed(memory);
    // The kernel copies. Whatever the file holds meanwhile shows in the
    // digest; one byte past its size is enough to tell it grew.
    const off_t most = status.st_size + 1;
    for (off_t offset = 0; offset < most;) {
        const ssize_t n = ::sendfile(memory, fd, &offset, static_cast<std::size_t>(most - offset));
        if (n == 0) break;
        if (n < 0 && errno != EINTR) return closed(memory);
    }
    if (::fcntl(memory, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        return closed(memory);
    }
    return memory;
}

std::string digest_problem(int sealed, const fs::path& path) {
    Sha256 digest;
    unsigned char buffer[64 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(sealed, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "cannot read the copy of " + path.string() + ": " + described(errno);
        if (n == 0) break;
        digest.update({buffer, static_cast<std::size_t>(n)});
        offset += n;
    }
    const std::string hex = digest.hex_digest();
    for (std::string_view own : kModuleDigests) {
        if (hex == own) return {};
    }
    return path.string() + " is not the window module of this build: its SHA-256 is " + hex;
}

// Where the module belongs, and the root of the tree it belongs to.
struct Place {
    fs::path folder;
    fs::path root;
};

Place module_place(const fs::path& program_folder) {
    const fs::path build_folder = resolved(TESSIVO_WINDOW_BUILD_DIR);
    if (!build_folder.empty() && program_folder == build_folder) return {program_folder, program_folder};
    return {(program_folder / TESSIVO_WINDOW_MODULE_DIR).lexically_normal(),
            (program_folder / TESSIVO_WINDOW_INSTALL_ROOT).lexically_normal()};
}

}  // namespace

ModuleFile open_window_module() {
    std::error_code error;
    // A program file replaced while it runs reads as "path (deleted)"; its folder still holds.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {"", -1, "cannot find the program's own file through /proc/self/exe: " + error.message()};

    const Place place = module_place(program.parent_path());
    ModuleFile module{(place.folder / TESSIVO_WINDOW_MODULE_FILE).string(), -1, ""};
    // Checked where it really is: a link on the way must not lead elsewhere unseen.
    const fs::path folder = resolved(place.folder);
    const fs::path root = folder.empty() ? fs::path() : resolved(place.root);
    if (root.empty()) {
        const int cause = errno;
        module.problem = cause == ENOENT || cause == ENOTDIR
                             ? not_installed(module.path)
                             : "cannot find the folder " + place.folder.string() + ": " + described(cause);
        return module;
    }
    const fs::path path = folder / TESSIVO_WINDOW_MODULE_FILE;
    module.path = path.string();

    const int fd = ::open(module.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        if (cause == ENOENT) {
            module.problem = not_installed(module.path);
        } else if (cause == ELOOP) {
            module.problem = module.path + " is a symbolic link";
        } else {
            module.problem = "cannot open " + module.path + ": " + described(cause);
        }
        return module;
    }
    module.problem = folders_problem(folder, root);
    if (module.problem.empty()) module.problem = file_problem(fd, path);
    if (!module.problem.empty()) {
        ::close(fd);
        return module;
    }
    // The bytes digested are the bytes loaded: a copy nothing can change, so
    // the file rewritten in place meanwhile cannot run unchecked code.
    const int sealed = sealed_copy(fd);
    ::close(fd);
    if (sealed < 0) {
        module.problem = "cannot copy " + module.path + " into memory: " + described(errno);
        return module;
    }
    module.problem = digest_problem(sealed, path);
    if (module.problem.empty()) {
        module.fd = sealed;
    } else {
        ::close(sealed);
    }
    return module;
}

}  // namespace tessivo::window_loader
