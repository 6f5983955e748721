#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and test.
# As root it installs what is missing; otherwise it prints the apt-get line and stops.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libxcb1-dev libxcb-xkb-dev libxcb-randr0-dev
  libzint-dev libqpdf-dev qpdf libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # run: the faces of the forms, and the desktop's opener that shows an exported PDF in the
  # user's viewer (without it the program says where it saved the file); fonts-dejavu-core is
  # also built into the program, for its message about missing faces
  fonts-wine fonts-liberation2 fonts-dejavu-core xdg-utils
  # tests: a private X server and what drives it, a print server with a PDF queue, the tools
  # that read a printed or exported page back, chattr and mount for a folder root cannot write to
  xvfb xauth x11-utils x11-xserver-utils x11-xkb-utils xdotool
  cups cups-client cups-bsd printer-driver-cups-pdf
  zbar-tools poppler-utils imagemagick e2fsprogs mount
  # fuzz targets (clang with libFuzzer); the package test
  clang libclang-rt-14-dev
  lintian desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:"
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
