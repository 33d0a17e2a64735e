# Sourced by the callgrind benches after build.sh, with $bench set: checks
# that valgrind is there, sets $count (COUNT requests per stream, default
# 100000) and $work, a temporary folder removed on exit.
command -v valgrind >/dev/null || { echo "$bench: valgrind is not installed (tools/deps)" >&2; exit 1; }
count=${COUNT:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
