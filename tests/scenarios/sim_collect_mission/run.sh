#!/usr/bin/env bash
# The one-shot level three times on one profile (the same day): each clear pops twelve reds for
# the "pop 50 red" mission that two slots hold, so the collect of slot 0 is refused twice and
# pays on the third run; slot 0 then holds another mission. The last state of each run and what
# the refusals said must match.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
level="$here/../sim_level_file"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
for run in 1 2 3; do
    "$bin" --data "$here/../../../data" --profile "$profile" sim --level-file "$level/level.csv" \
        --seed 9 --script "$here/script.json" 2>>"$profile/err" | tail -n 1
done >"$profile/out"
diff "$profile/out" "$here/expected.jsonl"
diff "$profile/err" "$here/expected.err"
