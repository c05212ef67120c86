#!/usr/bin/env bash
# Spelling of code, comments and docs: codespell over every tracked text file,
# reading identifiers word by word (camelCase and snake_case are split), with
# the names of scripts/fixed_names.txt left as they stand. Only the dictionary
# of clear misspellings: its rare-word one takes real words ("Can it sting?")
# for typing errors.
# Usage: scripts/spell.sh [-w]   (-w writes codespell's fixes in place)
set -euo pipefail
cd "$(dirname "$0")/.."
names=$(grep -v '^#' scripts/fixed_names.txt | grep -v '^$' | paste -sd'|')
# Pictures, saves and lock files are not prose; CMake's -DNAME= options are not words.
git ls-files -z -- ':!*.png' ':!*.dovra' ':!*.svg' ':!*package-lock.json' ':!*.ico' |
  xargs -0 -r codespell --builtin clear --check-filenames \
    --regex '(?<![0-9])[A-Z][a-z]+|(?<![0-9A-Za-z])[a-z]+|[A-Z]+(?![a-z])' \
    --ignore-regex "(${names})|-D[A-Z_]+=" "$@"
