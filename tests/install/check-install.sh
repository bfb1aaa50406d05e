#!/usr/bin/env bash
# Installs a build into a fresh prefix, as `cmake --install` does for a user
# or a packager, and checks what lands there file by file: nothing missing,
# nothing else, each file what it should be.
#
#   tests/install/check-install.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
id=io.github.tinquor.Tinquor
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tinquor-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install failed" >&2; exit 1; }

expected=(
  bin/tinquor
  share/applications/$id.desktop
  share/doc/tinquor/CHANGELOG.md
  share/doc/tinquor/copyright
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/tinquor.1.gz
  share/metainfo/$id.metainfo.xml
  share/tinquor/translations/tinquor_de.qm
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >&2 ||
  fail "the installed files differ from the list above (< expected, > installed)"

[ -x "$prefix/bin/tinquor" ] || fail "bin/tinquor is not executable"
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || continue
  got=$(identify -format '%wx%h' "$png" 2>/dev/null)
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
# Docks and launchers offer the pick on its own, and a key can be bound to it.
grep -qx "Actions=pick;" "$prefix/share/applications/$id.desktop" &&
  sed -n '/^\[Desktop Action pick\]$/,/^\[/p' "$prefix/share/applications/$id.desktop" | grep -qx "Exec=tinquor --pick --copy" ||
  fail "the desktop entry has no action picking a colour with tinquor --pick --copy"
# --no-net: the validator would fetch the homepage and the screenshot's
# address, which a test run has no network for.
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not version $version"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo launches no $id.desktop"
man=$(gzip -dc "$prefix/share/man/man1/tinquor.1.gz") || fail "the man page does not decompress"
grep -q "^\.TH TINQUOR 1 .*\"Tinquor $version\"" <<<"$man" || fail "the man page is not of version $version"
grep -q "MIT License" "$prefix/share/doc/tinquor/copyright" || fail "the copyright file holds no MIT licence"
# The installed program finds its translation beside it, in its prefix.
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$prefix/bin/tinquor" --help 2>&1 | head -n 1)
[ "$help" = "Aufruf:" ] || fail "the installed program's --help under LANG=de_DE.UTF-8 begins \"$help\", not in German"
exit $((failures > 0))
