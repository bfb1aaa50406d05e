#!/usr/bin/env bash
# Runs a command inside a private headless sway session, as a user would see
# a wlroots desktop: a session bus, PipeWire, the desktop portal with the wlr
# and gtk back ends (Screenshot.PickColor shows slurp, the user clicks).
#
#   scripts/wayland-session.sh COMMAND [ARGUMENTS...]
#
# Exits with COMMAND's status, or, saying why, when the session's pieces are
# not installed or the session does not start: with 77 (a skip for ctest), or
# with 1 when CI is set (scripts/suite-unavailable.sh). Started
# as root, the whole session and COMMAND run as the unprivileged uid/gid
# 65534 (sway refuses root); otherwise as the caller. Every process it starts
# is stopped again and its folder removed, also on failure or a signal.
#
# COMMAND sees, besides the caller's other variables:
#   WAYLAND_DISPLAY, SWAYSOCK, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS
#   XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=sway
#   HOME, XDG_CONFIG_HOME, TMPDIR     fresh folders of the session's own
#   XCURSOR_PATH, XCURSOR_THEME, XCURSOR_SIZE   a cursor theme that draws
#                                     nothing, so screenshots show no pointer
#   TINQUOR_WAYLAND_BACKGROUND        the background picture (PNG)
#   TINQUOR_TEST_POINTER              passed on as the caller gave it (the
#                                     path of tinquor-test-pointer)
# and no DISPLAY, QT_QPA_PLATFORM or other desktop's variables: a program
# starts as it would on a sway desktop.
#
# The screen: one output, HEADLESS-1, 1024 x 768 at scale 1, no pointer
# image. Windows have neither borders nor title bars, so a window's content
# is exactly the rectangle `swaymsg -t get_tree` gives; fixed-size windows
# float centred (a 520 x 402 one at 252,183). The background is the blocks
# of flat colour of tests/data/colour-blocks.txt; the session does not start
# (a failure, never a skip) when that file is missing or broken.
# shellcheck disable=SC2317  # the clean-up and the probes run from traps and wait_for
set -uo pipefail

# shellcheck source=scripts/session-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/session-lib.sh"
# shellcheck source=scripts/colour-blocks.sh
. "$(dirname "${BASH_SOURCE[0]}")/colour-blocks.sh"
session_opening "$@"

portal_libexec=/usr/libexec
portal_files=/usr/share/xdg-desktop-portal/portals
for tool in sway swaymsg swaybg grim slurp dbus-daemon dbus-send pipewire wireplumber convert setpriv; do
  command -v "$tool" >/dev/null || suite_unavailable "$tool is not installed"
done
for program in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
  [ -x "$portal_libexec/$program" ] || suite_unavailable "$portal_libexec/$program is not installed"
done
for file in wlr.portal gtk.portal; do
  [ -f "$portal_files/$file" ] || suite_unavailable "$portal_files/$file is not installed"
done

# Start-up as a whole gets 90 seconds (a few on an idle machine).
session_begin wayland 90
mkdir -p "$base/config/xdg-desktop-portal-wlr"

# The background.
background=$base/background.png
colour_blocks >/dev/null || {
  say "the background's colour blocks cannot be read"
  exit 1
}
draw_colour_blocks "$background" || suite_unavailable "convert cannot draw the background"

write_invisible_cursors

cat >"$base/sway.conf" <<EOF
output HEADLESS-1 resolution 1024x768 position 0 0 scale 1 bg "$background" center #46505A
default_border none
default_floating_border none
xwayland disable
seat * xcursor_theme tinquor-invisible 24
EOF
cat >"$base/config/xdg-desktop-portal-wlr/config" <<'EOF'
[screencast]
output_name=HEADLESS-1
chooser_type=none
EOF
# The portal reads only these two: wlr gives Screenshot and ScreenCast, gtk
# the Access the Screenshot portal needs to be offered at all.
cp "$portal_files/wlr.portal" "$portal_files/gtk.portal" "$base/portals/"
# A bus of the session's own that starts nothing by itself.
write_bus_config bus

# The session's environment, for everything started from here on.
session_enter
export SWAYSOCK=$run/sway.sock XDG_CURRENT_DESKTOP=sway TINQUOR_WAYLAND_BACKGROUND=$background



bus_has() {
  quick dbus-send --session --print-reply=literal --reply-timeout=2000 --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}
portal_has_screenshot() {
  quick dbus-send --session --print-reply=literal --reply-timeout=2000 \
    --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
    org.freedesktop.DBus.Introspectable.Introspect |
    grep -q 'interface name="org.freedesktop.portal.Screenshot"'
}
# shows X Y RRGGBB: grim reads that colour at layout pixel X,Y.
shows() {
  [ "$(quick grim -g "$1,$2 1x1" -t ppm - | tail -c 3 | od -An -tx1 | tr -d ' \n' | tr a-f A-F)" = "$3" ]
}

start bus dbus-daemon --nofork --nopidfile --config-file="$base/bus.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman start sway sway -c "$base/sway.conf"
start pipewire pipewire

wait_for "no session bus" bus test -S "$run/bus"
wait_for "sway does not answer" sway quick swaymsg -t get_outputs
for socket in "$run"/wayland-*; do
  case "$socket" in *.lock) ;; *) export WAYLAND_DISPLAY=${socket##*/} ;; esac
done
[ -n "${WAYLAND_DISPLAY:-}" ] || suite_unavailable "sway runs but has no Wayland socket in $run"
wait_for "PipeWire does not listen" pipewire test -S "$run/pipewire-0"

start wireplumber wireplumber
start portal_wlr "$portal_libexec/xdg-desktop-portal-wlr" -c "$XDG_CONFIG_HOME/xdg-desktop-portal-wlr/config"
GDK_BACKEND=wayland GSETTINGS_BACKEND=memory GTK_A11Y=none NO_AT_BRIDGE=1 \
  start portal_gtk "$portal_libexec/xdg-desktop-portal-gtk"
wait_for "xdg-desktop-portal-wlr is not on the bus" portal_wlr bus_has org.freedesktop.impl.portal.desktop.wlr
wait_for "xdg-desktop-portal-gtk is not on the bus" portal_gtk bus_has org.freedesktop.impl.portal.desktop.gtk
XDG_DESKTOP_PORTAL_DIR=$base/portals start portal "$portal_libexec/xdg-desktop-portal"
wait_for "the portal offers no Screenshot" portal portal_has_screenshot
# swaybg has drawn the background once the first block shows.
read -r x0 y0 x1 y1 colour < <(colour_blocks)
wait_for "the background is not shown" sway shows $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) "$colour"
alive "${pid_of[wireplumber]}" || suite_unavailable "wireplumber stopped: $(tail -n 5 "$base/logs/wireplumber.log")"

run_command "$@"
