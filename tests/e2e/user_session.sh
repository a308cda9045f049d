#!/usr/bin/env bash
# A user's session with the real program under a real X server (Xvfb): types
# Russian text and pastes more, clicks the three buttons where the window's
# layout puts them, reads what they copied with xclip, and clicks the banner
# with a stub browser on PATH. The figures and the list must be the ones
# glossomat-cli gives for the same text. Last, it starts the program with a
# file to open. Screenshots go to ARTEFACTS.
# Usage: user_session.sh GLOSSOMAT GLOSSOMAT_CLI HOME_PAGE ARTEFACTS
set -euo pipefail
source "$(dirname "$0")/../support/xvfb.sh"
if [[ ${1:-} != --inside ]]; then
  need_tools e2e xvfb-run xdotool xclip setxkbmap import
  mkdir -p "$4"
  under_xvfb 1024x768x24 "$0" --inside "$@"
  exit
fi
shift
program=$1 cli=$2 home_page=$3 artefacts=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "e2e: $*" >&2; exit 1; }

# A browser that only writes down what it was asked to open.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened-urls"
STUB
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
unset QT_QPA_PLATFORM

setxkbmap -layout us,ru
"$program" &
pid=$!
find_window() {
  window=$(glossomat_window) || fail "the window did not appear"
}
find_window
sleep 0.5
import -window "$window" "$artefacts/e2e-idle.png"

# Client-area positions from the window's layout: the banner is 0..92 high,
# the input 92..240, the buttons' row 415..440 (panel at 240, buttons at 175).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
input=(329 166) banner=(329 46)
analyse=(116 427) copy_figures=(331 427) copy_list=(544 427)
clipboard() { xclip -o -selection clipboard; }

typed='Мама мыла раму.'
pasted=' Кот, кот и cat: 12 котов.'
click "${input[@]}"
# xdotool types a character outside the current keymap by remapping a key
# just before pressing it; on a busy machine the program can read the key
# before the new mapping and miss it. So the typing is checked through the
# program's own copy command and, if a key went missing, typed again.
for attempt in 1 2 3; do
  xdotool key ctrl+a Delete
  xdotool type --delay 40 "$typed"
  sleep 0.3
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  [[ $(clipboard) == "$typed" ]] && break
  echo "e2e: typing attempt $attempt gave '$(clipboard)'" >&2
  [[ $attempt -lt 3 ]] || fail "typed '$typed', the input holds '$(clipboard)'"
done
xdotool key ctrl+End
printf '%s' "$pasted" | xclip -i -selection clipboard
xdotool key ctrl+v
sleep 0.3
click "${analyse[@]}"
sleep 0.5
import -window "$window" "$artefacts/e2e-analysed.png"

# What the command-line companion says about the same text.
printf '%s%s' "$typed" "$pasted" >"$work/text.txt"
"$cli" "$work/text.txt" >"$work/expected.txt"
expected_figures=$(sed -n '1p;3p' "$work/expected.txt")
expected_list=$(sed '1,15d' "$work/expected.txt")

click "${copy_figures[@]}"
[[ $(clipboard) == "$expected_figures" ]] ||
  fail "copied figures: got '$(clipboard)', expected '$expected_figures'"
click "${copy_list[@]}"
[[ $(clipboard) == "$expected_list" ]] ||
  fail "copied list: got '$(clipboard)', expected '$expected_list'"

# The list's rich flavour is a two-column table: its first row is the list's first line.
first=$(head -n1 <<<"$expected_list")
row="<tr><td>${first% - *}</td><td>${first##* - }</td></tr>"
html=$(xclip -o -selection clipboard -t text/html)
[[ $html == *"<table>"*"$row"* ]] || fail "copied list as HTML has no row '$row': $html"

click "${banner[@]}"
for _ in $(seq 1 50); do [[ -s $work/opened-urls ]] && break; sleep 0.1; done
[[ $(cat "$work/opened-urls" 2>/dev/null) == "$home_page" ]] ||
  fail "the banner opened '$(cat "$work/opened-urls" 2>/dev/null)', expected '$home_page'"

kill -0 "$pid" || fail "the program is gone"

# Closing the window while a long analysis runs: the analysis finishes, then
# the window closes and the program ends of itself, successfully.
# 230,000 lines of 30 characters: 7.4 million code units with CR LF.
yes 'Мама мыла раму, а кот ел кашу.' | head -n 230000 >"$work/long.txt" || true  # yes: SIGPIPE
xclip -i -selection clipboard "$work/long.txt"
click "${input[@]}"
xdotool key ctrl+a ctrl+v
sleep 4
xdotool mousemove --window "$window" "${analyse[@]}" click 1
"$here/send_close_request.py" "$window"  # at once, while the analysis runs
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after its window was closed"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"

# Started with a file, as the desktop starts it: a one-sentence windows-1251
# file ends up in the input as its text.
printf 'Мама мыла раму, а кот ел кашу.' | iconv -f UTF-8 -t CP1251 >"$work/cp1251.txt"
"$program" "$work/cp1251.txt" &
pid=$!
find_window
sleep 0.5
click "${input[@]}"
xdotool key ctrl+a ctrl+c
sleep 0.3
[[ $(clipboard) == 'Мама мыла раму, а кот ел кашу.' ]] ||
  fail "started with a windows-1251 file, the input holds '$(clipboard)'"
import -window "$window" "$artefacts/e2e-opened-file.png"
"$here/send_close_request.py" "$window"
wait "$pid" || fail "the program started with a file ended with status $?"
echo "e2e: passed; screenshots in $artefacts"
