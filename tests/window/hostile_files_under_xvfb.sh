#!/usr/bin/env bash
# Starts the real program under a real X server on files that used to keep
# its window from answering: a FIFO that no program writes to, and
# /dev/zero. Each time the window must come up and answer within a bound: a
# close request ends the program while the FIFO is waited on, and /dev/zero
# ends in a message that the file is too long. The bounds are generous (the
# machine may be busy); what is checked is that the answer comes at all.
# Usage: hostile_files_under_xvfb.sh PROGRAM ARTEFACTS SEND_CLOSE_REQUEST
set -euo pipefail
program=$1
artefacts=$2
closer=$3
mkdir -p "$artefacts"
source "$(dirname "$0")/../support/xvfb.sh"
need_tools "hostile files" xvfb-run xwininfo import python3

cat >"$artefacts/hostile-files-inner.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
program=$1
artefacts=$2
closer=$3
unset QT_QPA_PLATFORM
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT

# The id of the first window of the program titled exactly $1, waiting up to
# $2 seconds. (Its windows carry the class "glossomat"; the client leader
# window is titled "Glossomat" too but has none.)
window_titled() {
  local title=$1 seconds=$2 line
  for _ in $(seq 1 $((seconds * 10))); do
    line=$(xwininfo -root -tree | grep -F "\"$title\": (\"glossomat\"" | head -n1 || true)
    if [ -n "$line" ]; then awk '{print $1}' <<<"$line"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the program to end.
ended_within() {
  for _ in $(seq 1 $(($1 * 10))); do
    kill -0 $pid 2>/dev/null || { wait $pid 2>/dev/null || true; pid=; return 0; }
    sleep 0.1
  done
  return 1
}

mkfifo "$work/fifo"
"$program" "$work/fifo" &
pid=$!
main=$(window_titled " Glossomat v 1.00" 20) || { echo "hostile files: no window on a FIFO" >&2; exit 1; }
sleep 1
import -window root "$artefacts/glossomat-reading-fifo.png"
python3 "$closer" "$main"
ended_within 10 || { echo "hostile files: closing did not end the wait on a FIFO" >&2; exit 1; }
echo "hostile files: a FIFO with no writer: the window came up and closed"

"$program" /dev/zero &
pid=$!
main=$(window_titled " Glossomat v 1.00" 20) || { echo "hostile files: no window on /dev/zero" >&2; exit 1; }
box=$(window_titled "Glossomat" 30) || { echo "hostile files: /dev/zero was not refused" >&2; exit 1; }
import -window root "$artefacts/glossomat-refused-dev-zero.png"
python3 "$closer" "$box"
for _ in $(seq 1 100); do
  xwininfo -root -tree | grep -qF "$box " || break
  sleep 0.1
done
if xwininfo -root -tree | grep -qF "$box "; then
  import -window root "$artefacts/glossomat-message-not-closed.png"
  echo "hostile files: the message did not close" >&2
  exit 1
fi
python3 "$closer" "$main"
ended_within 10 || { echo "hostile files: the window did not close after /dev/zero" >&2; exit 1; }
echo "hostile files: /dev/zero was refused and the window closed"
INNER
chmod +x "$artefacts/hostile-files-inner.sh"
under_xvfb 1024x768x24 "$artefacts/hostile-files-inner.sh" "$program" \
  "$artefacts" "$closer"
