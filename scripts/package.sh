#!/usr/bin/env bash
# Installs what is missing, builds Tinquor for release and makes its Debian
# package with CPack: build-package/tinquor_<version>_<arch>.deb (or under
# $TINQUOR_PACKAGE_DIR). Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TINQUOR_PACKAGE_DIR:-$root/build-package}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTINQUOR_BUILD_TESTS=OFF -DTINQUOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/tinquor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tinquor_*.deb
