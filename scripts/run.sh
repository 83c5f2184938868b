#!/usr/bin/env bash
# Installs what is needed, builds the standalone application alone, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARIN_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
QUARIN_TARGETS=OrukQuarin_Standalone "$root/scripts/build.sh"
app=$(find "$build" -type f -path "*/Standalone/ORUK QUARIN" -perm -u+x | head -n 1)
exec "$app"
