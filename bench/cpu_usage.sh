#!/usr/bin/env bash
# CPU use of the running program and of its X server over a stretch of
# time, each as a percentage of one core, read from /proc.
#
#   bench/cpu_usage.sh [seconds] [still|moving|both]
#
# Needs an X server in DISPLAY (e.g. Xvfb) and a built build/app/tinquor.
# The X server is the process listening on DISPLAY's socket (or
# $XSERVER_PID). "moving" steps the pointer over a patterned window every
# 20 ms, so every tick finds a new colour; "still" leaves it over the
# pattern. "both" measures still, then moving.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
mode=${2:-both}
bin=${TINQUOR_BIN:-$root/build/app/tinquor}
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}

xserver=${XSERVER_PID:-$(ss -xlpn 2>/dev/null | grep -F "/tmp/.X11-unix/X$display_number " |
  sed -n 's/.*pid=\([0-9]*\).*/\1/p' | head -n1)}
[ -n "$xserver" ] || { echo "no X server found for DISPLAY=$DISPLAY (set XSERVER_PID)" >&2; exit 1; }

cfg=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$cfg"; }
trap cleanup EXIT

# A pattern to move over: a window of vertical stripes of many colours.
/usr/bin/convert -size 400x300 plasma:fractal "$cfg/pattern.png"
display -geometry +600+50 -backdrop -background black "$cfg/pattern.png" >/dev/null 2>&1 &
pids+=($!)
XDG_CONFIG_HOME=$cfg "$bin" >/dev/null 2>&1 &
pid=$!
pids+=($pid)
sleep 3
xdotool mousemove 700 150

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

measure() {
  local what=$1 p0 x0 x t0
  p0=$(ticks "$pid")
  x0=$(ticks "$xserver")
  t0=$(date +%s.%N)
  if [ "$what" = moving ]; then
    # One xdotool for all the moves: a client connecting 50 times a second
    # would cost the X server more than the program does.
    local moves=() i
    x=600
    for ((i = 0; i < seconds * 50; i++)); do
      x=$(( x >= 990 ? 610 : x + 7 ))
      moves+=(mousemove $x $(( 60 + (x * 3) % 280 )) sleep 0.02)
    done
    xdotool "${moves[@]}"
  else
    sleep "$seconds"
  fi
  awk -v p="$(( $(ticks "$pid") - p0 ))" -v x="$(( $(ticks "$xserver") - x0 ))" -v hz="$hz" \
      -v t0="$t0" -v t1="$(date +%s.%N)" \
      -v w="$what" 'BEGIN { s = t1 - t0; printf "%-6s program %.2f%%  X server %.2f%%  together %.2f%% of one core over %.1f s\n",
                             w, 100 * p / hz / s, 100 * x / hz / s, 100 * (p + x) / hz / s, s }'
}

case "$mode" in
  both) measure still; measure moving ;;
  *) measure "$mode" ;;
esac
