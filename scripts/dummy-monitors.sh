#!/usr/bin/env bash
# Runs a command on an X server of its own that shows two monitors side by
# side, as RandR monitors of one screen (Xorg's dummy video driver):
#
#   scripts/dummy-monitors.sh LAYOUT command [arguments...]
#
#   LEFT  1280 x 1024 at +0+0
#   RIGHT 1920 x 1080 at +1280+0   (the strip below LEFT is no monitor's)
#
# LAYOUT: left-primary, right-primary, or mixed-scales (RIGHT primary, and
# Qt told to scale RIGHT by 2 and LEFT by 1). Exits 77 (a skip for ctest)
# when Xorg cannot be started here; otherwise with the command's status.
set -euo pipefail
layout=$1
shift
command -v Xorg >/dev/null || { echo "Xorg is not installed" >&2; exit 77; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-monitors.XXXXXX")
xorg_pid=
cleanup() {
  if [ -n "$xorg_pid" ]; then
    kill "$xorg_pid" 2>/dev/null || true
    wait "$xorg_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

mkdir "$dir/conf.d"
cat >"$dir/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "3200x1080" 100.0 3200 3208 3240 3280 1080 1081 1084 1090
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3200 1080
    Modes "3200x1080"
  EndSubSection
EndSection
CONF

exec 3>"$dir/display"
Xorg -displayfd 3 -config "$dir/xorg.conf" -configdir "$dir/conf.d" -noreset -nolisten tcp \
  -logfile "$dir/xorg.log" >"$dir/xorg.out" 2>&1 &
xorg_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
if [ ! -s "$dir/display" ]; then
  echo "Xorg with the dummy driver did not start:" >&2
  tail -n 20 "$dir/xorg.out" >&2 || true
  exit 77
fi
export DISPLAY=":$(head -n1 "$dir/display")"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The monitor holding the real output is the one Qt takes as primary.
output=$(xrandr | awk '/ connected/ { print $1; exit }')
case "$layout" in
  left-primary) left=$output right=none ;;
  right-primary | mixed-scales) left=none right=$output ;;
  *) echo "unknown layout $layout" >&2; exit 2 ;;
esac
xrandr --setmonitor LEFT 1280/338x1024/270+0+0 "$left" >/dev/null
xrandr --setmonitor RIGHT 1920/508x1080/286+1280+0 "$right" >/dev/null
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
if [ "$layout" = mixed-scales ]; then
  export QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2"
fi
export TINQUOR_MONITOR_LAYOUT=$layout
set +e
"$@"
status=$?
set -e
exit "$status"
