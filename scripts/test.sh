#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite through CTest.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=${QUARIN_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
# Every C++ file as .clang-format writes it (scripts/format.sh applies it).
"$root/scripts/format-check.sh"
"$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(quarin_jobs)" "$@"
# A bounded run of the fuzzers (its own clang build in build-fuzz); QUARIN_SKIP_FUZZ=1 leaves it out.
if [ "${QUARIN_SKIP_FUZZ:-0}" != 1 ]; then
    "$root/scripts/fuzz.sh"
fi
# The processor and robustness tests again under ThreadSanitizer (their own build in
# build-tsan); QUARIN_SKIP_TSAN=1 leaves it out.
if [ "${QUARIN_SKIP_TSAN:-0}" != 1 ]; then
    "$root/scripts/tsan.sh"
fi
