#!/usr/bin/env bash
# Checks that the test command leaves the desktop it is started from alone:
# an X server stands in for the caller's desktop, with a known pointer
# position and clipboard text; the end-to-end tests run from it as a user
# would run them, and afterwards the pointer and the clipboard must be as
# they were.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-isolation.XXXXXX")
. "$root/scripts/xvfb.sh"
clip_pid=
cleanup() {
  if [ -n "$clip_pid" ]; then kill "$clip_pid" 2>/dev/null || true; fi
  stop_x_server
  rm -rf "$dir"
}
trap cleanup EXIT

# The stand-in desktop (a server that never resets keeps the pointer and the
# clipboard when its last client leaves).
start_xvfb "$dir" -screen 0 800x600x24

xdotool mousemove 123 45
printf 'the user'"'"'s clipboard' | xclip -selection clipboard -loops 0 2>/dev/null &
clip_pid=$!
sleep 0.3

tests=0
bash "$root/scripts/test.sh" -L e2e "$@" || tests=$?

pointer=$(xdotool getmouselocation --shell | grep -E '^[XY]=' | tr '\n' ' ')
clipboard=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$tests" = 0 ] || echo "the tests failed (status $tests)" >&2
untouched=1
[ "$pointer" = "X=123 Y=45 " ] || { echo "the caller's pointer moved: $pointer" >&2; untouched=0; }
[ "$clipboard" = "the user's clipboard" ] || { echo "the caller's clipboard changed: '$clipboard'" >&2; untouched=0; }
[ "$untouched" = 0 ] || echo "the caller's pointer and clipboard were left alone"
[ "$tests" = 0 ] && [ "$untouched" = 1 ]
