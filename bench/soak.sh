#!/usr/bin/env bash
# Soak run: the headless game plays LEVELS levels (default 1000), each run of
# PER_RUN (default 100) with a scripted player of another accuracy (10 % to
# 90 % right), on one data folder. Fails on a crash, a save that does not
# reload, money below 0, a jump in the level numbers, or resident memory that
# grows by 5 MB or more from the first run's end to the last one's. Prints
# the figures.
#   bench/soak.sh [LEVELS] [GAME] [PER_RUN]
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-1000}
game=${2:-build/release/app/game/quizduel}
per_run=${3:-100}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
  echo "soak: FAILED: $*" >&2
  exit 1
}

runs=$(((total + per_run - 1) / per_run))
played=0
expected_level=""  # the level the next run must start at
first_rss="" last_rss="" min_money="" wins=0 losses=0
start=$(date +%s.%N)
for run in $(seq 1 "$runs"); do
  levels=$((total - played < per_run ? total - played : per_run))
  out="$data/run-$run.log"
  accuracy=$(awk -v r="$run" 'BEGIN { srand(r); printf "%.2f", 0.1 + 0.8 * rand() }')
  "$game" --headless --seed "$run" --accuracy "$accuracy" --data-dir "$data" --levels "$levels" >"$out" 2>"$data/err-$run.log" ||
    fail "run $run exited with $? (see its log: $(tail -n 3 "$data/err-$run.log"))"
  # State lines: "<time> s  level <n>  money <m>  <STATE>..."
  summary=$(awk -v expected="$expected_level" '
    $2 == "s" && $3 == "level" {
      level = $4; money = $6; state = $7
      if (first == "") {
        first = level
        if (expected != "" && level != expected) { print "reload " expected " " level; exit }
      }
      if (min == "" || money < min) min = money
      if (prev != "" && level != prev && !(level == prev + 1 && lastEnd == "LEVEL_COMPLETE")) {
        print "jump " prev " " level; exit
      }
      if (state == "LEVEL_COMPLETE") wins++
      if (state == "LEVEL_FAIL") losses++
      if (state == "LEVEL_COMPLETE" || state == "LEVEL_FAIL") lastEnd = state
      else if (state == "CATEGORY") lastEnd = ""
      prev = level
    }
    /^soak: / { rss = $(NF - 1) }
    END { print "ok", first, prev, min, wins + 0, losses + 0, rss }
  ' "$out")
  read -r verdict a b c d e f <<<"$summary"
  case $verdict in
    reload) fail "run $run started at level $b, but the save held level $a" ;;
    jump) fail "run $run: the level number went from $a to $b" ;;
  esac
  [[ -n $f ]] || fail "run $run printed no memory figure"
  (( c >= 0 )) || fail "run $run: money went down to $c"
  # A run stops at a level's end screen, before NEXT moves the save on: the
  # next run starts at the level this one ended on.
  expected_level=$b
  [[ -z $min_money || $c -lt $min_money ]] && min_money=$c
  wins=$((wins + d)) losses=$((losses + e))
  [[ -z $first_rss ]] && first_rss=$f
  last_rss=$f
  played=$((played + levels))
  printf 'run %2d: accuracy %s  levels %4d..%-4d  ended %3d (won %3d, lost %3d)  lowest money %5d  resident %6d kB\n' \
    "$run" "$accuracy" "$a" "$b" "$levels" "$d" "$e" "$c" "$f"
done
end=$(date +%s.%N)

growth=$((last_rss - first_rss))
echo "soak: $played levels in $runs runs, won $wins, lost $losses, lowest money $min_money," \
  "resident memory $first_rss kB after the first run, $last_rss kB after the last" \
  "(growth $growth kB), $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }') s"
(( growth < 5 * 1024 )) || fail "resident memory grew by $growth kB"

# The same number of levels in one process: what a leak would show.
mkdir "$data/single"
"$game" --headless --seed 1 --accuracy 0.5 --data-dir "$data/single" --levels "$total" \
  >"$data/single.log" 2>/dev/null || fail "the single run exited with $?"
read -r at100 atEnd < <(awk '/^soak: / { if (n++ == 0) a = $(NF - 1); b = $(NF - 1) } END { print a, b }' \
  "$data/single.log")
single_growth=$((atEnd - at100))
echo "soak: one process, $total levels: resident memory $at100 kB after 100 levels," \
  "$atEnd kB after $total (growth $single_growth kB)"
(( single_growth < 5 * 1024 )) || fail "resident memory grew by $single_growth kB in one process"
echo "soak: passed"
