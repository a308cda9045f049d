#!/bin/sh
# For a test program that needs a real X server and nothing more around it:
#   run_under_xvfb.sh SCREEN PROGRAM [ARG...]
# runs PROGRAM under its own X server as the test scripts do (under_xvfb in
# xvfb.sh), SCREEN being width x height x depth; exits as PROGRAM does.
set -eu
. "$(dirname "$0")/xvfb.sh"
[ $# -ge 2 ] || { echo "usage: $0 SCREEN PROGRAM [ARG...]" >&2; exit 2; }
need_tools "$(basename "$2")" xvfb-run
under_xvfb "$@"
