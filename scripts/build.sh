#!/usr/bin/env bash
# Configures and builds everything into ./build (or $QUARIN_BUILD_DIR) with ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARIN_BUILD_DIR:-$root/build}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=${QUARIN_BUILD_TYPE:-Release} \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    "$@"
cmake --build "$build" --parallel "${QUARIN_JOBS:-$(nproc)}"
