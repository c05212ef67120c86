#!/usr/bin/env bash
# What the game refuses on its command line, and a second game on a data
# folder that a running game holds. Usage: command_line_test.sh GAME
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

# refused ARGS... TEXT: the game exits non-zero and says TEXT.
refused() {
  local text=${*: -1}
  local out
  if out=$("$game" --headless "${@:1:$#-1}" 2>&1); then
    echo "accepted: ${*:1:$#-1}" >&2
    failures=$((failures + 1))
  elif [[ $out != *"$text"* ]]; then
    echo "for ${*:1:$#-1}: wanted \"$text\", got: $out" >&2
    failures=$((failures + 1))
  fi
}

refused --seconds nan --data-dir "$data" 'expected seconds above 0 and at most 1000000, found "nan"'
refused --seconds 1e400 --data-dir "$data" 'at most 1000000, found "1e400"'
refused --seconds 0 --data-dir "$data" 'expected seconds above 0'
refused --data-dir '' 'expected a path, found an empty one'
refused --data-dir "$data" --content '' 'expected a path, found an empty one'
refused --data-dir "$data" --window-size 390 'expected a window size WIDTHxHEIGHT'
refused --data-dir "$data" --window-size 0x844 'found "0x844"'
refused --data-dir "$data" --window-size 390x-5 'found "390x-5"'
refused --data-dir "$data" --window-size 99999x844 'each side 1 to 16384'
# Content is reloaded only where a writer watches it: in the window.
refused --data-dir "$data" --watch 'reloads the content in the window: it needs a display'
refused --data-dir "$data" --accuracy nan 'Value nan not in range'
refused --data-dir "$data" --accuracy -nan 'Value -nan not in range'
# The generator takes a 32-bit seed: one outside it is refused by name,
# never wrapped or cut to the largest.
refused --data-dir "$data" --seed -1 'Could not convert: --seed = -1'
refused --data-dir "$data" --seed 4294967296 'Could not convert: --seed = 4294967296'
refused --data-dir "$data" --seed 18446744073709551616 '--seed = 18446744073709551616'

# Scripts: refused at parse time, before any frame, with the file and line;
# only regular files are read (a fifo would block); --seconds ends a run early.
scripts=$(mktemp -d)
trap 'rm -rf "$data" "$scripts"' EXIT
printf 'expect state MAIN_MENU\nwait 1e300\n' >"$scripts/huge.scenario"
refused --data-dir "$data" --script "$scripts/huge.scenario" \
  'huge.scenario:2: expected seconds from 0 to 3600, found "1e300"'
mkfifo "$scripts/pipe.scenario"
refused --data-dir "$data" --script "$scripts/pipe.scenario" \
  'pipe.scenario: cannot read the script: not a regular file'
printf 'wait 5\n' >"$scripts/long.scenario"
refused --seconds 2 --data-dir "$data" --script "$scripts/long.scenario" \
  'long.scenario:1: expected the script to end within 2 s of game time'

# A running game holds its folder with flock(2); this shell holds it the same
# way (a headless game ends too fast to stand in for one): a second game says
# so and stops.
exec 9>"$data/.lock"
flock --nonblock 9
refused --seconds 1 --data-dir "$data" "is in use by another running game"
exec 9>&-
# A folder at the lock's name fails closed the same way.
blocked=$(mktemp -d)
mkdir "$blocked/.lock"
"$game" --headless --seconds 1 --data-dir "$blocked" >/dev/null 2>&1
status=$?
if [[ $status != 3 ]]; then
  echo "a folder at the lock's name: exit $status, wanted 3" >&2
  failures=$((failures + 1))
fi
rm -rf "$blocked"
# Once it is gone the folder is free again.
"$game" --headless --seconds 1 --data-dir "$data" >/dev/null 2>&1 || {
  echo "the folder stayed locked after its holder ended" >&2
  failures=$((failures + 1))
}

# A data folder in memory: the game plays, saves and reloads, and nothing
# appears on disk, not even a folder of that name.
empty=$(mktemp -d)
if ! out=$(cd "$empty" && "$game" --headless --seconds 2 --data-dir :memory: 2>&1); then
  echo "the game failed on an in-memory data folder: $out" >&2
  failures=$((failures + 1))
fi
if [[ -n $(ls -A "$empty") ]]; then
  echo "an in-memory data folder left files on disk: $(ls -A "$empty")" >&2
  failures=$((failures + 1))
fi
rm -rf "$empty"

# RESET PROGRESS on a full disk: the game goes on to its end and the old save
# stays as it was, byte for byte.
here=$(cd "$(dirname "$0")" && pwd)
disk=$(mktemp -d)
if [[ $(id -u) == 0 ]] && mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  "$game" --headless --seconds 20 --seed 3 --data-dir "$disk" >/dev/null 2>&1
  cp "$disk/GameData.dovra" "$data/before.dovra"
  head -c 1048576 /dev/zero >"$disk/filler" 2>/dev/null || true
  if ! out=$("$game" --headless --development --seed 3 --data-dir "$disk" \
    --script "$here/../../bench/kill_test.scenario" 2>&1); then
    echo "RESET PROGRESS on a full disk: $(tail -n 3 <<<"$out")" >&2
    failures=$((failures + 1))
  fi
  if ! cmp -s "$disk/GameData.dovra" "$data/before.dovra"; then
    echo "RESET PROGRESS on a full disk changed the old save" >&2
    failures=$((failures + 1))
  fi
  umount "$disk"
else
  echo "skipped: RESET PROGRESS on a full disk needs root and a tmpfs mount"
fi
rmdir "$disk"

# --frame-timing: one line at the end whose parts add up to no more than the run.
timing=$("$game" --headless --levels 2 --seed 7 --data-dir :memory: --frame-timing 2>&1 >/dev/null |
  grep '^frame timing:')
if ! awk '{ if (!($6 + $10 <= $14 && $6 > 0 && $3 > 0)) exit 1 }' <<<"$timing" || [[ -z $timing ]]; then
  echo "--frame-timing printed: \"$timing\"" >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))
