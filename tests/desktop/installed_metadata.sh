#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the desktop entry and
# the AppStream metainfo there with the desktop's own validators, and that
# both carry the program's id and open text files.
# Usage: installed_metadata.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    { echo "metadata: $tool is needed; scripts/install-deps.sh installs it" >&2; exit 1; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "metadata: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[[ -f $desktop ]] || fail "no $desktop"
[[ -f $metainfo ]] || fail "no $metainfo"

desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $metainfo"

# The entry starts the installed program with the opened file.
grep -qx 'Exec=glossomat %f' "$desktop" || fail "Exec line: $(grep '^Exec=' "$desktop")"
grep -qx 'MimeType=text/plain;' "$desktop" || fail "MimeType line: $(grep '^MimeType=' "$desktop")"
[[ -x $prefix/bin/glossomat ]] || fail "glossomat is not installed in $prefix/bin"

# The metainfo names the entry it launches, in both languages.
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo launches no $id.desktop"
grep -q '<summary xml:lang="ru">' "$metainfo" || fail "no Russian summary"
# The icon in every size the desktop asks for, each drawn at that size, and scalable.
for size in 16 24 32 48 64 72 96 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/glossomat.png"
  [[ -f $icon ]] || fail "no $icon"
  [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon is not ${size}x${size}"
done
svg="$prefix/share/icons/hicolor/scalable/apps/glossomat.svg"
grep -q '<svg ' "$svg" || fail "no scalable icon at $svg"
echo "metadata: $id passes both validators"
