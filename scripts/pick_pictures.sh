#!/usr/bin/env bash
# Picks the pictures the game shows out of the vector Noto emoji into
# content/pictures/ (scripts/pictures/pick.mjs says how). Run it after
# changing which pictures the content or the scenes name, and commit the
# folder it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --with-pictures
node scripts/pictures/pick.mjs
