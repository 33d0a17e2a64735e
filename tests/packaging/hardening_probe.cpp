// Built with the project's own flags, to show what they do where no report
// on a finished binary can: given an argument longer than three bytes, the
// checked copy ends the program ("buffer overflow detected") before it
// writes past its buffer; and a frame larger than a page is probed page by
// page as it grows, so it cannot jump over the guard below the stack.
#include <cstdio>
#include <cstring>

namespace {

[[gnu::noinline]] int copy_into_four_bytes(const char* text) {
    char small[4];
    std::strcpy(small, text);
    return small[0];
}

[[gnu::noinline]] int sum_of_a_large_frame(int seed) {
    volatile char large[64 * 1024];
    for (unsigned i = 0; i < sizeof large; i += 4096) large[i] = static_cast<char>(seed + i);
    int sum = 0;
    for (unsigned i = 0; i < sizeof large; i += 4096) sum += large[i];
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::printf("%d %d\n", copy_into_four_bytes(argv[1]), sum_of_a_large_frame(argc));
    return 0;
}
