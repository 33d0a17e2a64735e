#!/usr/bin/env bash
# The programs and the window module as the .deb ships them pass
# hardening-check: position-independent, stack protector, checked buffer
# functions, read-only relocations bound at start. The probe built with the
# same flags shows the buffer checks stop a copy past its buffer. What
# hardening-check cannot judge on Debian 12 is shown here instead:
# - stack clash protection: the probe's large frame is probed page by page;
# - control-flow protection: our code is built for it (each entry function
#   starts with endbr64), but the C library's start files (crti.o and
#   others) lack the mark, so the linker gives no binary the mark; where
#   they have it, every binary must have it too.
# usage: hardening.sh DEB_DIR PROBE CF_PROTECTION(1|0) PROGRAM:ENTRY...
#   PROGRAM:ENTRY  a built (unstripped) binary and a function of ours in it
set -euo pipefail
source "$(dirname "$0")/lib.sh"
deb_dir=$1 probe=$2 cf_protection=$3
shift 3
need hardening-check dpkg-deb objdump readelf g++

shopt -s nullglob
debs=("$deb_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb in $deb_dir, found ${#debs[@]}"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "${debs[0]}" "$root"
shipped=("$root"/usr/bin/tessivo "$root"/usr/bin/tessivo-mcp "$root"/usr/lib/*/tessivo/*.so)
report=$(hardening-check "${shipped[@]}" 2>&1 || true)
echo "$report" | sed "s|$root||"
hardening-check --quiet --nocfprotection "${shipped[@]}" >/dev/null \
  || fail "hardening-check finds a binary without PIE, stack protector, checked buffer functions, RELRO or immediate binding"

# The checked functions are compiled in: the overflowing copy never happens.
[ "$("$probe" abc)" = "97 $((2 * 16))" ] || fail "the probe does not run: $("$probe" abc 2>&1)"
status=0
out=$("$probe" abcdefgh 2>&1) || status=$?
[ "$status" -eq 134 ] && [[ $out == *"buffer overflow detected"* ]] \
  || fail "a copy past a buffer was not stopped (status $status): $out"
echo "checked copy: a copy past the probe's buffer ends it with '$(grep -o 'buffer overflow detected' <<<"$out")'"
objdump -d --no-show-raw-insn "$probe" | grep -qE 'orq? +\$0x0,\(%rsp\)' \
  || fail "the probe's large frame is not probed page by page (no -fstack-clash-protection)"
echo "stack clash: the probe's large frame is probed page by page"

[ "$cf_protection" = 1 ] || { echo "control-flow protection: not supported here"; exit 0; }
marked() { readelf -n "$1" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; }
start_files_marked=1
for start in Scrt1.o crti.o crtn.o; do
  marked "$(g++ -print-file-name=$start)" || start_files_marked=0
done
for pair in "$@"; do
  binary=${pair%%:*} entry=${pair#*:}
  first=$(objdump -d --no-show-raw-insn --disassemble="$entry" "$binary" | grep -A1 "<$entry>:" | tail -n1)
  [[ $first == *endbr64* ]] || fail "$entry in $(basename "$binary") does not start with endbr64: $first"
  if [ "$start_files_marked" = 1 ]; then
    marked "$binary" || fail "$(basename "$binary") lacks the IBT and SHSTK mark"
  fi
done
if [ "$start_files_marked" = 1 ]; then
  echo "control-flow protection: every binary is marked IBT, SHSTK"
else
  echo "control-flow protection: our functions start with endbr64; the C library's start files carry no mark, so no binary does"
fi
