#!/usr/bin/env bash
# Builds the state fuzzer with clang (AddressSanitizer, UBSan, libFuzzer) into ./build-fuzz
# (or $QUARIN_FUZZ_DIR) with ccache and runs it a fixed number of times from seeds made
# afresh: the saved states of every factory preset. QUARIN_FUZZ_RUNS sets the count.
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
cmake --build "$build" --target quarin_state_fuzz --parallel "${QUARIN_JOBS:-$(nproc)}"

corpus="$build/state-corpus"
artifacts="$build/state-artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/quarin_state_fuzz" "$corpus" -runs="$runs" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
    -seed=1 -print_final_stats=1 -artifact_prefix="$artifacts/"
