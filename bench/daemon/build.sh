# Sourced by the daemon benches, which set $bench (their name) and $targets
# (what they run): sets $root and $build, the folder given as the first
# argument or build/bench-daemon, configured Release without the window, and
# builds the targets there.
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/bench-daemon
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSIVO_GUI=OFF -DTESSIVO_BENCH=ON \
        -DTESSIVO_TESTS=OFF >/dev/null
fi
# shellcheck disable=SC2086 # the targets are separate words
if ! cmake --build "$build" --target $targets -j8 >/dev/null; then
    echo "$bench: cannot build the benchmark in $build (configured with -DTESSIVO_BENCH=ON?)" >&2
    exit 1
fi
