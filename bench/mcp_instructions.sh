#!/bin/sh
# Instructions per request of tessivo-mcp under callgrind, which counts the
# same on a busy machine as on an idle one: tools/call of every calculator
# in turn (the daemon's "mix" requests) in a 2025-11-25 session and statelessly
# (2026-07-28), and tools/list in both eras and server/discover. Each stream is
# fed from a file; a run on the session's opening alone (or on empty input) is
# subtracted, so start-up is not counted. Prints the count per request against
# its target, then the instructions per request of each function (self cost:
# what the compiler inlined counts where it was inlined).
#   bench/mcp_instructions.sh [BUILD_DIR]
# Without BUILD_DIR it configures and builds build/bench-daemon (Release, no
# window), as bench/daemon_instructions.sh does. Set COUNT (requests per
# stream, default 100000; the list streams take a tenth), TOP (functions
# listed, default 12) or KINDS (the streams, by their daemon_bench kind).
set -eu

bench=mcp_instructions.sh
targets="tessivo-mcp daemon_bench"
. "$(dirname "$0")/daemon/build.sh"
. "$(dirname "$0")/daemon/callgrind.sh"
. "$(dirname "$0")/daemon/functions.sh"

top=${TOP:-12}
kinds=${KINDS:-"mcp-mix mcp-mix-stateless mcp-list mcp-list-stateless mcp-discover"}
server=$build/src/mcp/tessivo-mcp
driver=$build/bench/daemon/daemon_bench

# Runs the server on file $1 under callgrind, the profile to $2.
profile() {
    valgrind --tool=callgrind --callgrind-out-file="$2" "$server" <"$1" >/dev/null 2>"$2.log" ||
        { cat "$2.log" >&2; exit 1; }
}
total() { sed -n 's/^summary: *//p' "$1"; }

for kind in $kinds; do
    n=$count
    target=4000
    case $kind in
        mcp-list* | mcp-discover) n=$((count / 10)); target=1500 ;;
    esac
    # The opening alone, or nothing for a stateless stream.
    "$driver" lines "$kind" --count 0 >"$work/$kind.empty.txt"
    profile "$work/$kind.empty.txt" "$work/$kind.empty.out"
    functions "$work/$kind.empty.out" >"$work/$kind.empty.fn"
    "$driver" lines "$kind" --count "$n" >"$work/$kind.txt"
    profile "$work/$kind.txt" "$work/$kind.out"
    functions "$work/$kind.out" >"$work/$kind.fn"
    per_function "$kind" "$n" "$(total "$work/$kind.out")" "$(total "$work/$kind.empty.out")" "$target" "$top" \
        "$work/$kind.empty.fn" "$work/$kind.fn"
done
