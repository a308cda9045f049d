# Sourced by the test scripts that drive the real window under a real X
# server (Xvfb), and by run_under_xvfb.sh for the test programs that only need
# one; plain sh, so that sh and bash scripts alike can use it.

# need_tools WHO TOOL...: stops the test, naming the first tool not installed.
need_tools() {
  who=$1
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 ||
      { echo "$who: $tool is needed; scripts/install-deps.sh installs it" >&2; exit 1; }
  done
}

# under_xvfb SCREEN COMMAND...: runs COMMAND with DISPLAY set to a new X server
# on a free display number, its one screen SCREEN (width x height x depth).
# -noreset keeps the server as it is while the program's windows come and go.
under_xvfb() {
  screen=$1
  shift
  xvfb-run -a -s "-screen 0 $screen -noreset" "$@"
}

# glossomat_window: prints the id of the program's main window once it is
# mapped; fails after ten seconds without it.
glossomat_window() {
  for _ in $(seq 1 100); do
    id=$(xdotool search --name '^ Glossomat v 1\.00$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
