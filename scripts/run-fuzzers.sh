#!/usr/bin/env bash
# Runs every fuzz target in the given build folder for a short while, on its seed corpus, and
# prints one line per target: runs, crashes, timeouts, out-of-memory inputs and peak RSS.
#
#   FUZZ_SECONDS     time per target (20)
#   FUZZ_JOBS        targets run at once (1)
#   FUZZ_TIMEOUT     seconds one input may take before it counts as a hang (25)
#   FUZZ_KEEP_GOING  1: fuzz on past a failing input (libFuzzer's fork mode), counting them
#   FUZZ_ARTIFACTS   where failing inputs are kept, one folder per target
#                    (default: <build folder>/fuzz-artifacts)
#   FUZZ_TARGETS     names of the targets to run (default: every fuzz_* in the build folder)
#
# fuzz/<target>.options adds libFuzzer flags in the OSS-Fuzz form, "key = value" lines under
# [libfuzzer] (max_len, dict, ...); a dict path is taken from fuzz/.
set -euo pipefail
dir=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-1}
timeout=${FUZZ_TIMEOUT:-25}
keep_going=${FUZZ_KEEP_GOING:-0}
here=$(cd "$(dirname "$0")/.." && pwd)
artifacts=${FUZZ_ARTIFACTS:-$dir/fuzz-artifacts}
mkdir -p "$artifacts"
artifacts=$(cd "$artifacts" && pwd)
# Undefined behaviour ends the input like a crash, so that it is kept and counted.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The flags of fuzz/<target>.options, one a line.
options_of() {
    local file="$here/fuzz/$1.options" section="" line key value
    [ -f "$file" ] || return 0
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line%%#*}
        line=$(echo "$line" | tr -d '[:space:]')
        [ -n "$line" ] || continue
        if [[ $line == \[*\] ]]; then
            section=${line:1:${#line}-2}
            continue
        fi
        [ "$section" = libfuzzer ] || continue
        key=${line%%=*}
        value=${line#*=}
        [ "$key" = dict ] && value="$here/fuzz/$value"
        echo "-$key=$value"
    done <"$file"
}

# Fuzzes one target; its report line goes to $2.
run_one() {
    local target=$1 report=$2 name work corpus kept log flags rss_kb runs status=0
    local crashes timeouts ooms
    name=$(basename "$target")
    corpus="$here/fuzz/corpus/${name#fuzz_}"
    kept="$artifacts/$name"
    work=$(mktemp -d)
    log="$work.log"
    mkdir -p "$kept"
    touch "$work.stamp"
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    mapfile -t flags < <(options_of "$name")
    flags+=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout="$timeout"
        -artifact_prefix="$kept/" -print_final_stats=1)
    if [ "$keep_going" = 1 ]; then
        flags+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    fi
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f "%M" -o "$work.rss" "$target" "${flags[@]}" "$work" >"$log" 2>&1 ||
            status=$?
    else
        "$target" "${flags[@]}" "$work" >"$log" 2>&1 || status=$?
    fi
    # Runs: the final stats, else the last status line (fork mode, or an early stop).
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    rss_kb=$(cat "$work.rss" 2>/dev/null | tail -1)
    if ! [[ $rss_kb =~ ^[0-9]+$ ]]; then
        rss_kb=$(grep -oE 'rss: [0-9]+Mb' "$log" | grep -oE '[0-9]+' | sort -n | tail -1)
        rss_kb=$((${rss_kb:-0} * 1024))
    fi
    # Inputs kept by this run only; earlier runs' stay beside them.
    crashes=$(find "$kept" -maxdepth 1 -newer "$work.stamp" \( -name 'crash-*' -o -name 'leak-*' \) |
        wc -l)
    timeouts=$(find "$kept" -maxdepth 1 -newer "$work.stamp" -name 'timeout-*' | wc -l)
    ooms=$(find "$kept" -maxdepth 1 -newer "$work.stamp" -name 'oom-*' | wc -l)
    printf '%-24s runs %10s  crashes %3d  timeouts %3d  oom %3d  peak rss %6d MB\n' \
        "$name" "${runs:-0}" "$crashes" "$timeouts" "$ooms" $((rss_kb / 1024)) >"$report"
    if [ "$status" != 0 ] || [ $((crashes + timeouts + ooms)) -gt 0 ]; then
        {
            echo "fuzz: $name found a problem (inputs kept in $kept):"
            grep -E 'ERROR:|SUMMARY:|runtime error|Test unit written' "$log" | sort -u | head -20
            [ "$keep_going" = 1 ] || tail -40 "$log"
        } >>"$report.problem"
        cp "$log" "$kept/last-run.log"
    fi
    rm -rf "$work" "$work.log" "$work.rss" "$work.stamp"
}

targets=()
for target in "$dir"/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $(basename "$target") "* ]]; then
        continue
    fi
    targets+=("$target")
done

reports=$(mktemp -d)
running=0
for target in "${targets[@]}"; do
    echo "fuzz: $(basename "$target") for ${seconds}s"
    run_one "$target" "$reports/$(basename "$target")" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

status=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    cat "$reports/$name"
    if [ -f "$reports/$name.problem" ]; then
        cat "$reports/$name.problem" >&2
        status=1
    fi
done
rm -rf "$reports"
exit $status
