#!/usr/bin/env bash
# Installs the Debian packages Tavrel needs to build, test and run, only those that are missing.
# Idempotent: on a machine that has everything it changes nothing and asks no package server.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libxkbcommon-dev libgl-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth poppler-utils
  clang libclang-rt-14-dev clang-format
  python3
  dpkg-dev file man-db groff-base bash-completion desktop-file-utils lintian
  python3-dev pybind11-dev python3-numpy python3-pandas python3-pytest python3-dask python3-distributed
  python3-xarray python3-setuptools python3-wheel python3-venv python3-pip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
