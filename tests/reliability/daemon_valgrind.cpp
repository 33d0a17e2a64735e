// The daemon under valgrind's memcheck over a short mixed stream: no memory
// error, no leak, and the same replies as in-process. Exits 77 (skipped) when
// valgrind is missing or the build is sanitized, which valgrind cannot run.
// Argument: the suppressions file.
#include <cstdio>
#include <string>

#include "daemon/dispatch.hpp"
#include "request_mix.hpp"
#include "sanitized.hpp"
#include "subprocess.hpp"

namespace {

constexpr int kSkip = 77;
constexpr int kValgrindError = 99;
constexpr std::size_t kLines = 2'000;

using tessivo::testing::kSanitized;

}  // namespace

int main(int argc, char** argv) {
    using tessivo::testing::ProcessOptions;
    using tessivo::testing::run_process;
    if (kSanitized) {
        std::puts("skipped: valgrind cannot run a sanitized binary");
        return kSkip;
    }
    ProcessOptions probe;
    probe.args = {"--version"};
    probe.search_path = true;
    if (run_process("valgrind", probe).exit_code != 0) {
        std::puts("skipped: valgrind is not installed");
        return kSkip;
    }

    tessivo::reliability::RequestMix mix(7);
    std::string input, expected;
    for (std::size_t i = 0; i < kLines; ++i) {
        tessivo::reliability::MixedLine line = mix.next();
        input += line.text + (line.crlf ? "\r\n" : "\n");
        tessivo::daemon::answer_line(line.text, expected);
    }

    ProcessOptions options;
    options.search_path = true;
    options.args = {"--error-exitcode=" + std::to_string(kValgrindError),
                    std::string("--suppressions=") + (argc > 1 ? argv[1] : "/dev/null"),
                    "--leak-check=full",
                    "--show-leak-kinds=definite,indirect,possible",
                    "--errors-for-leak-kinds=definite,indirect,possible",
                    "--track-origins=yes",
                    tessivo::testing::tessivo_binary(),
                    "--daemon"};
    options.input = input;
    options.timeout_seconds = 600;
    const auto result = run_process("valgrind", options);

    std::printf("valgrind: %zu lines, %zu reply bytes, exit %d\n", kLines, result.out.size(), result.exit_code);
    if (result.exit_code != 0 || result.timed_out) {
        std::fputs(result.err.c_str(), stderr);
        std::puts(result.timed_out ? "FAILED: timed out" : "FAILED: memcheck reported errors");
        return 1;
    }
    if (result.out != expected) {
        std::puts("FAILED: replies differ from the in-process replies");
        return 1;
    }
    return 0;
}
