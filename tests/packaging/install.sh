#!/usr/bin/env bash
# cmake --install into a staging root: every file at its place, nothing else,
# and the pieces refer to one another by the names they are installed under.
# usage: install.sh BUILD_DIR WITH_GUI(1|0) VERSION [WINDOW_MODULE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 with_gui=$2 version=$3 window_module=${4:-}
need cmake man file gzip

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(expected_files "$with_gui" "$window_module")
[ "$actual" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual") || true)"
echo "installed under /usr:"; sed 's/^/  /' <<<"$actual"

[ "$("$root/bin/tessivo" --version)" = "tessivo v$version" ] || fail "staged binary --version: $("$root/bin/tessivo" --version)"

for name in tessivo tessivo-mcp; do
  gzip -t "$root/share/man/man1/$name.1.gz" || fail "$name.1.gz is not a valid gzip file"
  [ "$(MANPATH=$root/share/man man -w $name)" = "$root/share/man/man1/$name.1.gz" ] \
    || fail "man -w does not find the staged page of $name"
  page=$(MANPATH=$root/share/man MANWIDTH=80 man $name 2>/dev/null)
  grep -qE "^ +$name +- " <<<"$page" || fail "the staged man page of $name does not render"
done

if [ "$with_gui" = 1 ]; then
  need desktop-file-validate appstreamcli
  # Found from the staged program, in its private folder, not in the build tree.
  window_module_loads "$root/bin/tessivo"
  [ "$(stat -c %a "$root/$window_module")" = 644 ] || fail "the window module is not mode 644"
  desktop=$root/share/applications/tessivo.desktop
  desktop-file-validate "$desktop" || fail "installed desktop entry is invalid"

  exec_cmd=$(desktop_key "$desktop" Exec)
  [ -x "$root/bin/${exec_cmd%% *}" ] || fail "Exec=$exec_cmd is not an installed binary"
  icon=$(desktop_key "$desktop" Icon)
  for icon_file in icons/hicolor/scalable/apps/$icon.svg icons/hicolor/48x48/apps/$icon.png; do
    [ -f "$root/share/$icon_file" ] || fail "Icon=$icon has no $icon_file"
  done
  file -b "$root/share/icons/hicolor/48x48/apps/$icon.png" | grep -q '^PNG image data, 48 x 48,' \
    || fail "installed PNG icon is not 48 x 48"
  file -b "$root/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q '^SVG' || fail "installed icon is not an SVG"

  # Qt names the X11 window class and the Wayland app id after the executable;
  # the entry is matched to the window only if both carry that name.
  [ "$(desktop_key "$desktop" StartupWMClass)" = tessivo ] || fail "StartupWMClass is not tessivo"
  [ "$(basename "$desktop" .desktop)" = tessivo ] || fail "desktop entry is not named after the executable"

  out=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
  echo "appstreamcli validate-tree: $out"
fi
