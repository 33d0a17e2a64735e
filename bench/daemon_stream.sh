#!/bin/sh
# Throughput and round trips of `tessivo --daemon` behind pipes, against the
# line echo program as the limit of the pipes, all in one run.
#   bench/daemon_stream.sh [BUILD_DIR]
# Without BUILD_DIR it configures and builds build/bench-daemon (Release, no
# window). Set STREAM_COUNT, ROUND_TRIPS or RUNS to change the sizes.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/bench-daemon
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSIVO_GUI=OFF -DTESSIVO_BENCH=ON \
        -DTESSIVO_TESTS=OFF >/dev/null
fi
if ! cmake --build "$build" --target tessivo daemon_bench line_echo -j8 >/dev/null; then
    echo "daemon_stream.sh: cannot build the benchmark in $build (configured with -DTESSIVO_BENCH=ON?)" >&2
    exit 1
fi

count=${STREAM_COUNT:-1000000}
trips=${ROUND_TRIPS:-20000}
runs=${RUNS:-3}
daemon=$build/tessivo
echo_bin=$build/bench/daemon/line_echo
driver=$build/bench/daemon/daemon_bench

# The echo answers with a reply of the daemon's, so both write as many bytes.
ohm_reply=$(printf '%s\n' '{"tool":"ohm","voltage":230,"current":0.35}' | "$daemon" --daemon 2>/dev/null)
list_reply=$(printf '%s\n' '{"tool":"list"}' | "$daemon" --daemon 2>/dev/null)

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

stream() {  # kind, then the command
    kind=$1
    shift
    "$driver" stream "$kind" --count "$count" --runs "$runs" -- "$@"
}
round_trips() {
    kind=$1
    shift
    "$driver" roundtrip "$kind" --count "$trips" -- "$@"
}

ohm_daemon=$(stream ohm "$daemon" --daemon)
ohm_echo=$(stream ohm "$echo_bin" "$ohm_reply")
list_daemon=$(stream list "$daemon" --daemon)
list_echo=$(stream list "$echo_bin" "$list_reply")
rt_ohm_daemon=$(round_trips ohm "$daemon" --daemon)
rt_ohm_echo=$(round_trips ohm "$echo_bin" "$ohm_reply")
rt_list_daemon=$(round_trips list "$daemon" --daemon)
rt_list_echo=$(round_trips list "$echo_bin" "$list_reply")

for line in "$ohm_daemon" "$ohm_echo" "$list_daemon" "$list_echo" \
    "$rt_ohm_daemon" "$rt_ohm_echo" "$rt_list_daemon" "$rt_list_echo"; do
    echo "  $line"
done

awk -v od="$(echo "$ohm_daemon" | field rps_median)" -v oe="$(echo "$ohm_echo" | field rps_median)" \
    -v ld="$(echo "$list_daemon" | field rps_median)" -v le="$(echo "$list_echo" | field rps_median)" \
    -v rod="$(echo "$rt_ohm_daemon" | field p50_us)" -v roe="$(echo "$rt_ohm_echo" | field p50_us)" \
    -v rodn="$(echo "$rt_ohm_daemon" | field p99_us)" -v roen="$(echo "$rt_ohm_echo" | field p99_us)" \
    -v rld="$(echo "$rt_list_daemon" | field p50_us)" -v rle="$(echo "$rt_list_echo" | field p50_us)" \
    -v rldn="$(echo "$rt_list_daemon" | field p99_us)" -v rlen="$(echo "$rt_list_echo" | field p99_us)" '
function verdict(ok) { return ok ? "meets" : "MISSES" }
BEGIN {
    printf "%-26s %14s %14s %9s  %s\n", "", "daemon", "echo", "ratio", "target"
    printf "%-26s %14.0f %14.0f %8.1f%%  >= 25%% %s\n", "ohm stream (req/s)", od, oe, 100 * od / oe, verdict(od >= 0.25 * oe)
    printf "%-26s %14.0f %14.0f %8.1f%%  >= 25%% %s\n", "list stream (req/s)", ld, le, 100 * ld / le, verdict(ld >= 0.25 * le)
    printf "%-26s %14.2f %14.2f %8.2fx  <= 1.2x %s\n", "ohm round trip p50 (us)", rod, roe, rod / roe, verdict(rod <= 1.2 * roe)
    printf "%-26s %14.2f %14.2f %8.2fx\n", "ohm round trip p99 (us)", rodn, roen, rodn / roen
    printf "%-26s %14.2f %14.2f %8.2fx  <= 1.2x %s\n", "list round trip p50 (us)", rld, rle, rld / rle, verdict(rld <= 1.2 * rle)
    printf "%-26s %14.2f %14.2f %8.2fx\n", "list round trip p99 (us)", rldn, rlen, rldn / rlen
}'
