#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any is missing.
# Usage: scripts/setup.sh [--with-mono] [--with-fuzz] [--with-xvfb]
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev nlohmann-json3-dev libcli11-dev
          libcurl4-openssl-dev libcpp-httplib-dev fonts-noto-color-emoji fonts-dejavu-core)
for arg in "$@"; do
  case "$arg" in
    --with-mono) packages+=(mono-mcs mono-runtime) ;;
    --with-fuzz) packages+=(clang libclang-rt-dev) ;;
    --with-xvfb) packages+=(xvfb xauth) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
