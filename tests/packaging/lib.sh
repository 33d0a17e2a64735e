# Shared by the packaging tests: sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps installs it)"
  done
}

# The files an installation holds, relative to the prefix. with_gui is 1 or 0;
# window_module is the window module's path relative to the prefix.
expected_files() {
  local with_gui=$1 window_module=${2:-} package=tessivo-daemon
  [ "$with_gui" = 0 ] || package=tessivo
  {
    echo bin/tessivo
    echo bin/tessivo-mcp
    echo lib/systemd/system/tessivo-mcp.service
    echo lib/systemd/system/tessivo-mcp.socket
    echo share/man/man1/tessivo.1.gz
    echo share/man/man1/tessivo-mcp.1.gz
    echo "share/doc/$package/changelog.gz"
    echo "share/doc/$package/copyright"
    if [ "$with_gui" = 1 ]; then
      echo "$window_module"
      echo share/applications/tessivo.desktop
      echo share/icons/hicolor/48x48/apps/tessivo.png
      echo share/icons/hicolor/scalable/apps/tessivo.svg
      echo share/metainfo/io.github.tessivo.Tessivo.metainfo.xml
    fi
  } | LC_ALL=C sort
}

# The installed program BIN loads its window module: with no display it gets as
# far as the module's own display check, whose line is not about the module.
window_module_loads() {
  local bin=$1 status=0 err
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        "$bin" 2>&1 >/dev/null </dev/null) || status=$?
  [ "$status" = 1 ] && [[ $err == "tessivo: cannot open the window: "* && $err != *"window module"* ]] \
    || fail "$bin did not load its window module (status $status): $err"
}

# Value of one key of the [Desktop Entry] group.
desktop_key() {
  sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1"
}
