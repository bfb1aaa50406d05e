#!/usr/bin/env bash
# CI: the Debian package scripts/package.sh makes installs with dpkg, puts
# its desktop entry and icon where application menus look, starts (its
# window appears on an X server of this script's own, with a private home),
# and removes cleanly. Needs root; it installs into and removes from /usr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/xvfb.sh"
[ "$(id -u)" -eq 0 ] || { echo "check-package: dpkg needs root" >&2; exit 1; }

id=io.github.tinquor.Tinquor
deb=$(bash "$root/scripts/package.sh" | tail -n 1)
dir=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-package.XXXXXX")
program=
# Runs under set -e: no step may end it before the package is gone.
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  stop_x_server
  if dpkg -s tinquor >/dev/null 2>&1; then dpkg -r tinquor >/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

dpkg -i "$deb"
for f in /usr/bin/tinquor "/usr/share/applications/$id.desktop" \
         "/usr/share/icons/hicolor/scalable/apps/$id.svg" "/usr/share/icons/hicolor/48x48/apps/$id.png" \
         "/usr/share/metainfo/$id.metainfo.xml" /usr/share/man/man1/tinquor.1.gz /usr/share/doc/tinquor/copyright \
         /usr/share/tinquor/translations/tinquor_de.qm; do
  [ -e "$f" ] || { echo "check-package: $f was not installed" >&2; exit 1; }
done

# It speaks the user's language: the translation is where it looks.
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 /usr/bin/tinquor --help 2>&1 | head -n 1)
if [ "$help" != "Aufruf:" ]; then
  echo "check-package: under LANG=de_DE.UTF-8 --help begins \"$help\", not in German" >&2
  exit 1
fi

# Started as a menu would start it, on an X server of its own.
mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
start_xvfb "$dir" -screen 0 1024x768x24
# The entry's own command, not those of its actions.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "/usr/share/applications/$id.desktop" | head -n 1)
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/home/.config" \
  $exec_line >"$dir/program.log" 2>&1 &
program=$!
shown=
for _ in $(seq 100); do
  if xdotool search --onlyvisible --name '^Tinquor [0-9.]+$' >/dev/null 2>&1; then shown=1; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "check-package: the installed program showed no window" >&2
  cat "$dir/program.log" >&2
  exit 1
fi
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
program=

dpkg -r tinquor
if dpkg -s tinquor >/dev/null 2>&1 || [ -e /usr/bin/tinquor ] || [ -e "/usr/share/applications/$id.desktop" ] ||
   [ -e /usr/share/doc/tinquor ] || [ -e /usr/share/tinquor ]; then
  echo "check-package: the package did not remove cleanly" >&2
  exit 1
fi
echo "check-package: $(basename "$deb") installs, starts and removes cleanly"
