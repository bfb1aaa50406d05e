#!/usr/bin/env bash
# Redraws the README's pictures of the program on an X server of this
# script's own (Xvfb, with openbox for the window's frame), over blocks of
# colour, with a private home:
#   docs/screenshot.png  the window following the pointer over the yellow
#                        block
#   docs/pick.png        a pick under way: the overlay up, the editor
#                        following the pointer over the green block
#   docs/history.png     the History window after three picks, two of them
#                        selected and their contrast shown
#   docs/palettes.png    the Palettes window: three palettes made with
#                        `tinquor --palette NAME --add`, the first shown
#   docs/loupe.png       `tinquor --pick`: the loupe beside the pointer where
#                        the green block meets the blue one and the grey
#                        middle (the eyedropper drawn in, as Xvfb's
#                        pictures leave the pointer out)
# The blocks are those of tests/data/colour-blocks.txt.
# Builds the program first (into build/, or $TINQUOR_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/xvfb.sh"
. "$root/scripts/colour-blocks.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target tinquor >/dev/null
exe=${TINQUOR_BUILD_DIR:-$root/build}/app/tinquor

dir=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-shot.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_x_server
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/home/.config
export XDG_DATA_HOME=$dir/home/.local/share
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE QT_QPA_PLATFORM
start_xvfb "$dir" -screen 0 1024x768x24

# The first shown window whose name matches $1, waited for up to $2 tenths
# of a second; fails when none shows.
shown_window() {
  local id
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  return 1
}

# A window's place and size: "X Y WIDTH HEIGHT".
geometry_of() {
  local info
  info=$(xwininfo -id "$1")
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Width: *//p' <<<"$info") $(sed -n 's/^ *Height: *//p' <<<"$info")"
}

# Blocks of colour around a grey middle, where the window opens.
draw_colour_blocks "$dir/desktop.png"
yellow=$(colour_block_centre F0B41E)
green=$(colour_block_centre 2E8B57)
# display sets the root window's background and exits, with status 1 even then.
display -window root "$dir/desktop.png" || true
openbox >"$dir/openbox.log" 2>&1 &
pids+=($!)
sleep 1
# Palettes for the Palettes window, made as a script would.
while IFS=' ' read -r palette colour name; do
  "$exe" --palette "$palette" --add "$colour" ${name:+"$name"}
done <<'PALETTES'
Coast #2E8B57 Sea green
Coast #20B2AA Lagoon
Coast #4682B4 Deep water
Coast #F5DEB3 Sand
Coast #FFFFFF
Coast #F0B41E Sunflower
Studio #1E1E1E Ink
Studio #FF5722 Signal
Sunset #FF7F50 Coral
PALETTES
"$exe" >"$dir/program.log" 2>&1 &
program=$!
pids+=("$program")
window=$(shown_window '^Tinquor [0-9.]+$' 100) ||
  { echo "screenshot: the window did not show" >&2; cat "$dir/program.log" >&2; exit 1; }
sleep 1.5 # placed and framed

# The window's frame, and a margin of the desktop around it.
read -r X Y WIDTH HEIGHT < <(geometry_of "$window")
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
margin=24
crop="$((WIDTH + left + right + 2 * margin))x$((HEIGHT + top + bottom + 2 * margin))+$((X - left - margin))+$((Y - top - margin))"

# shellcheck disable=SC2086  # "X Y"
xdotool mousemove $yellow
sleep 0.5
import -window root -crop "$crop" +repage "$root/docs/screenshot.png"

# A pick: the pick button, then the pointer over another colour.
xdotool mousemove $((X + 176)) $((Y + 360)) click 1
sleep 0.8
# shellcheck disable=SC2086  # "X Y"
xdotool mousemove $green
sleep 0.8
import -window root -crop "$crop" +repage "$root/docs/pick.png"
xdotool key Escape
sleep 0.5

# Three picks (green, the grey middle beside the window, yellow), then File >
# History... with the two newest selected.
grey="$((X + WIDTH + right + 5)) 400"
for at in "$green" "$grey" "$yellow"; do
  xdotool mousemove $((X + 176)) $((Y + 360)) click 1
  sleep 0.6
  # shellcheck disable=SC2086  # "X Y"
  xdotool mousemove $at
  sleep 0.4
  xdotool click 1
  sleep 0.6
done
xdotool mousemove $((X + 15)) $((Y + 10)) click 1
sleep 0.5
xdotool mousemove $((X + 30)) $((Y + 54)) click 1
history=$(shown_window '^History$' 50) || { echo "screenshot: the History window did not show" >&2; exit 1; }
sleep 1
read -r HX HY HWIDTH HHEIGHT < <(geometry_of "$history")
# The first two rows (below the list's header).
xdotool mousemove $((HX + 60)) $((HY + 38)) click 1
xdotool keydown ctrl mousemove $((HX + 60)) $((HY + 56)) click 1 keyup ctrl
xdotool mousemove $((HX + HWIDTH / 2)) $((HY + HHEIGHT - 20))
sleep 0.5
extents=$(xprop -id "$history" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
import -window root -crop "$((HWIDTH + left + right))x$((HHEIGHT + top + bottom))+$((HX - left))+$((HY - top))" +repage \
  "$root/docs/history.png"

# File > Palettes..., the first palette shown.
xdotool mousemove $((X + 15)) $((Y + 10)) click 1
sleep 0.5
xdotool key Down Down Down Return
palettes=$(shown_window '^Palettes$' 50) || { echo "screenshot: the Palettes window did not show" >&2; exit 1; }
xdotool windowmove "$palettes" 40 60
sleep 1
read -r PX PY PWIDTH PHEIGHT < <(geometry_of "$palettes")
extents=$(xprop -id "$palettes" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
import -window root -crop "$((PWIDTH + left + right))x$((PHEIGHT + top + bottom))+$((PX - left))+$((PY - top))" +repage \
  "$root/docs/palettes.png"

# A pick from the command line, the window closed: the pointer a few pixels
# inside the green block's corner.
kill "$program"
wait "$program" 2>/dev/null || true
read -r x0 y0 x1 y1 _ < <(colour_blocks | grep ' 2E8B57$')
px=$((x1 - 3)) py=$((y1 - 3))
xdotool mousemove "$px" "$py"
"$exe" --pick >"$dir/pick.log" 2>&1 &
pids+=($!)
loupe=$(shown_window '^Tinquor loupe$' 100) ||
  { echo "screenshot: the loupe did not show" >&2; cat "$dir/pick.log" >&2; exit 1; }
sleep 0.5
read -r LX LY LW LH < <(geometry_of "$loupe")
# The eyedropper (hot spot 8, 23), as the X server draws it.
convert "$root/resources/PickerCursor.xbm" \( "$root/resources/PickerCursorMask.xbm" -negate \) \
  -alpha off -compose CopyOpacity -composite "$dir/cursor.png"
import -window root "$dir/loupe-screen.png"
left=$((px - 48)) top=$((py - 48))
convert "$dir/loupe-screen.png" "$dir/cursor.png" -geometry "+$((px - 8))+$((py - 23))" -compose Over -composite \
  -crop "$((LX + LW + 24 - left))x$((LY + LH + 24 - top))+$left+$top" +repage "$root/docs/loupe.png"
xdotool key Escape
echo "screenshot: docs/screenshot.png, docs/pick.png, docs/history.png, docs/palettes.png and docs/loupe.png redrawn"
