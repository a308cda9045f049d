#!/bin/sh
# Starts the real program on a file under a real X server with the
# accessibility bus, and reads the input's text back over AT-SPI as a screen
# reader would: its count, its text with CR LF line breaks, its caret.
set -eu
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xvfb.sh"
if ! command -v xvfb-run >/dev/null || ! command -v dbus-run-session >/dev/null ||
   [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "accessible text: xvfb-run, dbus, at-spi2-core and python3-pyatspi are needed" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Кот и пёс\nвторая строка\n' > "$work/text.txt"
cat > "$work/session.sh" <<SESSION
/usr/libexec/at-spi-bus-launcher --launch-immediately &
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" "$work/text.txt" &
app=\$!
/usr/bin/python3 "$here/read_accessible_text.py" 'Текст для анализа' > "$work/read.txt"
status=\$?
kill \$app
exit \$status
SESSION
under_xvfb 1024x768x24 dbus-run-session -- sh "$work/session.sh" 2>/dev/null
expected=$(printf '26\nКот и пёс|вторая строка|\n0')
if [ "$(cat "$work/read.txt")" != "$expected" ]; then
  echo "accessible text: read back" >&2
  cat "$work/read.txt" >&2
  exit 1
fi
echo "accessible text: passed"
