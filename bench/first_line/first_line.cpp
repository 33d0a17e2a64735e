// Starts a program with INPUT on its standard input and prints the
// microseconds from just before the start to the first line feed on its
// standard output, then that line on standard error. Standard error of the
// program goes to /dev/null. Fails when the program ends without a line.
// usage: first_line INPUT PROGRAM [ARGS...]   (INPUT "" writes nothing)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: first_line INPUT PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const std::string input = argv[1];
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) {
        std::perror("first_line: pipe");
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (const int error = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ)) {
        std::fprintf(stderr, "first_line: cannot start %s: %s\n", argv[2], std::strerror(error));
        return 1;
    }
    close(to_child[0]);
    close(from_child[1]);
    // A request line fits the pipe's buffer, so this never waits for the program.
    if (!input.empty() && write(to_child[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        std::perror("first_line: write");
        return 1;
    }

    std::string line;
    char buffer[4096];
    bool complete = false;
    while (!complete) {
        const ssize_t n = read(from_child[0], buffer, sizeof buffer);
        if (n <= 0) break;
        const auto* end = static_cast<const char*>(std::memchr(buffer, '\n', static_cast<std::size_t>(n)));
        line.append(buffer, end ? end - buffer : n);
        complete = end != nullptr;
    }
    const auto stop = std::chrono::steady_clock::now();

    close(to_child[1]);
    while (read(from_child[0], buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!complete) {
        std::fprintf(stderr, "first_line: %s wrote no line\n", argv[2]);
        return 1;
    }
    std::printf("%.0f\n", std::chrono::duration<double, std::micro>(stop - start).count());
    std::fprintf(stderr, "%s\n", line.c_str());
    return 0;
}
