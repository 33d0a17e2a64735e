# Shared by the packaging tests: sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps installs it)"
  done
}

# The files an installation holds, relative to the prefix. with_gui is 1 or 0.
expected_files() {
  local with_gui=$1
  {
    echo bin/tessivo
    echo bin/tessivo-mcp
    echo share/man/man1/tessivo.1.gz
    if [ "$with_gui" = 1 ]; then
      echo share/applications/tessivo.desktop
      echo share/icons/hicolor/48x48/apps/tessivo.png
      echo share/icons/hicolor/scalable/apps/tessivo.svg
      echo share/metainfo/io.github.tessivo.Tessivo.metainfo.xml
    fi
  } | LC_ALL=C sort
}

# Value of one key of the [Desktop Entry] group.
desktop_key() {
  sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1"
}
