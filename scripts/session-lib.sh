# Sourced by the scripts that run a command inside a private desktop session
# (wayland-session.sh, gnome-session.sh): who the session runs as, its folder
# and clean-up, the pointer theme that draws nothing, its buses, and starting
# and waiting for its pieces.
# shellcheck shell=bash disable=SC2317  # the clean-up runs from traps

# say TEXT: a line on standard error under the script's name.
say() { echo "$(basename "$0" .sh): $*" >&2; }
# suite_unavailable TEXT: the session cannot start here; says why and exits
# with 77, a skip for ctest, or with 1, a failure, when CI is set.
# shellcheck source=scripts/suite-unavailable.sh
. "$(dirname "${BASH_SOURCE[0]}")/suite-unavailable.sh"

# session_opening "$@": the usage, when the script was given no command.
session_opening() {
  if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
  fi
}

# session_begin NAME [SECONDS]: a session folder tinquor-NAME.XXXXXX with its
# runtime folder ($base, $run), every process of it stopped and the folder
# removed on exit, and start-up bounded to SECONDS (default 90; a session
# that starts in seconds on an idle machine may take a minute on a loaded
# one, and a passing run goes on as soon as its session is up). Started as
# root the session runs as the unprivileged uid/gid 65534 (some compositors
# refuse root); otherwise as the caller. Every process gets TERM should the
# script die without its clean-up (killed outright, say). A script with more
# to clean up defines session_cleanup_extra.
session_begin() {
  if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --pdeathsig TERM)
  else
    as_user=(setpriv --pdeathsig TERM)
  fi
  base=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-$1.XXXXXX") || suite_unavailable "cannot make a folder"
  run=$base/run
  pids=()
  declare -gA pid_of=()
  session_started=$EPOCHSECONDS
  deadline=$((session_started + ${2:-90}))
  trap session_cleanup EXIT
  # Killed outright (ctest's timeout sends KILL), the script leaves its folder
  # to a watcher that removes it once nothing holds this pipe open any more.
  exec {watch}> >(read -r _; rm -rf "$base")
  trap 'exit 143' TERM
  trap 'exit 130' INT
  trap 'exit 129' HUP
  mkdir -p "$base/home" "$base/config" "$base/tmp" "$base/portals" "$base/logs" \
    "$base/icons/tinquor-invisible/cursors"
  mkdir -m 700 "$run"
}

# session_enter: hands the session folder to the session's user, then sets
# the environment everything started from here on shares: the session's own
# home, configuration, runtime and temporary folders, its bus, a Wayland
# session type and the pointer theme that draws nothing. The desktop the
# script was started from is forgotten. Each script exports its own extras.
session_enter() {
  if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$base"
  fi
  user test -w "$base" -a -x "$base" ||
    suite_unavailable "$base cannot be reached by the session's user (uid 65534): TMPDIR must be reachable by it"
  forget_caller_desktop
  export HOME=$base/home XDG_CONFIG_HOME=$base/config XDG_RUNTIME_DIR=$run TMPDIR=$base/tmp \
    DBUS_SESSION_BUS_ADDRESS=unix:path=$run/bus XDG_SESSION_TYPE=wayland \
    XCURSOR_PATH=$base/icons XCURSOR_THEME=tinquor-invisible XCURSOR_SIZE=24
}

# user COMMAND...: runs COMMAND as the session's user; quick COMMAND... too,
# for at most 3 seconds.
user() { "${as_user[@]}" "$@"; }
quick() { timeout 3 "${as_user[@]}" "$@"; }

# A process that has not ended (a zombie has).
alive() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Processes of this session that were not started here (the compositor's
# helpers, children of the command) are known by the runtime folder in their
# environment.
session_processes() {
  grep -lzxF -- "XDG_RUNTIME_DIR=$run" /proc/[0-9]*/environ 2>/dev/null |
    sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vx "$$"
}

# TERM to every process of the session, KILL to those left after 3 seconds.
session_cleanup() {
  local pid others
  trap - EXIT TERM INT HUP
  mapfile -t others < <(session_processes)
  kill -TERM "${pids[@]}" "${others[@]}" 2>/dev/null
  for _ in $(seq 30); do
    pid=
    for pid in "${pids[@]}" "${others[@]}"; do alive "$pid" && break; pid=; done
    [ -z "$pid" ] && break
    sleep 0.1
  done
  mapfile -t others < <(session_processes)
  kill -KILL "${pids[@]}" "${others[@]}" 2>/dev/null
  if declare -F session_cleanup_extra >/dev/null; then
    session_cleanup_extra
  fi
  rm -rf "$base"
  [ -n "${watch:-}" ] && exec {watch}>&-
}

# A cursor theme, tinquor-invisible under $base/icons, whose every cursor is
# a fully transparent 24 x 24 image (one Xcursor file, little-endian: file
# header, table of contents, image), so no picture of the screen shows a
# pointer.
write_invisible_cursors() {
  local cursors=$base/icons/tinquor-invisible/cursors name
  le32() {
    local v
    for v; do
      printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255))
    done
  }
  {
    printf 'Xcur'
    # shellcheck disable=SC2059
    printf "$(le32 16 0x10000 1 0xfffd0002 24 28 36 0xfffd0002 24 1 24 24 0 0 0)"
    head -c $((24 * 24 * 4)) /dev/zero
  } >"$cursors/default"
  for name in left_ptr crosshair cross tcross text xterm ibeam pointer hand1 hand2 pointing_hand \
    grab grabbing openhand closedhand move fleur all-scroll wait watch progress left_ptr_watch \
    not-allowed forbidden help question_arrow context-menu cell copy alias vertical-text \
    col-resize row-resize ew-resize ns-resize nesw-resize nwse-resize e-resize w-resize n-resize \
    s-resize ne-resize nw-resize se-resize sw-resize size_hor size_ver size_bdiag size_fdiag \
    sb_h_double_arrow sb_v_double_arrow split_h split_v top_side bottom_side left_side right_side \
    top_left_corner top_right_corner bottom_left_corner bottom_right_corner \
    dnd-move dnd-copy dnd-link dnd-none dnd-ask zoom-in zoom-out; do
    ln -s default "$cursors/$name"
  done
}

# write_bus_config NAME: $base/NAME.conf, a bus listening on $run/NAME that
# starts nothing by itself: every service on it is started by the script.
write_bus_config() {
  cat >"$base/$1.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$run/$1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

# Forgets every variable of the caller's desktop, so that nothing started from
# here on reaches it.
forget_caller_desktop() {
  local name
  while read -r name; do
    case "$name" in
      DISPLAY | XAUTHORITY | WAYLAND_* | SWAYSOCK | I3SOCK | WLR_* | QT_QPA_PLATFORM* | GDK_BACKEND | \
        DBUS_SESSION_BUS_ADDRESS | DBUS_SYSTEM_BUS_ADDRESS | XDG_SESSION_* | XDG_CURRENT_DESKTOP | \
        XDG_SEAT | XDG_VTNR | DESKTOP_SESSION | SESSION_MANAGER | XDG_*_HOME | XDG_RUNTIME_DIR | \
        XDG_DESKTOP_PORTAL_DIR | XCURSOR_* | PIPEWIRE_* | PULSE_* | GSETTINGS_* | GIO_* | GTK_* | \
        MUTTER_* | SHELL_* | CLUTTER_* | COGL_* | GSK_* | GNOME_*) unset "$name" ;;
    esac
  done < <(compgen -e)
}

# start NAME COMMAND...: starts a piece of the session as its user, logging
# to logs/NAME.log.
start() {
  local name=$1
  shift
  "${as_user[@]}" "$@" >"$base/logs/$name.log" 2>&1 &
  pids+=($!)
  pid_of[$name]=$!
}

# wait_for DESCRIPTION NAME COMMAND... polls COMMAND until it succeeds, and
# gives up (suite_unavailable), showing NAME's log, when start-up's time is
# over or NAME's process has ended.
wait_for() {
  local what=$1 name=$2 why
  shift 2
  until "$@" >/dev/null 2>&1; do
    why=
    if ! alive "${pid_of[$name]}"; then
      why="$name ended"
    elif [ "$EPOCHSECONDS" -ge "$deadline" ]; then
      why="start-up took longer than $((deadline - session_started)) s"
    fi
    if [ -n "$why" ]; then
      say "the last lines of $name's log:"
      tail -n 20 "$base/logs/$name.log" >&2
      suite_unavailable "the session did not start: $what ($why)"
    fi
    sleep 0.02
  done
}

# run_command COMMAND...: the command, in the caller's folder when the
# session's user can enter it; the script ends with its status. A command
# that exits 77 says it cannot run here: that is suite_unavailable too.
run_command() {
  local program command_pid status
  program=$(command -v "$1")
  if [[ $program == */* ]] && ! user test -x "$program"; then
    say "$program cannot be run by the session's user (uid 65534): its folders must be world-readable"
    exit 126
  fi
  user test -x . || cd "$HOME" || exit 1
  "${as_user[@]}" "$@" &
  command_pid=$!
  pids+=("$command_pid")
  wait "$command_pid"
  status=$?
  if [ "$status" -eq 77 ]; then
    suite_unavailable "$(basename "$1") cannot run in the session (it exited 77)"
  fi
  exit "$status"
}
