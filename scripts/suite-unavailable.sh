#!/usr/bin/env bash
# A suite that cannot run here: the desktop session or the X server it runs
# on cannot start (a piece missing, a start-up that fails or takes too long),
# or the build could not make a tool it needs. Sourced by the scripts ctest
# runs such suites through (wayland-session.sh, gnome-session.sh,
# dummy-monitors.sh); run on its own,
#
#   scripts/suite-unavailable.sh REASON
#
# it stands for a suite the build could not make.
#
# suite_unavailable REASON says why and ends the script: with 77, a skip for
# ctest, as a rule; with 1, a failure, when CI is set (CI services set
# CI=true), because there a skip would drop the suite's coverage unnoticed.
# The message names the suite by TINQUOR_SUITE (ctest's name for it) when
# set. A skip's reason is also added to the file TINQUOR_SKIP_NOTES names,
# if any, which the test command prints at its end.
suite_unavailable() {
  local suite=${TINQUOR_SUITE:-$(basename "$0" .sh)}
  if [ -n "${CI:-}" ]; then
    echo "$suite: cannot run: $*; a failure, since CI is set" >&2
    exit 1
  fi
  echo "$suite: skipped: $*" >&2
  if [ -n "${TINQUOR_SKIP_NOTES:-}" ]; then
    echo "$suite: $*" >>"$TINQUOR_SKIP_NOTES"
  fi
  exit 77
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  suite_unavailable "$*"
fi
