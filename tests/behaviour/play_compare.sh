#!/usr/bin/env bash
# The game's behaviour, byte for byte: 600 s of headless play for seeds 1,
# 2, 3 and 7, each from an empty data folder, must print the same
# transcript (standard output and error), leave the same save file and
# append the same analytics lines as recorded in the seed-N folders here.
# Changes meant to leave play alone (start-up, buffers, routing, layers)
# are held to that.
#
# Usage: play_compare.sh GAME [--record]
#   --record  writes the recordings anew; do it only for a change that is
#             meant to change play, and say so in its commit message.
#
# Only what varies between runs of the same build is taken out: the data
# folder's path in messages and the wall-clock "time" of analytics events.
# The quality tier is pinned with --device-memory-mb so the machine's memory
# does not show.
#
# The analytics lines of kind "answer" (one per answered card) came after
# the rest: with them dropped, each seed's analytics must still hash to the
# recording made before they existed (below), so they are all that changed.
# A change meant to change play's other analytics lines updates these too.
set -uo pipefail
declare -A without_answers=(
  [1]=c44d40a65fd33cd413b297407b0bbe25a9b74c8c6211bd6b80a17590ff963ed6
  [2]=6bc2b5e8a09f270a9953930eb9c7c4c60cf3a0e2ac9a16b149daf1f3199be02f
  [3]=956b6ec5fee22445d6a1a2b5ded26038aa9d08c3d29b54342c8fd6f9b7003c7d
  [7]=a3d73abe553ad1745fae322092beceb157ffdca3bf1a87e9d4f88b4ba9c828b8
)
game=$1
record=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The tuning file holds the defaults: the game plays the same without it.
# Seed 7 plays a copy of the content without it (as "7-untuned").
untuned=$work/content-untuned
mkdir -p "$untuned"
cp -r "$here/../../content/." "$untuned/"
rm "$untuned/tuning.json"

for run in 1 2 3 7 7-untuned; do
  seed=${run%-untuned}
  content=()
  [[ $run == *-untuned ]] && content=(--content "$untuned")
  data=$work/data-$run
  got=$work/got-$run
  mkdir -p "$data" "$got"
  if ! "$game" --headless --seconds 600 --seed "$seed" --device-memory-mb 4096 \
      --data-dir "$data" "${content[@]}" >"$got/stdout.txt" 2>"$got/stderr.txt"; then
    echo "seed $run: the game failed" >&2
    cat "$got/stderr.txt" >&2
    failures=$((failures + 1))
    continue
  fi
  sed -i "s#$data#<data>#g" "$got/stdout.txt" "$got/stderr.txt"
  cp "$data/GameData.dovra" "$got/GameData.dovra"
  sed -E 's/,"time":[0-9.eE+-]+//; s/"time":[0-9.eE+-]+,?//' "$data/analytics.jsonl" >"$got/analytics.jsonl"

  others=$(grep -v '^{"answer":"[a-z]*","kind":"answer",' "$got/analytics.jsonl" | sha256sum)
  if [[ ${others%% *} != "${without_answers[$seed]}" ]]; then
    echo "seed $seed: analytics.jsonl without its answer lines differs from the" \
         "recording before answers were recorded" >&2
    failures=$((failures + 1))
  fi

  want=$here/seed-$seed
  if [[ $record == --record ]]; then
    [[ $run == "$seed" ]] || continue
    rm -rf "$want"
    cp -r "$got" "$want"
    echo "seed $seed: recorded"
    continue
  fi
  for f in stdout.txt stderr.txt GameData.dovra analytics.jsonl; do
    if ! cmp -s "$want/$f" "$got/$f"; then
      echo "seed $run: $f differs from tests/behaviour/seed-$seed/$f" >&2
      if [[ $f == GameData.dovra ]]; then
        cmp "$want/$f" "$got/$f" >&2
      else
        diff "$want/$f" "$got/$f" | head -20 >&2
      fi
      failures=$((failures + 1))
    fi
  done
done

if ((failures > 0)); then
  echo "play changed: $failures difference(s); if that is meant, run" \
       "tests/behaviour/play_compare.sh GAME --record and commit the recordings" >&2
  exit 1
fi
[[ $record == --record ]] || echo "play unchanged for seeds 1, 2, 3 and 7 (7 also without tuning.json)"
