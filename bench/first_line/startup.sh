# Sourced by the start-up benches: builds the first_line timer into $timer,
# makes the scratch folder $work, and gives them
#   in_turns RUNS NAME...  calling their `measure NAME` (microseconds on
#                          standard output) RUNS times each, in turns, into
#                          $work/NAME, after one start of each checked by
#                          their `check NAME LINE`;
#   median FILE.
# Expects `repo` and `fail` to be set by the bench.
timer_build=$repo/build/bench-first-line
cmake -S "$repo/bench/first_line" -B "$timer_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$timer_build" -j8 >/dev/null
timer=$timer_build/first_line

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

in_turns() {  # runs name...
  local runs=$1 name line
  shift
  # One start of each first: it checks the line and brings the program into the page cache.
  for name in "$@"; do
    line=$(measure "$name" 2>&1 >/dev/null) || fail "$name: $line"
    check "$name" "$line"
  done
  for _ in $(seq "$runs"); do
    for name in "$@"; do
      measure "$name" 2>/dev/null >>"$work/$name" || fail "$name failed"
    done
  done
}

median() {  # file
  sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
