#!/usr/bin/env bash
# The held-out proof of the shipped levels: every campaign level and every daily-mission pool
# played by the bot on the held-out seeds (which level tuning never uses); fails when any
# level's win share or stars fall outside the band of its difficulty.
# usage: scripts/levels-check.sh [BIN] [DATA]   (RUNS and JOBS from the environment)
set -uo pipefail
BIN=${1:-build/orbalune}
DATA=${2:-data}
RUNS=${RUNS:-40}
JOBS=${JOBS:-$(nproc)}
start=$(date +%s)
status=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
check() {
    local name=$1
    shift
    "$BIN" --data "$DATA" bot "$@" --seeds held-out --runs "$RUNS" --jobs "$JOBS" --check \
        >"$out" 2>&1 || status=1
    # Only what is outside its band, and the count.
    grep -E "OUTSIDE|levels in band|did not start|stopped|no levels|holds" "$out" |
        sed "s|^|$name: |"
}
check campaign
for pool in Normal Hard VeryHard SuperHard; do
    if [ -d "$DATA/LevelData/$pool" ]; then
        check "$pool" --pool "$DATA/LevelData/$pool"
    fi
done
echo "levels-check: $([ $status = 0 ] && echo passed || echo FAILED) in $(($(date +%s) - start)) s"
exit $status
