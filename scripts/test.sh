#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
#   bash scripts/test.sh [--sanitize] [ctest arguments...]
#
# --sanitize builds into build-sanitize/ (or $TINQUOR_SANITIZE_BUILD_DIR)
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the same
# tests there; any finding fails the run. Other arguments go to ctest (for
# example -L e2e to run the end-to-end tests alone).
#
# A suite whose desktop session or X server cannot start here (sway, GNOME,
# the dummy Xorg of the two-monitor tests) is skipped, and the reasons are
# printed at the end; when CI is set (CI services set CI=true) it fails
# instead, so that CI never passes with a suite missing.
#
# The tests never touch the desktop this is started from: the end-to-end
# tests get an X server of their own whatever DISPLAY holds, and the whole
# run has a private HOME, runtime folder and no session bus of the caller's,
# so the caller's pointer, clipboard and settings are left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sanitize=0
ctest_args=()
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=1 ;;
    *) ctest_args+=("$a") ;;
  esac
done

"$root/scripts/install-deps.sh"
# CI's builds let no warning through.
werror=OFF
[ -z "${CI:-}" ] || werror=ON
if [ "$sanitize" = 1 ]; then
  build=${TINQUOR_SANITIZE_BUILD_DIR:-$root/build-sanitize}
  TINQUOR_BUILD_DIR=$build TINQUOR_CMAKE_OPTIONS="-DTINQUOR_SANITIZE=ON -DTINQUOR_WERROR=$werror ${TINQUOR_CMAKE_OPTIONS:-}" \
    "$root/scripts/build.sh"
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0
else
  build=${TINQUOR_BUILD_DIR:-$root/build}
  TINQUOR_CMAKE_OPTIONS="-DTINQUOR_WERROR=$werror ${TINQUOR_CMAKE_OPTIONS:-}" "$root/scripts/build.sh"
fi

private=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-test.XXXXXX")
. "$root/scripts/xvfb.sh"
cleanup() {
  stop_x_server
  rm -rf "$private"
}
trap cleanup EXIT

mkdir -m 700 "$private/home" "$private/run"
export HOME=$private/home XDG_RUNTIME_DIR=$private/run
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP \
  DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY QT_QPA_PLATFORM

# An X server of the run's own.
start_xvfb "$private" -screen 0 1024x768x24

export TINQUOR_SKIP_NOTES=$private/skipped
cd "$build"
status=0
ctest --output-on-failure --timeout 300 "${ctest_args[@]}" || status=$?
if [ -s "$TINQUOR_SKIP_NOTES" ]; then
  echo "Skipped, as they cannot run here:"
  sed 's/^/  /' "$TINQUOR_SKIP_NOTES"
fi
exit "$status"
