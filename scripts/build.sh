#!/usr/bin/env bash
# Configures and builds ./build (or $QUARIN_BUILD_DIR) with ccache: everything, or only the
# targets named in QUARIN_TARGETS. Further arguments go to the configure step.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=${QUARIN_BUILD_DIR:-$root/build}
quarin_configure release "$build" -DCMAKE_BUILD_TYPE="${QUARIN_BUILD_TYPE:-Release}" "$@"
targets=()
for t in ${QUARIN_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" "${targets[@]}" --parallel "$(quarin_jobs)"
