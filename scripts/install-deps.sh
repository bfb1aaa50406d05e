#!/usr/bin/env bash
# Installs what building, running and testing Tinquor needs on Debian.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-wayland
  libx11-dev libxext-dev libxtst-dev libxfixes-dev libx11-xcb-dev libxi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip xdotool x11-utils x11-xserver-utils imagemagick openbox
  xserver-xorg-core xserver-xorg-video-dummy
  fonts-dejavu-core
  sway swaybg grim slurp wl-clipboard libwayland-dev libwayland-bin
  dbus-daemon dbus-bin pipewire pipewire-bin wireplumber
  xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk python3-gi
  libpipewire-0.3-dev
  gnome-shell xdg-desktop-portal-gnome xwayland
  gir1.2-gtk-4.0 gir1.2-gstreamer-1.0 gstreamer1.0-pipewire gstreamer1.0-plugins-base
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
