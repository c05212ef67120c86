#!/usr/bin/env bash
# Kill test: the headless game is killed with SIGKILL at a random moment N
# times (default 50) on one data folder, by turns playing levels with a remote
# configuration served from this machine (the save, the analytics file and the
# last-good configuration are written) and pressing RESET PROGRESS over and
# over (the save and the preferences). After every kill each file must hold:
# the save loads with the save tool, the preferences and the last-good copy
# parse, every analytics line is whole JSON, and no temporary of an earlier,
# killed game is left once the next game has started. Prints the counts and
# fails on any loss.
#   bench/kill_test.sh [N] [GAME]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-50}
game=${2:-build/release/app/game/quizduel}
save_tool=${SAVE_TOOL:-$(dirname "$game")/../save_tool/quizduel-save}
[[ -x $game ]] || { echo "kill_test: no game at $game" >&2; exit 2; }
[[ -x $save_tool ]] || { echo "kill_test: no save tool at $save_tool" >&2; exit 2; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  local status=$?
  if [[ -n $server_pid ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
data=$work/data
mkdir -p "$data" "$work/site"
echo '{"level_order": "2/1/3"}' >"$work/site/config.json"

# A local server for the remote configuration, on a free port.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/config.json')" \
    2>/dev/null && break
  sleep 0.1
done

# Checks the data folder; prints "saves prefs lastgood lines torn old_temps new_temps".
check() {
  local killed_pid=$1 saves=0
  if [[ -e $data/GameData.dovra ]]; then
    "$save_tool" dump "$data/GameData.dovra" >/dev/null 2>"$work/save.err" || {
      echo "kill_test: the save does not load: $(cat "$work/save.err")" >&2
      return 1
    }
    saves=1
  fi
  python3 - "$data" "$killed_pid" "$saves" <<'EOF'
import json, os, re, sys
data, killed, saves = sys.argv[1], sys.argv[2], int(sys.argv[3])
def parses(name):
    path = os.path.join(data, name)
    if not os.path.exists(path):
        return 0
    json.load(open(path, encoding="utf-8"))
    return 1
prefs = parses("preferences.json")
last_good = parses("remote_config_last_good.json")
lines = torn = 0
for name in ("analytics.1.jsonl", "analytics.jsonl"):
    path = os.path.join(data, name)
    if not os.path.exists(path):
        continue
    text = open(path, "rb").read().decode("utf-8")
    if text and not text.endswith("\n"):
        torn += 1
    for line in text.splitlines():
        if not isinstance(json.loads(line), dict):
            raise SystemExit(f"{name}: not a JSON object: {line[:80]}")
        lines += 1
# Temporaries of the killed game may be there; older ones must be gone,
# since the game started since then removes them.
temp = re.compile(r"(.*\.tmp-(\d+)-\d+|.*\.tmp)$")
temps = [temp.match(n) for n in os.listdir(data) if temp.match(n)]
old = [m for m in temps if m.group(2) != killed]
print(saves, prefs, last_good, lines, torn, len(old), len(temps) - len(old))
EOF
}

totals=(0 0 0 0 0 0 0)
failures=0 resets=0 plays=0
for i in $(seq 1 "$kills"); do
  if ((i % 2)); then
    plays=$((plays + 1))
    "$game" --headless --seconds 600 --seed "$i" --data-dir "$data" \
      --remote-config-url "http://127.0.0.1:$port/config.json" >/dev/null 2>&1 &
    limit=600
  else
    resets=$((resets + 1))
    "$game" --headless --development --seed "$i" --data-dir "$data" \
      --script bench/kill_test.scenario >/dev/null 2>&1 &
    limit=200
  fi
  pid=$!
  sleep "$(awk -v r="$RANDOM" -v l="$limit" 'BEGIN { printf "%.3f", (r % l) / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if counts=$(check "$pid" 2>"$work/check.err"); then
    read -r -a got <<<"$counts"
    for k in 0 1 2 3 4 5 6; do totals[k]=$((totals[k] + got[k])); done
    if ((got[4] > 0 || got[5] > 0)); then failures=$((failures + 1)); fi
  else
    failures=$((failures + 1))
    echo "kill_test: after kill $i: $(tail -n 2 "$work/check.err")" >&2
  fi
done

# One last whole start and quit: it must leave no temporary at all.
"$game" --headless --seconds 1 --seed 1 --data-dir "$data" >/dev/null 2>&1
left=$(find "$data" -name '*.tmp*' | wc -l)
((left == 0)) || failures=$((failures + 1))

echo "kill test: $kills kills ($plays while playing, $resets while resetting progress)"
echo "  saves loaded: ${totals[0]}, preferences parsed: ${totals[1]}, last-good copies parsed: ${totals[2]}"
echo "  analytics lines read whole: ${totals[3]}, torn analytics files: ${totals[4]}"
echo "  temporaries a kill left: ${totals[6]}; left after the next start: ${totals[5]}, after the last start: $left"
echo "  checks failed: $failures"
((failures == 0))
