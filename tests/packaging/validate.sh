#!/usr/bin/env bash
# The desktop entry, metainfo, man page and icons as the tools that consume them see them.
# usage: validate.sh PACKAGING_DIR VERSION [TESSIVO_BIN]
# With the program (a build with the daemon), the man page must describe
# every calculator its `list` names.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
dir=$1 version=$2 bin=${3:-}
need desktop-file-validate appstreamcli man file

out=$(desktop-file-validate "$dir/tessivo.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
echo "desktop-file-validate: clean"

metainfo=$dir/io.github.tessivo.Tessivo.metainfo.xml
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli: $out"
echo "appstreamcli: $out"

# Lint the way Debian's tools do: any groff warning is printed.
for manual in tessivo.1 tessivo-mcp.1; do
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$dir/$manual" 2>&1 >/dev/null) || fail "man $manual: $out"
  [ -z "$out" ] || fail "$manual warnings: $out"
done
page=$(MANWIDTH=80 man -l "$dir/tessivo.1" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "DAEMON PROTOCOL" "EXIT STATUS"; do
  grep -qx "$section" <<<"$page" || fail "man page lacks the section $section"
done
tools="list help"
if [ -n "$bin" ]; then
  listed=$(printf '{"tool":"list"}\n' | "$bin" --daemon 2>/dev/null)
  [[ $listed =~ ^\{\"tools\":\[(.*)\]\}$ ]] || fail "tessivo --daemon answered list with: $listed"
  tools+=" $(tr -d '"' <<<"${BASH_REMATCH[1]}" | tr ',' ' ')"
fi
for tool in $tools; do
  grep -qE "^ {7}$tool( |$)" <<<"$page" || fail "man page does not describe the tool $tool (run tools/docs)"
done
echo "man page: no warnings"

# Every place that states the version agrees with the build.
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" \
  || fail "metainfo has no dated release $version"
grep -q "^\.TH TESSIVO 1 .*\"tessivo $version\"" "$dir/tessivo.1" || fail "man page header is not for $version"
grep -q "^\.TH TESSIVO-MCP 1 .*\"tessivo $version\"" "$dir/tessivo-mcp.1" || fail "tessivo-mcp.1 header is not for $version"
head -n1 "$dir/changelog" | grep -qx "tessivo ($version) unstable; urgency=medium" \
  || fail "the changelog's last entry is not for $version: $(head -n1 "$dir/changelog")"
head -n1 "$dir/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not machine-readable"

# The metainfo's launchable is the desktop entry shipped beside it.
grep -q '<launchable type="desktop-id">tessivo.desktop</launchable>' "$metainfo" \
  || fail "metainfo does not launch tessivo.desktop"

file -b "$dir/icons/tessivo.svg" | grep -q '^SVG' || fail "icon is not an SVG: $(file -b "$dir/icons/tessivo.svg")"
file -b "$dir/icons/tessivo-48.png" | grep -q '^PNG image data, 48 x 48,' \
  || fail "committed PNG icon is not 48 x 48: $(file -b "$dir/icons/tessivo-48.png")"
echo "icons: SVG and 48 x 48 PNG"

# Screenshots point at files of this repository as published at
# raw.githubusercontent.com/tessivo/tessivo/main, with their true size.
repo=$(cd "$dir/.." && pwd)
base=https://raw.githubusercontent.com/tessivo/tessivo/main/
images=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo") || fail "metainfo has no screenshot"
while read -r image; do
  [[ $image =~ width=\"([0-9]+)\"\ height=\"([0-9]+)\"\>([^<]*)\< ]] || fail "screenshot without its size: $image"
  width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} url=${BASH_REMATCH[3]}
  [[ $url == "$base"* ]] || fail "screenshot is not a file of this repository: $url"
  shot=$repo/${url#"$base"}
  [ -f "$shot" ] || fail "screenshot $url has no file ${url#"$base"}"
  file -b "$shot" | grep -q "^PNG image data, $width x $height," \
    || fail "screenshot ${url#"$base"} is not a $width x $height PNG: $(file -b "$shot")"
  echo "screenshot: ${url#"$base"}, $width x $height"
done <<<"$images"
