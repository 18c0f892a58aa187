#!/usr/bin/env bash
# The one-shot level played as level 30 on a profile: the reward box comes first and is left,
# the clear window follows; a replay on the same profile is offered the box again and ends alike,
# its daily missions counting on from the first run's progress (the same day on the profile).
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
level="$here/../sim_level_file"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
run() {
    "$bin" --data "$here/../../../data" --profile "$profile" sim --level 30 \
        --level-file "$level/level.csv" --seed 9 --script "$level/script.json"
}
first="$(run)"
second="$(run)"
diff <(echo "$first") "$here/expected.jsonl"
diff <(echo "$second") "$here/expected_replay.jsonl"
