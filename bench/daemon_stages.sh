#!/bin/sh
# Instructions per request line of the daemon's work, stage by stage, under
# callgrind: the lines split, their encoding checked and space trimmed, the
# JSON read with every event ignored (the grammar by itself, numbers
# converted), read into a request, and answered. Each stage's figure is its
# own cost, the count of the stages up to it less that of the stages before.
# In process, without pipes and system calls: the line loop around the answer
# is in bench/daemon_instructions.sh. Each stage is compiled on its own, so
# the compiler inlines a little differently than in the daemon: the whole
# answer here comes to about a tenth more than there. Read the stages as shares.
#   bench/daemon_stages.sh [BUILD_DIR]
# Without BUILD_DIR it configures and builds build/bench-daemon. Set COUNT
# (requests per stream, default 100000).
set -eu

bench=daemon_stages.sh
targets="stage_cost"
. "$(dirname "$0")/daemon/build.sh"
. "$(dirname "$0")/daemon/callgrind.sh"

driver=$build/bench/daemon/stage_cost

# Instructions of one stage over the stream of kind $2.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$driver" "$1" "$2" --count "$count" \
        >"$work/tally" 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
    # Every line of the streams is a valid request: a stage that reads one as
    # an error is not measuring the daemon's work.
    grep -q ' 0 errors,' "$work/tally" || { echo "$bench: stage $1 of $2: $(cat "$work/tally")" >&2; exit 1; }
    sed -n 's/^summary: *//p' "$work/out"
}

printf '%-44s %8s %8s\n' "instructions per request line" ohm mix
for kind in ohm mix; do
    previous=$(instructions lines "$kind")
    lines=$previous
    for stage in utf8 grammar request answer; do
        total=$(instructions "$stage" "$kind")
        echo "$stage $(( (total - previous) / count ))"
        previous=$total
    done >"$work/$kind"
    echo "whole $(( (total - lines) / count ))" >>"$work/$kind"
done
while read -r stage ohm; do
    mix=$(sed -n "s/^$stage //p" "$work/mix")
    case $stage in
        utf8) what="encoding checked, space trimmed" ;;
        grammar) what="JSON read, numbers converted, events ignored" ;;
        request) what="read into a request instead (the members)" ;;
        answer) what="dispatched, computed, formatted, replied" ;;
        whole) what="the whole answer" ;;
    esac
    printf '%-44s %8s %8s\n' "$what" "$ohm" "$mix"
done <"$work/ohm"
