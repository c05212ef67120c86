#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) and serves it.
# Usage: scripts/web.sh [--port N] [--host ADDR] [--build-only] [--test]
#   --port N       port to serve on (default 8000)
#   --host ADDR    address to listen on (default 127.0.0.1; 0.0.0.0 lets a
#                  phone on the same network open it)
#   --build-only   build and stop
#   --test         build, then play it in headless chromium (the browser test)
set -euo pipefail
cd "$(dirname "$0")/.."

port=8000
host=127.0.0.1
mode=serve
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --host) host="$2"; shift 2 ;;
    --build-only) mode=build; shift ;;
    --test) mode=test; shift ;;
    *) echo "Unknown option: $1 (see the top of $0)" >&2; exit 2 ;;
  esac
done

scripts/setup.sh --with-web
# Debian installs node modules (acorn, which emscripten's optimiser needs)
# into its own folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# (emcmake announces the command it runs; only its errors are of interest)
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null 2> >(grep -v "^configure: " >&2)
cmake --build build/web -j "${JOBS:-6}"
site=build/web/site

case "$mode" in
  build) exit 0 ;;
  test)
    tool=()
    if [ -x build/release/app/save_tool/quizduel-save ]; then
      tool=(--save-tool build/release/app/save_tool/quizduel-save)
    fi
    # The headless game replays what the browser records.
    if [ -x build/release/app/game/quizduel ]; then
      tool+=(--game build/release/app/game/quizduel)
    fi
    exec node tests/web/browser_test.mjs --site "$site" --out build/web/test "${tool[@]}"
    ;;
esac

echo "Serving the game at http://$host:$port/ (Ctrl-C stops)"
if [ "$host" = 0.0.0.0 ]; then
  for a in $(hostname -I 2>/dev/null); do
    case "$a" in *:*) ;; *) echo "  on this network: http://$a:$port/" ;; esac
  done
fi
exec python3 -m http.server "$port" --bind "$host" --directory "$site"
