#!/usr/bin/env bash
# Makes the Debian package of this build with CPack, checks it with lintian,
# installs it with apt-get into a bare Debian 12 root made by debootstrap
# (kept as a tarball in a cache folder between runs, with the packages apt
# fetched for it), runs both programs there, validates the installed desktop
# entry and metainfo, and purges the package: none of its files may stay.
# Where such a root cannot be had (not root, no debootstrap or chroot, no
# package archive to reach), the package is unpacked with dpkg -x into a
# scratch folder instead and its dependencies, as dpkg-deb -I shows them,
# checked against this system.
# Usage: install_package.sh BUILD_DIR
#   GLOSSOMAT_CACHE_DIR: the cache folder (default ~/.cache/glossomat)
#   GLOSSOMAT_PACKAGE_ROOT=no: skip the Debian root, unpack only
set -euo pipefail
build=$(realpath "$1")
work=$build/package-test
cache=${GLOSSOMAT_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/glossomat}
id=org.example.glossomat
fail() { echo "package: $*" >&2; exit 1; }
note() { echo "package: $*"; }
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is needed; scripts/install-deps.sh installs it"
done

rm -rf --one-file-system "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[[ $(basename "$deb") == "glossomat_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is named $(basename "$deb")"
note "$(basename "$deb"), $(stat -c %s "$deb") bytes; depends on $(dpkg-deb -f "$deb" Depends)"

# What a user of the desktop expects to find in it.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
expected=(/usr/bin/glossomat /usr/bin/glossomat-cli
  "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
  /usr/share/man/man1/glossomat.1.gz /usr/share/man/man1/glossomat-cli.1.gz
  /usr/share/doc/glossomat/copyright /usr/share/doc/glossomat/changelog.gz
  /usr/share/icons/hicolor/scalable/apps/glossomat.svg)
for size in 16 24 32 48 64 72 96 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/glossomat.png")
done
for file in "${expected[@]}"; do
  grep -qx "$file" "$work/contents" || fail "the package lacks $file"
done

# Every table the package ships has its notice in the copyright file.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/glossomat/copyright >"$work/copyright"
while read -r file; do
  [[ $file == /usr/share/glossomat/*.* && $file != *.NOTICES ]] || continue
  grep -qF "$file" "$work/copyright" || fail "the copyright file does not name $file"
done <"$work/contents"

# Errors fail; warnings and notes are shown.
lintian --fail-on error --display-level '>=warning' "$deb" 2>&1 | grep -v 'root privileges' ||
  [[ ${PIPESTATUS[0]} -eq 0 ]] || fail "lintian found errors"

# A text in both languages, and the figures the build's own program gives for it.
printf 'Кошки и коты. Кот спит, кошка ест.\r\nThe cats sat; a cat runs.\n' >"$work/text.txt"
cli=$build/cli/glossomat-cli
"$cli" --format json "$work/text.txt" >"$work/expected.json"
"$cli" --stem --format tsv "$work/text.txt" >"$work/expected-stem.tsv"

# Runs both programs from an installed tree. `run` runs a command in it.
check_programs() {
  local run=$1 files=$2 text=$3
  $run glossomat-cli --version | grep -qx "glossomat-cli $version" ||
    fail "glossomat-cli --version: $($run glossomat-cli --version 2>&1)"
  $run glossomat-cli --format json "$text" | sed "s|$text|TEXT|" >"$work/got.json"
  sed "s|$work/text.txt|TEXT|" "$work/expected.json" | cmp -s - "$work/got.json" ||
    fail "the installed glossomat-cli counts otherwise: $(cat "$work/got.json")"
  # --stem opens libstemmer at run time: the package must bring it.
  $run glossomat-cli --stem --format tsv "$text" | cmp -s "$work/expected-stem.tsv" - ||
    fail "the installed glossomat-cli --stem fails"
  # The window with a file: it keeps running until it is closed.
  local status=0
  $run env QT_QPA_PLATFORM=offscreen timeout -s TERM 5 glossomat "$text" >"$work/window.log" 2>&1 ||
    status=$?
  [[ $status -eq 124 ]] || { cat "$work/window.log"; fail "glossomat ended by itself with status $status"; }
  desktop-file-validate "$files/usr/share/applications/$id.desktop" ||
    fail "desktop-file-validate refused the installed entry"
  appstreamcli validate --no-net "$files/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli refused the installed metainfo"; }
  note "both programs run from the installed files; the entry and metainfo validate"
}

# The host's Debian archive, as apt here reaches it.
archive() {
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources
  else
    awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null
  fi
}

# A bare Debian 12 root, fresh from the cached tarball. Fails quietly when
# none can be had, so that the caller falls back.
make_root() {
  [[ ${GLOSSOMAT_PACKAGE_ROOT:-yes} != no && $(id -u) -eq 0 ]] || return 1
  command -v debootstrap >/dev/null && command -v chroot >/dev/null || return 1
  local mirror tarball=$cache/debian-12-minbase.tar
  mirror=$(archive)
  [[ -n $mirror ]] || return 1
  mkdir -p "$cache/archives"
  # One run at a time reads and writes the cache (builds side by side share it).
  exec 9>"$cache/lock"
  flock 9
  if [[ ! -s $tarball ]]; then
    note "making a bare Debian 12 root with debootstrap (once; kept in $cache)"
    debootstrap --variant=minbase bookworm "$work/seed" "$mirror" >"$work/debootstrap.log" 2>&1 ||
      { tail -n 5 "$work/debootstrap.log"; return 1; }
    tar -C "$work/seed" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$work/seed"
  fi
  root=$work/root
  mkdir -p "$root"
  tar -C "$root" -xf "$tarball"
  # As on a running system (the programs find their data through /proc).
  mount -t proc proc "$root/proc" || note "no /proc in the root: mounting it was refused"
  # The same archive and suites as this system, so that the versions the
  # dependencies name are there.
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    rm -f "$root/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  fi
  cp "$cache"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
  in_root apt-get update -qq >"$work/apt-update.log" 2>&1 || { tail -n 5 "$work/apt-update.log"; return 1; }
}
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

root=
unmount() { [[ -n $root ]] && mountpoint -q "$root/proc" && umount "$root/proc"; return 0; }
trap unmount EXIT
if make_root; then
  cp "$deb" "$root/tmp/"
  in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >"$work/apt-install.log" 2>&1 ||
    { tail -n 20 "$work/apt-install.log"; fail "apt-get install of the package failed in the Debian 12 root"; }
  # Keep what apt fetched for the next run.
  rm -f "$cache"/archives/*.deb
  cp "$root"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null || true
  exec 9>&-
  note "installed with apt-get into a bare Debian 12 root"
  cp "$work/text.txt" "$root/tmp/text.txt"
  check_programs in_root "$root" /tmp/text.txt
  in_root dpkg-query -L glossomat >"$work/installed"
  in_root apt-get remove --purge -y -qq glossomat >"$work/apt-remove.log" 2>&1 ||
    { cat "$work/apt-remove.log"; fail "apt-get remove --purge failed"; }
  # shellcheck disable=SC2016  # dpkg-query's field, not the shell's
  in_root dpkg-query -W -f='${db:Status-Abbrev}' glossomat 2>/dev/null | grep -q '^i' &&
    fail "glossomat is still installed after the purge"
  # A folder of the package may stay only while it holds others' files.
  while read -r path; do
    [[ -e $root$path || -L $root$path ]] || continue
    [[ -d $root$path && -n $(ls -A "$root$path") ]] ||
      fail "$path is left behind after apt-get remove --purge"
  done <"$work/installed"
  note "apt-get remove --purge left none of its $(wc -l <"$work/installed") paths behind"
  unmount
  rm -rf --one-file-system "$root"
else
  note "no Debian 12 root here: unpacking with dpkg -x and checking the dependencies instead"
  prefix=$work/prefix
  dpkg -x "$deb" "$prefix"
  dpkg-deb -I "$deb" >"$work/info"
  depends=$(sed -n 's/^ Depends: //p' "$work/info")
  [[ -n $depends ]] || fail "dpkg-deb -I shows no dependencies"
  # Each dependency, or one of its alternatives, must be installed at a version it allows.
  IFS=, read -ra clauses <<<"$depends"
  for clause in "${clauses[@]}"; do
    met=
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
      alternative=${alternative//[()]/ }
      read -r name relation wanted <<<"$alternative"
      have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || continue
      [[ -z $relation ]] || dpkg --compare-versions "$have" "$relation" "$wanted" || continue
      met=yes
    done
    [[ -n $met ]] || fail "the dependency '$clause' is not met here"
  done
  run_unpacked() { PATH="$prefix/usr/bin:$PATH" "$@"; }
  check_programs run_unpacked "$prefix" "$work/text.txt"
fi
note "passed"
