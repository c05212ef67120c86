#!/usr/bin/env bash
# The README's content writer's loop, run as it stands: the commands between
# its "writer-loop" markers, in a scratch folder that sees this build as
# build/release and the repository's content and scripts, against the local
# stand-in of the spreadsheet service on a free port.
# Usage: writer_loop_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
command -v python3 >/dev/null || { echo "python3 is not installed: the stand-in cannot run"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build"
ln -s "$build_dir" "$work/build/release"
ln -s "$source_dir/content" "$work/content"
ln -s "$source_dir/scripts" "$work/scripts"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -n '/^<!-- writer-loop -->$/,/^<!-- end of writer-loop -->$/p' "$source_dir/README.md" |
  sed -e '1d;$d' -e 's/^    //' -e "s/8765/$port/g" >"$work/loop.sh"
[ -s "$work/loop.sh" ] || { echo "the README has no writer-loop block" >&2; exit 1; }

cd "$work"
bash -euo pipefail loop.sh >out.txt 2>&1 || { cat out.txt >&2; echo "the README's loop failed" >&2; exit 1; }
failures=0
expect() {  # expect WHAT COMMAND...: the command must succeed
  local what=$1
  shift
  if ! "$@" >/dev/null 2>&1; then
    echo "not so: $what" >&2
    failures=$((failures + 1))
  fi
}
expect "the fetched questions hold the writer's edit" grep -q '"Is it a fruit you can eat?"' mydeck/questions.json
expect "check says the deck is fine" grep -q '^mydeck: ok$' out.txt
expect "diff names the question added" grep -qF '+ question "Is it a fruit you can eat?" (Common, 6 cards)' out.txt
expect "diff names the question gone" grep -qF -- '- question "Is it a fruit?"' out.txt
expect "the key is never printed" bash -c '! grep -q a-local-key out.txt'
hash() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["content_sha256"])' "$1"; }
expect "the two runs record different content" test "$(hash shipped-run/run.json)" != "$(hash mydeck-run/run.json)"
expect "the compare report is written" test -s mydeck.html
if ((failures > 0)); then
  cat out.txt >&2
  exit 1
fi
echo "the README's writer's loop runs as written"
