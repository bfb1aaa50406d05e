#!/usr/bin/env bash
# Configures and builds Tinquor into build/ (or $TINQUOR_BUILD_DIR), with any
# further CMake options from $TINQUOR_CMAKE_OPTIONS; arguments go to the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TINQUOR_BUILD_DIR:-$root/build}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TINQUOR_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" "$@"
