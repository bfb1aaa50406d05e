#!/usr/bin/env bash
# Installs what building, running and testing Tinquor needs on Debian.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

# Grouped by what they are for; the README's "Other distributions" names
# the same groups.
packages=(
  # Building: compiler, CMake, Qt 6 Widgets (and the X11 platform plugin it
  # brings), Qt's Wayland plugin, Qt's translation tools (LinguistTools for
  # CMake, lupdate and lrelease) and Qt's own translations, Xlib pieces for
  # reading the X screen and pointer, PipeWire for screen casts,
  # rsvg-convert for the icon's PNGs, Wayland's client library and
  # wayland-scanner for the kept clipboard
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-wayland
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libx11-dev libxext-dev libxtst-dev libxfixes-dev libx11-xcb-dev libxi-dev
  libpipewire-0.3-dev librsvg2-bin libwayland-dev libwayland-bin
  # LittleCMS 2: the monitors' colour profiles, readings converted to sRGB
  liblcms2-dev
  # Testing and benchmarks (valgrind counts the instructions of a tick;
  # ghostscript's colour profiles are real monitor profiles to read through)
  libgtest-dev libgmock-dev libbenchmark-dev valgrind libgs-common
  # The test X servers and the tools that drive them
  xvfb xauth xclip xdotool x11-utils x11-xserver-utils imagemagick openbox
  xserver-xorg-core xserver-xorg-video-dummy
  fonts-dejavu-core
  # The headless sway session
  sway swaybg grim slurp wl-clipboard
  # Buses, PipeWire and the desktop portal of both test sessions
  dbus-daemon dbus-bin pipewire pipewire-bin wireplumber
  xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk python3-gi
  # The headless GNOME session and its tool's GTK and GStreamer
  gnome-shell xdg-desktop-portal-gnome xwayland
  gir1.2-gtk-4.0 gir1.2-gstreamer-1.0 gstreamer1.0-pipewire gstreamer1.0-plugins-base
  # Installing and packaging: the validators of the desktop entry and the
  # AppStream metainfo, and what CPack's Debian package needs
  desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
