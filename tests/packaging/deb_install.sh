#!/usr/bin/env bash
# The built .deb installs with dpkg, runs from /usr/bin and removes cleanly.
# This changes the real system, so it runs only as root, one run at a time
# machine-wide, never over a tessivo that is not its own, and always removes
# what it installed. When another package manager is at work on the machine,
# it waits for it.
# usage: deb_install.sh DEB_DIR WITH_GUI(1|0) WITH_DAEMON(1|0) VERSION [WINDOW_MODULE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
deb_dir=$1 with_gui=$2 with_daemon=$3 version=$4 window_module=${5:-}
skip() { echo "SKIP: $*"; exit 77; }
# A missing tool or right, or a package this test must not touch: skipped at a
# desk, failed under CI (CI=true), which runs as root on a fresh machine that
# has dpkg and no Tessivo installed.
missing() {
  [ "${CI:-}" = true ] && { echo "FAIL: $*" >&2; exit 1; }
  skip "$@"
}

# dpkg gives up at once while apt, another dpkg or an unattended upgrade holds
# its lock; this tries again until the lock is free, for up to five minutes.
dpkg_when_free() {
  local deadline=$((SECONDS + 300)) status out
  while :; do
    status=0
    out=$(LC_ALL=C dpkg "$@" 2>&1) || status=$?
    [ "$status" -ne 0 ] && grep -qE 'dpkg (frontend|database) lock was locked by another process' <<<"$out" || break
    [ "$SECONDS" -lt "$deadline" ] || { echo "the package manager's lock stayed taken for five minutes" >&2; break; }
    sleep 2
  done
  [ "$status" -eq 0 ] || echo "$out" >&2
  return "$status"
}

[ "$(id -u)" -eq 0 ] || missing "installing a package needs root"
command -v dpkg >/dev/null || missing "dpkg is not available"
shopt -s nullglob
debs=("$deb_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb in $deb_dir, found ${#debs[@]}"
deb=${debs[0]}
name=$(dpkg-deb -f "$deb" Package)

# Test runs of other build trees (the default and the slim build) wait here.
exec 9>/var/lock/tessivo-package-test.lock
flock -w 900 9 || fail "another package test holds the lock"

# A run killed half-way leaves this mark; its package is ours to remove.
mark=/var/tmp/tessivo-package-test.installed
if [ -f "$mark" ]; then
  dpkg_when_free --purge "$(cat "$mark")" 2>/dev/null || true
  rm -f "$mark"
fi
installed() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null | grep -qv '^not-installed$'; }
for pkg in tessivo tessivo-daemon; do
  ! installed "$pkg" || missing "$pkg is installed on this machine; not touching it"
done
[ ! -e /usr/bin/tessivo ] || missing "/usr/bin/tessivo exists and belongs to no test run"

cleanup() {
  if installed "$name"; then dpkg_when_free --purge "$name" 2>/dev/null || true; fi
  rm -f "$mark"
}
echo "$name" >"$mark"
trap cleanup EXIT

dpkg_when_free -i "$deb" || fail "dpkg -i $deb failed"
[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$name")" = "ii " ] || fail "$name is not fully installed"

out=$(/usr/bin/tessivo --version)
[ "$out" = "tessivo v$version" ] || fail "/usr/bin/tessivo --version printed '$out'"
if [ "$with_daemon" = 1 ]; then
  reply=$(echo '{"tool":"roi","investment":1000,"revenue":1500}' | /usr/bin/tessivo --daemon 2>/dev/null)
  [ "$reply" = '{"profit":"500","roi":"50 %","tool":"roi"}' ] || fail "installed daemon replied '$reply'"
fi
if [ "$with_gui" = 1 ]; then
  window_module_loads /usr/bin/tessivo
fi
if command -v man >/dev/null; then
  for page in tessivo tessivo-mcp; do
    [ "$(man -w $page)" = /usr/share/man/man1/$page.1.gz ] || fail "man -w $page: $(man -w $page)"
  done
fi
files=$(expected_files "$with_gui" "$window_module" | sed 's|^|/usr/|')
while read -r path; do
  [ -f "$path" ] || fail "$path is missing after dpkg -i"
  dpkg -S "$path" 2>/dev/null | grep -q "^$name: " || fail "$path is not owned by $name"
done <<<"$files"
echo "installed $name $version: /usr/bin/tessivo --version prints '$out'"

dpkg_when_free -r "$name" || fail "dpkg -r $name failed"
! installed "$name" || fail "$name is still known to dpkg after dpkg -r: $(dpkg-query -W -f='${db:Status-Status}' "$name")"
while read -r path; do
  [ ! -e "$path" ] || fail "$path is left behind after dpkg -r"
done <<<"$files"
rm -f "$mark"
echo "removed $name: no file left"
