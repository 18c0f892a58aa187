#!/usr/bin/env bash
# A single level file, no summary: a red shot through the gap pops the red row, the yellows
# fall, the level is cleared with shots left and the clear window opens.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
out="$("$bin" sim --level-file "$here/level.csv" --seed 9 --script "$here/script.json")"
diff <(echo "$out") "$here/expected.jsonl"
