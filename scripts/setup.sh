#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any is missing.
# Usage: scripts/setup.sh [--with-mono] [--with-fuzz] [--with-xvfb] [--with-web] [--with-slurm]
#                         [--with-lint] [--with-pictures]
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev rapidjson-dev libcli11-dev
          libcurl4-openssl-dev libcpp-httplib-dev libfast-float-dev libfmt-dev fonts-noto-color-emoji fonts-dejavu-core parallel)
web=0
pictures=0
for arg in "$@"; do
  case "$arg" in
    --with-mono) packages+=(mono-mcs mono-runtime) ;;
    --with-fuzz) packages+=(clang libclang-rt-dev) ;;
    --with-xvfb) packages+=(xvfb xauth) ;;
    # The checks a change must pass: format, lint and spelling.
    --with-lint) packages+=(clang-format clang-tidy codespell) ;;
    # A one-node cluster for bench/slurm_local.sh (the daemons are started by
    # that script, never as services).
    --with-slurm) packages+=(slurmctld slurmd slurm-client munge) ;;
    --with-web)
      # (librsvg2-bin draws the app's PNG icons from its SVG.)
      packages+=(emscripten node-acorn python3 nodejs chromium librsvg2-bin)
      # Some node packagings bring npm along (and clash with Debian's).
      command -v npm >/dev/null || packages+=(npm)
      web=1
      pictures=1
      ;;
    # The vector emoji that scripts/pick_pictures.sh picks the pictures from.
    --with-pictures)
      packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      pictures=1
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, as pinned by its lock file; it drives Debian's
# chromium and never downloads a browser.
if [ "$web" -eq 1 ] && [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd "$(dirname "$0")/../tests/web" &&
     PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

# The vector emoji, as pinned by its lock file (scripts/pictures/).
if [ "$pictures" -eq 1 ] && [ ! -d "$(dirname "$0")/pictures/node_modules/@iconify-json/noto" ]; then
  (cd "$(dirname "$0")/pictures" && npm ci --no-audit --no-fund --loglevel=error)
fi
