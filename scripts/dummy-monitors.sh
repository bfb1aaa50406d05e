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
# Qt told to scale RIGHT by 2 and LEFT by 1). Exits with the command's
# status; or, saying why, when Xorg cannot start here or does not show the
# two monitors: with 77 (a skip for ctest), or with 1 when CI is set
# (scripts/suite-unavailable.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/suite-unavailable.sh"
layout=$1
shift
command -v Xorg >/dev/null || suite_unavailable "Xorg is not installed"
dir=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-monitors.XXXXXX")
. "$root/scripts/xvfb.sh"
cleanup() {
  stop_x_server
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

start_x_server "$dir" Xorg -config "$dir/xorg.conf" -configdir "$dir/conf.d" -logfile "$dir/xorg.log" ||
  suite_unavailable "Xorg with the dummy driver did not start"

# The monitor holding the real output is the one Qt takes as primary.
output=$(xrandr | awk '/ connected/ { print $1; exit }')
case "$layout" in
  left-primary) left=$output right=none ;;
  right-primary | mixed-scales) left=none right=$output ;;
  *) echo "unknown layout $layout" >&2; exit 2 ;;
esac
xrandr --setmonitor LEFT 1280/338x1024/270+0+0 "$left" >/dev/null
xrandr --setmonitor RIGHT 1920/508x1080/286+1280+0 "$right" >/dev/null
monitors=$(xrandr --listmonitors | sed -n 's/^Monitors: *//p')
[ "$monitors" = 2 ] || suite_unavailable "the X server shows ${monitors:-no} monitors, not two: $(xrandr --listmonitors | tr '\n' ' ')"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
if [ "$layout" = mixed-scales ]; then
  export QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2"
fi
export TINQUOR_MONITOR_LAYOUT=$layout
"$@"
