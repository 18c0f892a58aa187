#!/usr/bin/env bash
# A script with an unknown action is refused before anything is played: exit 2, naming it.
set -uo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../../../data"
check() {
    local script="$1" expect="$2"
    local err status
    err="$(echo "$script" | "$bin" --data "$data" sim --level 1 2>&1 >/dev/null)"
    status=$?
    if [[ $status -ne 2 ]]; then
        echo "exit $status for $script, expected 2" >&2
        exit 1
    fi
    if [[ "$err" != *"$expect"* ]]; then
        echo "message '$err' for $script lacks '$expect'" >&2
        exit 1
    fi
}
check '[{"shoot": [0, 1]}, {"jump": true}]' 'action 1: unknown action "jump"'
check '[{"shoot": [0]}]' 'action 0: "shoot" needs [dx, dy]'
check '[{"frames": -3}]' 'action 0: "frames" takes'
check '[{"continue": "maybe"}]' 'action 0: "continue" takes'
check '{"shoot": [0, 1]}' 'not a JSON array'
check '[{"swap": true, "cancel": true}]' 'action 0: an action is an object with exactly one key'
