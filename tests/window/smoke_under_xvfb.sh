#!/usr/bin/env bash
# Starts the real program under a real X server, checks that its window comes
# up with a 658 x 462 client area, and saves a screenshot as an artefact.
set -euo pipefail
program=$1
artefacts=$2
mkdir -p "$artefacts"
source "$(dirname "$0")/../support/xvfb.sh"
need_tools smoke xvfb-run xwininfo import

cat >"$artefacts/smoke-inner.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
program=$1
artefacts=$2
unset QT_QPA_PLATFORM
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if xwininfo -root -tree | grep -q '" Glossomat v 1.00"'; then break; fi
  sleep 0.1
done
line=$(xwininfo -root -tree | grep '" Glossomat v 1.00"' | head -n1)
[ -n "$line" ] || { echo "smoke: the window did not appear" >&2; exit 1; }
id=$(awk '{print $1}' <<<"$line")
info=$(xwininfo -id "$id")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
echo "smoke: window $id is ${width} x ${height}"
sleep 0.5
import -window root "$artefacts/glossomat-idle.png"
[ "$width" = 658 ] && [ "$height" = 462 ] || { echo "smoke: expected 658 x 462" >&2; exit 1; }
kill $pid
wait $pid 2>/dev/null || true
trap - EXIT
echo "smoke: passed, screenshot in $artefacts/glossomat-idle.png"
INNER
chmod +x "$artefacts/smoke-inner.sh"
under_xvfb 1024x768x24 "$artefacts/smoke-inner.sh" "$program" "$artefacts"
