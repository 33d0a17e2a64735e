// A shared object in the window module's place that is not this build's
// window: one of another build, with the window's entry point, or one
// without it. Loading it leaves a mark, the file TESSIVO_TEST_MARK names, so
// a test can tell whether any of its code ran.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[gnu::constructor]] void leave_mark() {
    if (const char* path = std::getenv("TESSIVO_TEST_MARK")) ::close(::open(path, O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
}

}  // namespace

#if FAKE_WINDOW_OF_ANOTHER_BUILD
extern "C" int tessivo_window_main(int, char**) { return 99; }
#else
extern "C" int some_other_entry() { return 0; }
#endif
