#!/usr/bin/env bash
# Builds the processor tests and the robustness tests with ThreadSanitizer (JUCE included)
# into ./build-tsan (or $QUARIN_TSAN_DIR) with ccache and runs them through CTest. The soak
# and the damaged-file tests run single-threaded and stay in the plain build only.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=${QUARIN_TSAN_DIR:-$root/build-tsan}
jobs=$(quarin_jobs)
quarin_configure tsan "$build"
cmake --build "$build" --target quarin_tests_processor quarin_tests_robust --parallel "$jobs"
# A race report ends its test program with a failure (halt_on_error stops at the first).
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    ctest --test-dir "$build" -L "^(processor|robust)$" -E "^(BadInput|BadSoundFiles)\." --output-on-failure --parallel "$jobs"
