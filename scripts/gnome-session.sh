#!/usr/bin/env bash
# Runs a command inside a private headless GNOME session (gnome-shell as the
# Wayland compositor, with Xwayland), as a user would see a GNOME desktop: a
# session bus, PipeWire, and the desktop portal with GNOME's back ends
# (ScreenCast shows GNOME's share dialog, Screenshot.PickColor the shell's
# picker).
#
#   scripts/gnome-session.sh COMMAND [ARGUMENTS...]
#
#   TINQUOR_GNOME_MONITOR=WxH   the one monitor's size (default 1024x768)
#   TINQUOR_GNOME_X11=0         no Xwayland (gnome-shell --no-x11)
#   TINQUOR_GNOME_LAYOUT=logical   monitors laid out in logical pixels, as
#                               GNOME does where fractional scales are on
#                               (its scale-monitor-framebuffer feature);
#                               by default the layout is in physical pixels
#
# Exits with COMMAND's status, or, saying why, when the session's pieces are
# not installed or the session does not start: with 77 (a skip for ctest), or
# with 1 when CI is set (scripts/suite-unavailable.sh). Started
# as root, the whole session and COMMAND run as the unprivileged uid/gid
# 65534; otherwise as the caller. Every process it starts is stopped again
# and its folder removed, also on failure or a signal.
#
# COMMAND sees, besides the caller's other variables:
#   WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS
#   DBUS_SYSTEM_BUS_ADDRESS           a second private bus, with no one on it
#   DISPLAY, XAUTHORITY               Xwayland's, unless TINQUOR_GNOME_X11=0
#   XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME
#   HOME, XDG_CONFIG_HOME, TMPDIR     fresh folders of the session's own
#   GSETTINGS_BACKEND=memory, GSETTINGS_SCHEMA_DIR   the settings the shell
#                                     runs with (see below), changes kept in
#                                     memory only
#   XCURSOR_PATH, XCURSOR_THEME, XCURSOR_SIZE   the pointer theme that draws
#                                     nothing, for X clients' own pointers
#   TINQUOR_GNOME_MONITOR             the monitor's size, WxH
#   TINQUOR_GNOME_TOOL                tests/gnome/gnome-tool.py, which moves
#                                     the pointer, clicks, types, reads the
#                                     screen, answers the share dialog and
#                                     shows blocks of known colours (see there)
# and no QT_QPA_PLATFORM or other desktop's variables: a program starts as it
# would on a GNOME desktop.
#
# The session: one virtual monitor at 0,0, scale 1. The settings differ from
# GNOME's defaults only where a test session needs it: no animations, no
# idle blanking or lock, and a pointer theme that draws nothing (every cursor
# a transparent image), so no picture of the screen shows a pointer. The
# shell starts in its overview, as GNOME does; it is closed before COMMAND
# starts, so the screen shows the desktop's background and the top bar.
#
# Nothing on the buses is started on demand: every service is started here.
# The portal reads only gnome.portal and gnome-shell.portal, and the
# permission store keeps what the portal stores (screen cast restore data)
# in HOME.
# shellcheck disable=SC2317  # the clean-up and the probes run from traps and wait_for
set -uo pipefail

# shellcheck source=scripts/session-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/session-lib.sh"
session_opening "$@"

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
monitor=${TINQUOR_GNOME_MONITOR:-1024x768}
[[ $monitor =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || {
  say "TINQUOR_GNOME_MONITOR is '$monitor', not WIDTHxHEIGHT"
  exit 2
}
x11=${TINQUOR_GNOME_X11:-1}

libexec=/usr/libexec
portal_files=/usr/share/xdg-desktop-portal/portals
for tool in gnome-shell dbus-daemon dbus-send pipewire wireplumber glib-compile-schemas setpriv; do
  command -v "$tool" >/dev/null || suite_unavailable "$tool is not installed"
done
[ "$x11" = 0 ] || command -v Xwayland >/dev/null || suite_unavailable "Xwayland is not installed"
for program in xdg-desktop-portal xdg-desktop-portal-gnome xdg-permission-store; do
  [ -x "$libexec/$program" ] || suite_unavailable "$libexec/$program is not installed"
done
for file in gnome.portal gnome-shell.portal; do
  [ -f "$portal_files/$file" ] || suite_unavailable "$portal_files/$file is not installed"
done
# What the tool needs: PyGObject with GTK 4 and GStreamer, which reads
# PipeWire streams.
/usr/bin/python3 -c '
import gi
gi.require_version("Gtk", "4.0")
gi.require_version("Gst", "1.0")
from gi.repository import Gst, Gtk
Gst.init(None)
assert all(Gst.ElementFactory.find(e) for e in ("pipewiresrc", "videoconvert", "appsink"))
' 2>/dev/null || suite_unavailable "/usr/bin/python3 lacks GTK 4 or GStreamer with pipewiresrc for tests/gnome/gnome-tool.py"

# Mutter leaves the lock files and sockets of its X displays behind.
session_cleanup_extra() {
  local lock display
  for lock in /tmp/.X*-lock; do
    if [ -n "${pid_of[shell]:-}" ] && [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "${pid_of[shell]}" ]; then
      display=${lock#/tmp/.X}
      rm -f "$lock" "/tmp/.X11-unix/X${display%-lock}"
    fi
  done
}
# Start-up as a whole gets 120 seconds (a few on an idle machine).
session_begin gnome 120
mkdir -p "$base/schemas"

# The settings: GNOME's own schemas with a few defaults changed.
cp /usr/share/glib-2.0/schemas/*.xml "$base/schemas/"
cat >"$base/schemas/zz-tinquor.gschema.override" <<'EOF'
[org.gnome.desktop.interface]
enable-animations=false
enable-hot-corners=false
cursor-theme='tinquor-invisible'
cursor-size=24

[org.gnome.desktop.notifications]
show-banners=false

[org.gnome.desktop.session]
idle-delay=uint32 0

[org.gnome.desktop.screensaver]
lock-enabled=false
idle-activation-enabled=false
EOF
if [ "${TINQUOR_GNOME_LAYOUT:-}" = logical ]; then
  printf "\n[org.gnome.mutter]\nexperimental-features=['scale-monitor-framebuffer']\n" \
    >>"$base/schemas/zz-tinquor.gschema.override"
fi
glib-compile-schemas "$base/schemas" 2>"$base/logs/schemas.log" ||
  suite_unavailable "the settings schemas do not compile: $(tail -n 3 "$base/logs/schemas.log")"

write_invisible_cursors

# The portal reads only these: gnome gives ScreenCast and Screenshot, the
# shell the Access the Screenshot portal needs to be offered at all.
cp "$portal_files/gnome.portal" "$portal_files/gnome-shell.portal" "$base/portals/"
# Buses of the session's own that start nothing by themselves: every service
# on them is started below. The second one stands in for the system bus.
write_bus_config bus
write_bus_config system-bus

# The session's environment, for everything started from here on.
session_enter
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$run/system-bus XDG_CURRENT_DESKTOP=GNOME \
  GSETTINGS_BACKEND=memory GSETTINGS_SCHEMA_DIR=$base/schemas \
  TINQUOR_GNOME_MONITOR=$monitor TINQUOR_GNOME_TOOL=$root/tests/gnome/gnome-tool.py



call() {
  quick dbus-send --session --print-reply=literal --reply-timeout=2000 "$@"
}
bus_has() {
  call --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$1" |
    grep -q true
}
portal_offers() {
  local interfaces
  interfaces=$(call --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
    org.freedesktop.DBus.Introspectable.Introspect) || return 1
  grep -q 'interface name="org.freedesktop.portal.ScreenCast"' <<<"$interfaces" &&
    grep -q 'interface name="org.freedesktop.portal.Screenshot"' <<<"$interfaces"
}
overview_closed() {
  call --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Get \
    string:org.gnome.Shell string:OverviewActive | grep -qw false
}
close_overview() {
  call --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Set \
    string:org.gnome.Shell string:OverviewActive variant:boolean:false
}

start bus dbus-daemon --nofork --nopidfile --config-file="$base/bus.conf"
start system_bus dbus-daemon --nofork --nopidfile --config-file="$base/system-bus.conf"
start pipewire pipewire
wait_for "no session bus" bus test -S "$run/bus"
wait_for "no system bus" system_bus test -S "$run/system-bus"

shell_options=(--headless --virtual-monitor "$monitor" --wayland --wayland-display wayland-tinquor)
[ "$x11" = 0 ] && shell_options+=(--no-x11)
start shell gnome-shell "${shell_options[@]}"
export WAYLAND_DISPLAY=wayland-tinquor

# gnome-shell 43 starts ibus-daemon (installed or not) by forking and running
# a JavaScript function in the child before it executes the daemon. The child
# can deadlock there, on a lock another thread of the shell held at the fork,
# and the shell then waits for it for ever: seen about once in ten starts on
# a busy machine. A child that is still the shell after two seconds is ended;
# the shell goes on as if the daemon had started.
release_stuck_children() {
  local shell=$1 child
  local -A since=() still=()
  while alive "$shell"; do
    still=()
    for child in $(pgrep -P "$shell" -x gnome-shell); do
      still[$child]=${since[$child]:-$EPOCHSECONDS}
      if [ $((EPOCHSECONDS - still[$child])) -ge 2 ]; then
        say "a child of gnome-shell ($child) hangs before it starts a program; ending it"
        kill -KILL "$child" 2>/dev/null
      fi
    done
    since=()
    for child in "${!still[@]}"; do since[$child]=${still[$child]}; done
    sleep 0.5
  done
}
release_stuck_children "${pid_of[shell]}" &
pids+=($!)

wait_for "PipeWire does not listen" pipewire test -S "$run/pipewire-0"
start wireplumber wireplumber
start permission_store "$libexec/xdg-permission-store" --replace
wait_for "gnome-shell is not on the bus" shell bus_has org.gnome.Shell
wait_for "gnome-shell offers no screen cast" shell bus_has org.gnome.Mutter.ScreenCast
wait_for "gnome-shell has no Wayland socket" shell test -S "$run/$WAYLAND_DISPLAY"

# Xwayland, which the shell starts, is told its display and authority on its
# command line.
find_xwayland() {
  local pid i words
  for pid in $(session_processes); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xwayland ] || continue
    mapfile -d '' -t words <"/proc/$pid/cmdline"
    DISPLAY=${words[1]}
    for i in "${!words[@]}"; do
      [ "${words[$i]}" = -auth ] && XAUTHORITY=${words[$((i + 1))]}
    done
    [[ $DISPLAY == :* ]] && [ -n "${XAUTHORITY:-}" ]
    return
  done
  return 1
}
if [ "$x11" != 0 ]; then
  wait_for "gnome-shell started no Xwayland" shell find_xwayland
  export DISPLAY XAUTHORITY
fi

# xdg-desktop-portal-gnome 43 crashes when a client goes away while its
# share dialog is open. A desktop's bus would start it again at the next
# call; here it is started again when it ends. Its texts, and so the keys
# that answer its dialogs, are English whatever the caller's locale.
# shellcheck disable=SC2016
LC_ALL=C.UTF-8 start portal_gnome bash -c 'while :; do "$0"; sleep 0.1; done' \
  "$libexec/xdg-desktop-portal-gnome"
wait_for "xdg-desktop-portal-gnome is not on the bus" portal_gnome \
  bus_has org.freedesktop.impl.portal.desktop.gnome
wait_for "the permission store is not on the bus" permission_store \
  bus_has org.freedesktop.impl.portal.PermissionStore
XDG_DESKTOP_PORTAL_DIR=$base/portals start portal "$libexec/xdg-desktop-portal"
wait_for "the portal offers no ScreenCast and Screenshot" portal portal_offers
wait_for "the overview does not close" shell close_overview
wait_for "the overview does not close" shell overview_closed
alive "${pid_of[wireplumber]}" || suite_unavailable "wireplumber stopped: $(tail -n 5 "$base/logs/wireplumber.log")"

run_command "$@"
