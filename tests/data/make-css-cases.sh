#!/bin/bash
# Writes tests/data/css-cases.tsv: what an independent CSS Color 4 reader
# (the culori library, installed into a temporary folder for this run only)
# makes of colour texts. The tests read the table; they never run culori.
#
# Rows, tab-separated:
#   name     NAME  RRGGBBAA        a named colour and its value
#   read     TEXT  RRGGBBAA        a text and the colour it means
#   write    FORMAT TEXT RRGGBBAA  a text in the shape FORMAT writes, and its colour
#   nearest  RRGGBB NAME           the named colour nearest in OKLab
# Channels are rounded as CSS rounds to 8 bits (halves up) after clamping.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund culori@4.0.2 >/dev/null)
cp "$here/css-cases.mjs" "$work/"
node "$work/css-cases.mjs" > "$here/css-cases.tsv"
