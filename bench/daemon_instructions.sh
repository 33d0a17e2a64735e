#!/bin/sh
# Instructions per request of `tessivo --daemon` under callgrind, which counts
# the same on a busy machine as on an idle one. Two streams: the varied ohm
# requests of the stream bench, and every calculator in turn ("mix"). Each
# is fed from a file; a run on empty input is subtracted, so start-up is not
# counted. Prints the count per request against its target, then the
# instructions per request of each function (self cost: what the compiler
# inlined counts where it was inlined).
#   bench/daemon_instructions.sh [BUILD_DIR]
# Without BUILD_DIR it configures and builds build/bench-daemon (Release, no
# window), as bench/daemon_stream.sh does. Set COUNT (requests per stream,
# default 100000) or TOP (functions listed, default 20).
set -eu

bench=daemon_instructions.sh
targets="tessivo daemon_bench"
. "$(dirname "$0")/daemon/build.sh"
. "$(dirname "$0")/daemon/callgrind.sh"
. "$(dirname "$0")/daemon/functions.sh"

top=${TOP:-20}
daemon=$build/tessivo
driver=$build/bench/daemon/daemon_bench

# Runs the daemon on file $1 under callgrind, the profile to $2.
profile() {
    valgrind --tool=callgrind --callgrind-out-file="$2" "$daemon" --daemon <"$1" >/dev/null 2>"$2.log" ||
        { cat "$2.log" >&2; exit 1; }
}

profile /dev/null "$work/empty.out"
functions "$work/empty.out" >"$work/empty.fn"
total() { sed -n 's/^summary: *//p' "$1"; }
empty_total=$(total "$work/empty.out")

for kind in ohm mix; do
    "$driver" lines "$kind" --count "$count" >"$work/$kind.txt"
    profile "$work/$kind.txt" "$work/$kind.out"
    functions "$work/$kind.out" >"$work/$kind.fn"
    target=1200
    [ "$kind" = mix ] && target=1300
    per_function "$kind" "$count" "$(total "$work/$kind.out")" "$empty_total" "$target" "$top" \
        "$work/empty.fn" "$work/$kind.fn"
done
