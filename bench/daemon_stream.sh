#!/bin/sh
# Throughput and round trips of `tessivo --daemon` behind pipes, against the
# line echo program as the limit of the pipes, all in one run. The ohm
# stream is also measured with the whole pipeline on one core (taskset -c 0);
# its target, at least 30% of the echo, is the median of RUNS run-by-run
# ratios, each daemon run taken in turn with an echo run.
#   bench/daemon_stream.sh [BUILD_DIR]
# Without BUILD_DIR it configures and builds build/bench-daemon (Release, no
# window). Set STREAM_COUNT, ROUND_TRIPS or RUNS (default 5) to change the
# sizes. The other stream ratios use the best of RUNS stream runs, the one
# least disturbed by whatever else the machine is doing, and the p50 of round
# trips taken in turns. Instructions per request: bench/daemon_instructions.sh.
set -eu

bench=daemon_stream.sh
targets="tessivo daemon_bench line_echo"
. "$(dirname "$0")/daemon/build.sh"

count=${STREAM_COUNT:-1000000}
trips=${ROUND_TRIPS:-20000}
runs=${RUNS:-5}
daemon=$build/tessivo
echo_bin=$build/bench/daemon/line_echo
driver=$build/bench/daemon/daemon_bench

# The echo answers with a reply of the daemon's, so both write as many bytes.
ohm_reply=$(printf '%s\n' '{"tool":"ohm","voltage":230,"current":0.35}' | "$daemon" --daemon 2>/dev/null)
list_reply=$(printf '%s\n' '{"tool":"list"}' | "$daemon" --daemon 2>/dev/null)

field() {  # the value of key $2 on the line of program $1
    grep " program=$1 " | sed -n "s/.* $2=\([^ ]*\).*/\1/p"
}

# Each measure runs the daemon and the echo in turns, so both see the same load.
ohm_stream=$("$driver" stream ohm --count "$count" --runs "$runs" -- "$daemon" --daemon --versus "$echo_bin" "$ohm_reply")
ohm_one_core=$(taskset -c 0 "$driver" stream ohm --count "$count" --runs "$runs" -- "$daemon" --daemon --versus "$echo_bin" "$ohm_reply")
list_stream=$("$driver" stream list --count "$count" --runs "$runs" -- "$daemon" --daemon --versus "$echo_bin" "$list_reply")
ohm_trips=$("$driver" roundtrip ohm --count "$trips" -- "$daemon" --daemon --versus "$echo_bin" "$ohm_reply")
list_trips=$("$driver" roundtrip list --count "$trips" -- "$daemon" --daemon --versus "$echo_bin" "$list_reply")
printf '%s\n' "$ohm_stream" "$ohm_one_core" "$list_stream" "$ohm_trips" "$list_trips" | sed 's/^/  /'

awk -v od="$(echo "$ohm_stream" | field tessivo rps_best)" -v oe="$(echo "$ohm_stream" | field line_echo rps_best)" \
    -v o1d="$(echo "$ohm_one_core" | field tessivo rps_median)" -v o1e="$(echo "$ohm_one_core" | field line_echo rps_median)" \
    -v o1r="$(echo "$ohm_one_core" | field line_echo pair_ratio_median)" \
    -v ld="$(echo "$list_stream" | field tessivo rps_best)" -v le="$(echo "$list_stream" | field line_echo rps_best)" \
    -v ocpu="$(echo "$ohm_stream" | field tessivo cpu_ns_per_request)" \
    -v lcpu="$(echo "$list_stream" | field tessivo cpu_ns_per_request)" \
    -v rod="$(echo "$ohm_trips" | field tessivo p50_us)" -v roe="$(echo "$ohm_trips" | field line_echo p50_us)" \
    -v rodn="$(echo "$ohm_trips" | field tessivo p99_us)" -v roen="$(echo "$ohm_trips" | field line_echo p99_us)" \
    -v rld="$(echo "$list_trips" | field tessivo p50_us)" -v rle="$(echo "$list_trips" | field line_echo p50_us)" \
    -v rldn="$(echo "$list_trips" | field tessivo p99_us)" -v rlen="$(echo "$list_trips" | field line_echo p99_us)" '
function verdict(ok) { return ok ? "meets" : "MISSES" }
BEGIN {
    printf "%-26s %14s %14s %9s  %s\n", "", "daemon", "echo", "ratio", "target"
    printf "%-26s %14.0f %14.0f %8.1f%%\n", "ohm stream (req/s, best)", od, oe, 100 * od / oe
    printf "%-26s %14.0f %14.0f %8.1f%%  >= 30%% %s\n", "ohm, one core (median)", o1d, o1e, 100 * o1r, verdict(o1r >= 0.3)
    printf "%-26s %14.0f %14.0f %8.1f%%\n", "list stream (req/s, best)", ld, le, 100 * ld / le
    printf "%-26s %14.2f %14.2f %8.2fx  <= 1.2x %s\n", "ohm round trip p50 (us)", rod, roe, rod / roe, verdict(rod <= 1.2 * roe)
    printf "%-26s %14.2f %14.2f %8.2fx\n", "ohm round trip p99 (us)", rodn, roen, rodn / roen
    printf "%-26s %14.2f %14.2f %8.2fx  <= 1.2x %s\n", "list round trip p50 (us)", rld, rle, rld / rle, verdict(rld <= 1.2 * rle)
    printf "%-26s %14.2f %14.2f %8.2fx\n", "list round trip p99 (us)", rldn, rlen, rldn / rlen
    printf "daemon CPU time per request: ohm %.0f ns, list %.0f ns\n", ocpu, lcpu
}'
