#!/usr/bin/env bash
# A fixed level (the first campaign's level 1, kept here so the campaign can change) played as
# level 1 of the packaged data, three shots: the printed states must match, twice in a row.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../../../data"
first="$("$bin" --data "$data" sim --level 1 --level-file "$here/level.csv" --seed 3 \
    --script "$here/script.json")"
second="$("$bin" --data "$data" sim --level 1 --level-file "$here/level.csv" --seed 3 \
    <"$here/script.json")"
if [[ "$first" != "$second" ]]; then
    echo "two runs with the same seed and script differ" >&2
    exit 1
fi
diff <(echo "$first") "$here/expected.jsonl"
