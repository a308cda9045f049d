#!/usr/bin/env bash
# Installs what building and testing Glossomat needs on Debian 12, as root.
# Packages already present are left alone; apt-get runs only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build git pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n libxlsxwriter-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libutfcpp-dev libuchardet-dev libicu-dev libstemmer-dev
  clang-format clang-tidy clang libclang-rt-14-dev time hyperfine python3 strace
  xvfb xauth x11-utils x11-apps imagemagick xdotool xclip x11-xkb-utils
  fonts-dejavu-core fonts-liberation2 fonts-liberation
  desktop-file-utils appstream
  dbus at-spi2-core python3-pyatspi
  hunspell-ru hunspell-en-us hunspell-tools libhunspell-dev
  python3-distributed
  locales
  dpkg-dev file lintian debootstrap debian-archive-keyring
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing packages: ${missing[*]}; run as root to install them" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A Russian locale, for the tests that save files as a Russian user's
# program runs (its numbers written with decimal commas by the C library).
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: the locale ru_RU.UTF-8 is missing; run as root to generate it" >&2
    exit 1
  fi
  echo "install-deps: generating the locale ru_RU.UTF-8"
  localedef -i ru_RU -c -f UTF-8 -A /usr/share/locale/locale.alias ru_RU.UTF-8
fi
