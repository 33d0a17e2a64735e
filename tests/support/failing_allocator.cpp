// Preloaded into a program under test (LD_PRELOAD) to make its allocations
// fail on purpose. It counts the allocations made from `main` on, since no
// program can answer for what fails before its first line runs.
//   TESSIVO_FAIL_ALLOCATION=N        the N-th allocation fails (0 or unset: none)
//   TESSIVO_FAIL_FROM_THEN_ON=1      and so does every one after it
//   TESSIVO_ALLOCATION_COUNT=PATH    at exit, how many were counted, in decimal
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

bool counting = false;
unsigned long counted = 0;
unsigned long fail_at = 0;
bool fail_from_then_on = false;

bool next_fails() {
    if (!counting) return false;
    ++counted;
    return fail_at != 0 && (counted == fail_at || (fail_from_then_on && counted > fail_at));
}

void* refused() {
    errno = ENOMEM;
    return nullptr;
}

using Main = int (*)(int, char**, char**);
Main program_main = nullptr;

int counting_main(int argc, char** argv, char** env) {
    if (const char* n = std::getenv("TESSIVO_FAIL_ALLOCATION")) fail_at = std::strtoul(n, nullptr, 10);
    if (const char* on = std::getenv("TESSIVO_FAIL_FROM_THEN_ON")) fail_from_then_on = on[0] == '1';
    counting = true;
    return program_main(argc, argv, env);
}

// At exit: the count, written without allocating.
[[gnu::destructor]] void report_count() {
    const char* path = std::getenv("TESSIVO_ALLOCATION_COUNT");
    if (path == nullptr) return;
    char digits[24];
    char* p = digits + sizeof digits;
    unsigned long n = counted;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, p, static_cast<std::size_t>(digits + sizeof digits - p));
    ::close(fd);
}

}  // namespace

extern "C" {

// The C runtime's entry to `main`, wrapped so that counting starts there.
int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(), void (*rtld_fini)(),
                      void* stack_end) {
    using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
    auto start = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "__libc_start_main"));
    program_main = main;
    return start(counting_main, argc, argv, init, fini, rtld_fini, stack_end);
}

void* malloc(std::size_t size) noexcept { return next_fails() ? refused() : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size) noexcept {
    return next_fails() ? refused() : __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept { return next_fails() ? refused() : __libc_realloc(block, size); }
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return next_fails() ? refused() : __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return next_fails() ? refused() : __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    if (next_fails()) return ENOMEM;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *block = p;
    return 0;
}

}  // extern "C"
