#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer, UBSan, libFuzzer) into ./build-fuzz
# (or $QUARIN_FUZZ_DIR) with ccache and runs each a fixed number of times from seeds made
# afresh: the state fuzzer from the saved states of every factory preset (QUARIN_FUZZ_RUNS
# sets its count), the others from the files the instrument writes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARIN_FUZZ_DIR:-$root/build-fuzz}
runs=${QUARIN_FUZZ_RUNS:-3000}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DQUARIN_FUZZ=ON -DQUARIN_BUILD_APP=OFF -DQUARIN_BUILD_TESTS=OFF -DQUARIN_BUILD_BENCH=OFF
cmake --build "$build" --target quarin_state_fuzz quarin_preset_file_fuzz quarin_midi_map_fuzz \
    quarin_pad_templates_fuzz quarin_voyage_line_fuzz quarin_sample_file_fuzz --parallel "${QUARIN_JOBS:-$(nproc)}"

corpus="$build/state-corpus"
artifacts="$build/state-artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/quarin_state_fuzz" "$corpus" -runs="$runs" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
    -seed=1 -print_final_stats=1 -artifact_prefix="$artifacts/"

# The readers of the other outside files, each from seeds it writes into its empty corpus,
# a fixed number of runs (name:runs; the slower targets render audio for every input).
for entry in preset_file:1000 midi_map:600 pad_templates:3000 voyage_line:20000 sample_file:1000; do
    name=${entry%%:*}
    count=${entry##*:}
    corpus="$build/$name-corpus"
    artifacts="$build/$name-artifacts"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts"
    "$build/fuzz/quarin_${name}_fuzz" "$corpus" -runs="$count" -max_len=16384 -timeout=60 -rss_limit_mb=4096 \
        -seed=1 -print_final_stats=1 -artifact_prefix="$artifacts/"
done
