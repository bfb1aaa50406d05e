#!/usr/bin/env bash
# A suite whose session or X server cannot start is a skip with its reason,
# and a failure when CI is set, so that CI never passes with a suite missing:
# each session script is run with the program it starts hidden from PATH,
# once without CI and once with CI=true, as is a suite the build could not
# make (scripts/suite-unavailable.sh). The two-monitor suite, run on a
# server that is not the two-monitor one, skips without CI and fails with it.
#
#   tests/rigs/unavailable-check.sh TESTS_MONITORS
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
monitors=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-unavailable.XXXXXX")
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# PATH with every program of the caller's PATH but those named.
path_without() {
  local bin=$dir/bin-$1 d hide=()
  mkdir -p "$bin"
  for name; do hide+=(! -name "$name"); done
  IFS=: read -ra dirs <<<"$PATH"
  for d in "${dirs[@]}"; do
    [ -d "$d" ] && find "$d" -mindepth 1 -maxdepth 1 "${hide[@]}" -exec ln -s -t "$bin" {} + 2>/dev/null
  done
  echo "$bin"
}

# expect SUITE CI STATUS TEXT COMMAND...: COMMAND, run as ctest runs suite
# SUITE with CI as given (empty: unset), exits with STATUS and says TEXT on
# standard error, naming the suite; a skip's reason, and only a skip's, goes
# to the notes the test command prints.
expect() {
  local suite=$1 ci=$2 want=$3 text=$4 got notes=$dir/notes
  shift 4
  rm -f "$notes"
  env -u CI ${ci:+CI=$ci} TINQUOR_SUITE="$suite" TINQUOR_SKIP_NOTES="$notes" "$@" </dev/null >"$dir/out" 2>"$dir/err"
  got=$?
  local what="$suite (CI=${ci:-unset})"
  [ "$got" = "$want" ] || fail "$what exits $got, not $want: $(cat "$dir/err")"
  grep -qF -- "$suite: $text" "$dir/err" || fail "$what does not say \"$suite: $text\": $(cat "$dir/err")"
  if [ "$want" = 77 ]; then
    grep -qxF -- "$suite: ${text#skipped: }" "$notes" 2>/dev/null || fail "$what left no note of its skip"
  elif [ -e "$notes" ]; then
    fail "$what left a note of a skip: $(cat "$notes")"
  fi
}

# Each script with the program it cannot do without hidden.
while read -r suite program script args; do
  bin=$(path_without "$program")
  for ci in "" true; do
    if [ -z "$ci" ]; then
      status=77 text="skipped: $program is not installed"
    else
      status=1 text="cannot run: $program is not installed; a failure, since CI is set"
    fi
    # shellcheck disable=SC2086  # the arguments
    expect "$suite" "$ci" "$status" "$text" env PATH="$bin" "$root/scripts/$script" $args true
  done
done <<'LIST'
Wayland.sway sway wayland-session.sh
Gnome.live gnome-shell gnome-session.sh
Monitors.left-primary Xorg dummy-monitors.sh left-primary
LIST

# CI set to anything but the empty string counts.
expect Gnome.scale2 1 1 "cannot run: why; a failure, since CI is set" "$root/scripts/suite-unavailable.sh" why
expect Gnome.scale2 "" 77 "skipped: why" "$root/scripts/suite-unavailable.sh" why

# The two-monitor suite on a server without two monitors (the offscreen
# platform has one screen).
for ci in "" true; do
  env -u CI ${ci:+CI=$ci} QT_QPA_PLATFORM=offscreen "$monitors" \
    --gtest_filter='MonitorsE2E.TheOverlayCoversEveryMonitorAndPicksOnEach' >"$dir/out" 2>&1
  got=$?
  if [ -z "$ci" ]; then
    if [ "$got" != 0 ] || ! grep -q '^\[  SKIPPED \]' "$dir/out"; then
      fail "without CI the two-monitor suite on one screen exits $got and does not skip: $(cat "$dir/out")"
    fi
  elif [ "$got" = 0 ] || ! grep -q 'a failure, since CI is set' "$dir/out"; then
    fail "with CI set the two-monitor suite on one screen exits $got: $(cat "$dir/out")"
  fi
done

exit $((failures > 0))
