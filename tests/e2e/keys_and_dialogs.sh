#!/usr/bin/env bash
# The real program under a real X server (Xvfb), at scale 1 and at
# QT_SCALE_FACTOR=2, driven with xdotool: Ctrl+Enter analyses, Shift+F10 and
# the Menu key open one context menu each (both editors), Ctrl+O and Ctrl+S
# open the file dialogs, Ctrl+S saves an Excel workbook whose sheet holds the
# words as text and the counts as numbers, a second save asks before replacing
# the file, and a file that is not text is refused with a message.
# Screenshots of each go to ARTEFACTS (keys-*-1x.png, keys-*-2x.png), and one
# of the idle window at 1.5 (keys-idle-1.5x.png).
# Usage: keys_and_dialogs.sh GLOSSOMAT ARTEFACTS
set -euo pipefail
source "$(dirname "$0")/../support/xvfb.sh"
if [[ ${1:-} != --inside ]]; then
  need_tools keys xvfb-run xdotool xclip xwininfo import python3
  mkdir -p "$2"
  under_xvfb 1600x1200x24 "$0" --inside "$@"
  exit
fi
shift
program=$(realpath "$1") artefacts=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "keys: $*" >&2; exit 1; }
unset QT_QPA_PLATFORM
export LANG=C.UTF-8 LC_ALL=C.UTF-8  # not a Russian locale: Qt's texts must be Russian anyway

# Visible windows of the program: the main window, then a menu or dialog each.
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
wait_windows() {  # wait_windows COUNT WHAT
  for _ in $(seq 1 50); do [[ $(windows) -eq $1 ]] && return 0; sleep 0.1; done
  fail "$2: expected $1 visible windows, saw $(windows)"
}
shot() { sleep 0.4; import -window root "$artefacts/keys-$1-${scale}x.png"; }
# Without a window manager the input focus stays where a closed dialog left it.
focus_window() { xdotool windowfocus --sync "$window"; sleep 0.2; }

session() {
  scale=$1
  cd "$work"
  rm -f list.xlsx
  # Something for the open dialog to list, its sizes in Russian.
  printf 'Мама мыла раму.' >short.txt
  head -c 14000000 /dev/zero | tr '\0' 'a' >long.txt
  QT_SCALE_FACTOR=$scale "$program" &
  pid=$!
  window=$(glossomat_window) || fail "the window did not appear"
  sleep 0.5
  focus_window
  base=$(windows)

  # The input has the focus at start; Ctrl+Enter analyses what was pasted.
  printf 'Мама мыла раму, true true 12 раму\nвторая строка' | xclip -i -selection clipboard
  xdotool key ctrl+v
  sleep 0.3
  xdotool key ctrl+Return
  sleep 0.5
  xdotool key Tab Tab Tab Tab  # the list
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  list=$(xclip -o -selection clipboard)
  [[ $list == *"раму - 2"*"true - 2"* ]] || fail "Ctrl+Enter: the list is '$list'"
  shot analysed

  # The list's menu by Shift+F10, the input's by the Menu key: one menu each.
  xdotool key shift+F10
  wait_windows $((base + 1)) "Shift+F10 in the list"
  shot list-menu
  xdotool key Escape
  wait_windows "$base" "Escape from the list's menu"
  xdotool key Tab  # back to the input
  xdotool key Menu
  wait_windows $((base + 1)) "the Menu key in the input"
  shot input-menu
  xdotool key Escape
  sleep 0.5
  wait_windows "$base" "Escape from the input's menu"

  # Ctrl+O: the open dialog, in Russian.
  xdotool key ctrl+o
  wait_windows $((base + 1)) "Ctrl+O"
  shot open-dialog
  xdotool key Escape
  wait_windows "$base" "Escape from the open dialog"
  focus_window

  # Ctrl+S: the save dialog offers the workbook first; a bare name gets .xlsx.
  xdotool key ctrl+s
  wait_windows $((base + 1)) "Ctrl+S"
  shot save-dialog
  xdotool key ctrl+a
  xdotool type --delay 30 "$work/list"
  xdotool key Return
  wait_windows "$base" "saving"
  for _ in $(seq 1 50); do [[ -s list.xlsx ]] && break; sleep 0.1; done
  python3 "$here/check_workbook.py" list.xlsx ||
    fail "the saved workbook does not read back as the list"
  cp list.xlsx "$artefacts/keys-list-${scale}x.xlsx"

  # Saving again under the same name asks before replacing it; No keeps it.
  focus_window
  xdotool key ctrl+s
  wait_windows $((base + 1)) "Ctrl+S again"
  xdotool key ctrl+a
  xdotool type --delay 30 "$work/list.xlsx"
  xdotool key Return
  wait_windows $((base + 2)) "the question whether to replace the file"
  shot replace-question
  xdotool key Escape
  wait_windows $((base + 1)) "answering no"
  xdotool key Escape
  wait_windows "$base" "cancelling the second save"

  "$here/send_close_request.py" "$window"
  wait "$pid" || fail "the program ended with status $?"

  # A file that is not text: refused with a message over the window.
  head -c 64 /dev/urandom | sed '1s/^/\x89PNG\r\n\x1a\n/' >picture.png
  QT_SCALE_FACTOR=$scale "$program" picture.png &
  pid=$!
  for _ in $(seq 1 100); do [[ $(windows) -ge 2 ]] && break; sleep 0.1; done
  [[ $(windows) -ge 2 ]] || fail "no message for a file that is not text"
  shot refused-file
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

# At 1.5 only a look: the banner drawn for it, the scroll-bar corners closed.
idle_at() {
  scale=$1
  QT_SCALE_FACTOR=$scale "$program" &
  pid=$!
  for _ in $(seq 1 100); do [[ $(windows) -ge 1 ]] && break; sleep 0.1; done
  [[ $(windows) -ge 1 ]] || fail "the window did not appear at scale $scale"
  shot idle
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

session 1
session 2
idle_at 1.5
echo "keys: passed; screenshots in $artefacts"
