#!/bin/sh
# Instructions per request of `tessivo --daemon` under callgrind, which counts
# the same on a busy machine as on an idle one. Two streams: the varied ohm
# requests of the stream bench, and the six calculators in turn ("mix"). Each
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

top=${TOP:-20}
daemon=$build/tessivo
driver=$build/bench/daemon/daemon_bench

# Runs the daemon on file $1 under callgrind, the profile to $2.
profile() {
    valgrind --tool=callgrind --callgrind-out-file="$2" "$daemon" --daemon <"$1" >/dev/null 2>"$2.log" ||
        { cat "$2.log" >&2; exit 1; }
}

# Self cost per function, "count<TAB>name", with the name shortened.
functions() {
    callgrind_annotate --inclusive=no --threshold=100 "$1" | awk '
        /file:function/ { listing = 1; next }
        listing && /^ *[0-9,]+ \(/ {
            ir = $1; gsub(",", "", ir)
            name = $0
            sub(/^ *[0-9,]+ \( *[0-9.]+%\) +/, "", name)
            sub(/^[^:]*:/, "", name)            # the source file
            sub(/ \[[^]]*\]$/, "", name)        # the binary
            sub(/ \[clone [^]]*\]$/, "", name)  # a copy the optimiser made
            if (name ~ /\)( const)?$/) {        # the parameter list
                depth = 0
                for (i = length(name); i > 0; --i) {
                    c = substr(name, i, 1)
                    if (c == ")") ++depth
                    if (c == "(" && --depth == 0) { name = substr(name, 1, i - 1); break }
                }
            }
            gsub(/\(anonymous namespace\)::|tessivo::|std::__cxx11::/, "", name)
            sub(/^(void|char\*|bool|double) /, "", name)   # a template function`s result type
            if (name ~ /^[^ <(]+ [^ ]+$/) sub(/^[^ ]+ /, "", name)   # one of a type of ours
            print ir "\t" name
        }'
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
    awk -v kind="$kind" -v n="$count" -v total="$(total "$work/$kind.out")" -v empty="$empty_total" \
        -v target="$target" -v top="$top" -F '\t' '
        FNR == NR { start[$2] += $1; next }
        { cost[$2] += $1 }
        END {
            per = (total - empty) / n
            printf "%-4s stream: %7.0f instructions per request (%d requests)  target <= %d %s\n",
                kind, per, n, target, per <= target ? "meets" : "MISSES"
            for (f in cost) own[f] = (cost[f] - start[f]) / n
            for (shown = 0; shown < top; ++shown) {
                best = ""
                for (f in own) if (best == "" || own[f] > own[best]) best = f
                if (best == "" || own[best] < 1) break
                printf "  %7.0f %5.1f%%  %s\n", own[best], 100 * own[best] / per, best
                delete own[best]
            }
        }' "$work/empty.fn" "$work/$kind.fn"
done
