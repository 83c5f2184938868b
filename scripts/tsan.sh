#!/usr/bin/env bash
# Builds the processor tests and the robustness tests with ThreadSanitizer (JUCE included)
# into ./build-tsan (or $QUARIN_TSAN_DIR) with ccache and runs them through CTest. The soak
# and the damaged-file tests run single-threaded and stay in the plain build only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARIN_TSAN_DIR:-$root/build-tsan}
jobs=${QUARIN_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DQUARIN_TSAN=ON -DQUARIN_BUILD_APP=OFF -DQUARIN_BUILD_BENCH=OFF
cmake --build "$build" --target quarin_tests_processor quarin_tests_robust --parallel "$jobs"
# A race report ends its test program with a failure (halt_on_error stops at the first).
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    ctest --test-dir "$build" -L "^(processor|robust)$" -E "^BadInput\." --output-on-failure --parallel "$jobs"
