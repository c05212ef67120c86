#!/usr/bin/env bash
# The window's sounds reach the audio device: on a virtual display, SDL's
# "disk" audio driver stands in for the sound card and writes every sample
# the device plays to a file. A few clicks that make sounds must leave
# audible samples there, none beyond full scale; with the Sounds setting
# off, the same clicks leave the file silent. Without xvfb-run it says so
# and CTest skips it.
# Usage: window_sound_test.sh WINDOW_GAME
set -uo pipefail
game=$1
source "$(dirname "$0")/window_prelude.sh"
failures=0

# The window opens its device for 32-bit float mono in the machine's byte
# order and lets SDL change nothing, so the file is a plain run of floats.
# The disk driver writes at the device's real pace: the final wait keeps
# the last sound's tail in the file.
cat >"$work/play.scenario" <<'EOF'
expect state MAIN_MENU
click "PLAY"
expect sound tap
wait-until state BETTING 5
expect sound roulette
wait 1
EOF
cat >"$work/play_muted.scenario" <<'EOF'
expect state MAIN_MENU
click "PLAY"
wait-until state BETTING 5
expect no-sound
wait 1
EOF
cat >"$work/sound_off.scenario" <<'EOF'
click "SETTINGS"
click "SOUND"
expect label "OFF"
click "CLOSE"
EOF

# play NAME DATA_DIR SCRIPT: the window plays SCRIPT; its samples go to
# $work/NAME.raw.
play() {
  if ! SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
      xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --seed 7 --data-dir "$2" \
      --script "$3" >"$work/$1.log" 2>&1; then
    echo "$1: the window program failed:" >&2
    tail -n 5 "$work/$1.log" >&2
    return 1
  fi
  if grep -q "no sound" "$work/$1.log"; then
    echo "$1: the window opened no sound device:" >&2
    grep "no sound" "$work/$1.log" >&2
    return 1
  fi
}

# peak NAME: "SAMPLES PEAK" of $work/NAME.raw; PEAK is "bad" when a sample
# is not a finite number.
peak() {
  od -An -v -tf4 "$work/$1.raw" | awk '
    { for (i = 1; i <= NF; i++) {
        if ($i !~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/) bad = 1
        v = $i + 0; if (v < 0) v = -v; if (v > p) p = v; n++ } }
    END { print n + 0, (bad ? "bad" : p + 0) }'
}

# Sounds on (the default): audible, within full scale.
if play on "$work/data-on" "$work/play.scenario"; then
  read -r samples top < <(peak on)
  echo "sounds on: $samples samples, peak $top"
  if [[ $top == bad ]]; then
    echo "sounds on: the file holds samples that are not numbers" >&2
    failures=$((failures + 1))
  elif ! awk -v p="$top" -v n="$samples" 'BEGIN { exit !(n >= 48000 && p > 0.01 && p <= 1) }'; then
    echo "sounds on: expected a second or more of samples peaking in (0.01, 1]" >&2
    failures=$((failures + 1))
  fi
else
  failures=$((failures + 1))
fi

# Sounds off, saved by an earlier session: the same clicks are silent.
if play switch "$work/data-off" "$work/sound_off.scenario" &&
    play off "$work/data-off" "$work/play_muted.scenario"; then
  read -r samples top < <(peak off)
  echo "sounds off: $samples samples, peak $top"
  if [[ $top == bad ]] || ! awk -v p="$top" -v n="$samples" 'BEGIN { exit !(n >= 48000 && p == 0) }'; then
    echo "sounds off: expected a second or more of silence" >&2
    failures=$((failures + 1))
  fi
else
  failures=$((failures + 1))
fi
exit $((failures > 0))
