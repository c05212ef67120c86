#!/usr/bin/env bash
# The window's share of one CPU core under a virtual display (Xvfb): on a
# still screen (the main menu, nobody touching it) and while the scripted
# player plays levels. A still screen should cost almost nothing: the window
# draws and presents only frames that differ from the one shown.
#
#   bench/window_cpu_share.sh [build-dir] [seconds]
#
# Needs Xvfb (package xvfb) and the game built with its window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
# QUIZ_WINDOW_PROGRAM measures another build of the window program.
game=${QUIZ_WINDOW_PROGRAM:-$build/app/game/quizduel-window}
[[ -x "$game" ]] || { echo "no $game: build the game with its window first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (package xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

ticks=$(getconf CLK_TCK)
# CPU seconds (user + system) a process has used so far.
cpu_of() { awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$1/stat"; }

# measure <label> <game options...>: settles for two seconds, then measures.
measure() {
  local label=$1
  shift
  local data
  data=$(mktemp -d "$work/data.XXXXXX")
  DISPLAY=$display "$game" --data-dir "$data" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  local c0 x0 t0 c1 x1 t1
  c0=$(cpu_of "$pid"); x0=$(cpu_of "$xvfb_pid"); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_of "$pid"); x1=$(cpu_of "$xvfb_pid"); t1=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" \
      'BEGIN { w = t1 - t0; printf "%-14s window %5.1f%% of a core   (X server %5.1f%%)\n",
               l, 100 * (c1 - c0) / w, 100 * (x1 - x0) / w }'
}

measure "still screen" --seed 7
measure "playing" --seed 7 --autoplay
echo "target: still screen under 3%"
