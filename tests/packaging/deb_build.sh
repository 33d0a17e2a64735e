#!/usr/bin/env bash
# cpack builds one .deb whose control data and contents match the build.
# usage: deb_build.sh BUILD_DIR OUT_DIR WITH_GUI(1|0) VERSION [WINDOW_MODULE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 out=$2 with_gui=$3 version=$4 window_module=${5:-}
need cpack dpkg-deb dpkg-shlibdeps

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
  || fail "cpack failed:
$(cat "$out/cpack.log")"
shopt -s nullglob
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb in $out, found ${#debs[@]}"
deb=${debs[0]}
rm -rf "$out/_CPack_Packages"

if [ "$with_gui" = 1 ]; then name=tessivo; else name=tessivo-daemon; fi
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package is $(field Package), not $name"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = math ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

depends=$(field Depends)
# Computed by dpkg-shlibdeps from the binary: the C++ runtime is always there.
grep -q 'libc6 (>=' <<<"$depends" || fail "Depends was not computed from the binary: '$depends'"
grep -q 'libstdc++6' <<<"$depends" || fail "Depends lacks libstdc++6: '$depends'"
if [ "$with_gui" = 1 ]; then
  # Only the window module needs Qt, so this comes from reading the module.
  grep -q 'libqt6widgets6' <<<"$depends" || fail "the window's package does not depend on Qt 6 Widgets: '$depends'"
else
  ! grep -qi 'qt' <<<"$depends" || fail "the daemon-only package depends on Qt: '$depends'"
fi

listing=$(dpkg-deb -c "$deb")
actual=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./usr/||' | LC_ALL=C sort)
expected=$(expected_files "$with_gui" "$window_module")
[ "$actual" = "$expected" ] || fail "package contents differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual") || true)"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
awk '$6 == "./usr/bin/tessivo" {exit $1 == "-rwxr-xr-x" ? 0 : 1}' <<<"$listing" || fail "binary is not mode 755"
if [ "$with_gui" = 1 ]; then
  awk -v m="./usr/$window_module" '$6 == m {exit $1 == "-rw-r--r--" ? 0 : 1}' <<<"$listing" \
    || fail "the window module is not mode 644"
fi

echo "$(basename "$deb"):"
dpkg-deb -f "$deb" Package Version Section Depends Conflicts | sed 's/^/  /'
