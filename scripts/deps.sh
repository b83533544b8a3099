#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# As root it uses apt-get, otherwise sudo; without either it prints the
# install line and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins libcups2-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libdxflib-dev python3-ezdxf qt6-svg-dev
  fonts-liberation2 fontconfig
  xvfb xdotool x11-utils imagemagick xclip
  clang libclang-rt-14-dev
  poppler-utils cups printer-driver-cups-pdf
  librsvg2-bin desktop-file-utils xdg-utils libfile-mimeinfo-perl shared-mime-info
  stress-ng
  groff-base man-db dpkg-dev lintian appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $line
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive $line
else
  echo "Please install the missing packages as root:" >&2
  echo "  $line" >&2
  exit 1
fi
