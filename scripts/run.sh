#!/usr/bin/env bash
# Installs what is needed, builds, and starts the standalone application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
app=$(find "${QUARIN_BUILD_DIR:-$root/build}" -type f -name "ORUK QUARIN" -perm -u+x | head -n 1)
exec "$app"
