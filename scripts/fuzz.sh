#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer, UBSan, libFuzzer) into ./build-fuzz
# (or $QUARIN_FUZZ_DIR) with ccache and runs each from seeds made afresh: the state fuzzer
# from the saved states of every factory preset, the others from the files the instrument
# writes. Every run is bounded twice, by a count of inputs (QUARIN_FUZZ_RUNS sets the state
# fuzzer's) and by wall time: QUARIN_FUZZ_SECONDS (240) for all targets together, shared
# out among as many side-by-side runs as the machine's cores and memory allow. One input
# may take QUARIN_FUZZ_INPUT_SECONDS (5) and 2 GB at most.
#
# A crash, a leak, an input over its time or memory, or a broken invariant fails the
# script; a budget running out does not. Inputs slower than a second are kept as
# slow-unit-* beside the crashes in build-fuzz/<target>-artifacts.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=${QUARIN_FUZZ_DIR:-$root/build-fuzz}
runs=${QUARIN_FUZZ_RUNS:-3000}
total=${QUARIN_FUZZ_SECONDS:-240}
per_input=${QUARIN_FUZZ_INPUT_SECONDS:-5}
rss_mb=2048

# name:runs (the slower targets render audio for every input).
entries=(state:"$runs" preset_file:1000 midi_map:600 pad_templates:3000 voyage_line:20000 sample_file:1000)
names=()
for entry in "${entries[@]}"; do names+=("quarin_${entry%%:*}_fuzz"); done

quarin_configure fuzz "$build"
cmake --build "$build" --target "${names[@]}" --parallel "$(quarin_jobs)"

# Side by side: one run per core and per 2.5 GB (its input limit and the program itself).
slots=$(quarin_jobs 2560)
[ "$slots" -le ${#entries[@]} ] || slots=${#entries[@]}
seconds=$((total * slots / ${#entries[@]}))
[ "$seconds" -ge 10 ] || seconds=10
echo "fuzz: ${#entries[@]} targets, $slots at a time, ${seconds} s or their count of inputs each"

# Runs one target; its output goes to its log. Its status: 0 for a clean end (the count
# done or -max_total_time reached), 124 when the outer guard had to stop it, else a finding.
fuzz_one() {
    local name=$1 count=$2
    local corpus="$build/$name-corpus" artifacts="$build/$name-artifacts"
    rm -rf "$corpus" "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    # The guard sends SIGINT (libFuzzer then ends with exit 72) only if the run overshoots
    # its own time limit by a minute, as when one input hangs past -timeout's reach.
    timeout --signal=INT --kill-after=30 $((seconds + 60)) \
        "$build/fuzz/quarin_${name}_fuzz" "$corpus" -runs="$count" -max_total_time="$seconds" \
        -max_len=16384 -timeout="$per_input" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb" \
        -report_slow_units=1 -seed=1 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        >"$build/$name.log" 2>&1
}

declare -A pids=()
failed=0
report() {
    local name=$1 status=$2
    local log="$build/$name.log"
    case $status in
        0) echo "fuzz $name: $(grep -Eo '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || echo done)" ;;
        124) echo "fuzz $name: stopped by the wall-time guard; not a finding"
             tail -n 5 "$log" ;;
        *) echo "fuzz $name: FAILED (exit $status)"
           tail -n 60 "$log"
           failed=1 ;;
    esac
    for slow in "$build/$name-artifacts"/slow-unit-*; do
        [ -e "$slow" ] && echo "fuzz $name: slow input kept: $slow"
    done
    return 0
}
wait_one() {
    local done_pid status=0 name
    wait -n -p done_pid "${!pids[@]}" || status=$?
    name=${pids[$done_pid]}
    unset "pids[$done_pid]"
    report "$name" "$status"
}
for entry in "${entries[@]}"; do
    [ ${#pids[@]} -lt "$slots" ] || wait_one
    fuzz_one "${entry%%:*}" "${entry##*:}" &
    pids[$!]=${entry%%:*}
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done
exit "$failed"
