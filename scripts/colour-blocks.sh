# Sourced by the scripts that show the colour blocks of
# tests/data/colour-blocks.txt (wayland-session.sh, screenshot.sh).
# shellcheck shell=bash

colour_blocks_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/data/colour-blocks.txt

# colour_blocks [FILE]: the blocks, one "X0 Y0 X1 Y1 RRGGBB" a line, in the
# file's order. Fails, saying why on standard error and printing nothing,
# when the file is missing, a line is neither a comment nor a block, or it
# holds no block: a rig must never go on with no blocks or some of them.
colour_blocks() {
  local file=${1:-$colour_blocks_file} line number=0 blocks=()
  if [ ! -r "$file" ]; then
    echo "colour blocks: cannot read $file" >&2
    return 1
  fi
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    if [[ ! $line =~ ^([0-9]+)\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)\ ([0-9A-F]{6})$ ]] ||
      ((BASH_REMATCH[1] > BASH_REMATCH[3] || BASH_REMATCH[2] > BASH_REMATCH[4])); then
      echo "colour blocks: $file:$number is not \"X0 Y0 X1 Y1 RRGGBB\" with X0 <= X1, Y0 <= Y1: $line" >&2
      return 1
    fi
    blocks+=("$line")
  done <"$file"
  if [ ${#blocks[@]} -eq 0 ]; then
    echo "colour blocks: $file holds no block" >&2
    return 1
  fi
  printf '%s\n' "${blocks[@]}"
}

# draw_colour_blocks PNG [FILE]: a 1024 x 768 picture of the blocks. Fails,
# saying why, when the blocks cannot be read (then PNG is not written) or
# convert fails.
draw_colour_blocks() {
  local png=$1 listed x0 y0 x1 y1 colour draw=()
  listed=$(colour_blocks "${2:-}") || return 1
  while read -r x0 y0 x1 y1 colour; do
    draw+=(-fill "#$colour" -draw "rectangle $x0,$y0 $x1,$y1")
  done <<<"$listed"
  convert -size 1024x768 xc:black "${draw[@]}" -strip -depth 8 "PNG24:$png"
}

# colour_block_centre RRGGBB [FILE]: "X Y", the centre of the first block of
# that colour.
colour_block_centre() {
  local wanted=$1 listed x0 y0 x1 y1 colour
  listed=$(colour_blocks "${2:-}") || return 1
  while read -r x0 y0 x1 y1 colour; do
    if [ "$colour" = "$wanted" ]; then
      echo "$(((x0 + x1) / 2)) $(((y0 + y1) / 2))"
      return 0
    fi
  done <<<"$listed"
  echo "colour blocks: no block is #$wanted" >&2
  return 1
}
