#!/usr/bin/env bash
# CPU use on a GNOME desktop following the pointer through a screen cast:
# the program, gnome-shell, PipeWire, Xwayland and the driving tool, each as
# a percentage of one core over a stretch with the pointer still and one
# with it moving. Runs inside the test session on a 1920 x 1080 monitor:
#
#   TINQUOR_GNOME_MONITOR=1920x1080 scripts/gnome-session.sh bench/cpu_usage_gnome.sh [seconds]
#
# The program is build/app/tinquor (or $TINQUOR_BIN); the share dialog is
# answered by the session's tool, which also moves the pointer (a step every
# 20 ms over blocks of known colours) and whose own cost is shown apart.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
bin=${TINQUOR_BIN:-$root/build/app/tinquor}
hz=$(getconf CLK_TCK)

coproc TOOL { "$TINQUOR_GNOME_TOOL"; }
tool() {
  echo "$1" >&"${TOOL[1]}"
  local reply
  read -r reply <&"${TOOL[0]}"
  [[ $reply == ok* ]] || { echo "tool: $1: $reply" >&2; exit 1; }
}

tool "colours on"
"$bin" >/dev/null 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
tool share
tool "move 200 300"
sleep 3

# The session's own processes, by name.
of() { pgrep -x "$1" -U "$(id -u)" | head -n1; }
shell=$(of gnome-shell)
pipewire=$(of pipewire)
xwayland=$(of Xwayland || true)
driver=$(pgrep -f gnome-tool.py -U "$(id -u)" | head -n1)
ticks() { [ -n "${1:-}" ] && awk '{print $14 + $15}' "/proc/$1/stat" || echo 0; }

measure() {
  local what=$1 names=(program gnome-shell pipewire Xwayland tool) procs=("$program" "$shell" "$pipewire" "$xwayland" "$driver")
  local before=() i t0 x y
  for i in "${!procs[@]}"; do before[i]=$(ticks "${procs[i]}"); done
  t0=$(date +%s.%N)
  if [ "$what" = moving ]; then
    x=100
    for ((i = 0; i < seconds * 50; i++)); do
      x=$(( x >= 1800 ? 120 : x + 7 ))
      y=$(( 100 + (x * 3) % 880 ))
      tool "move $x $y"
      sleep 0.02
    done
  else
    sleep "$seconds"
  fi
  local s
  s=$(awk -v t0="$t0" -v t1="$(date +%s.%N)" 'BEGIN { print t1 - t0 }')
  printf '%-6s over %.1f s:' "$what" "$s"
  for i in "${!procs[@]}"; do
    awk -v d="$(( $(ticks "${procs[i]}") - before[i] ))" -v hz="$hz" -v s="$s" -v n="${names[i]}" \
      'BEGIN { printf "  %s %.2f%%", n, 100 * d / hz / s }'
  done
  echo
}

measure still
measure moving
