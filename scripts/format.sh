#!/usr/bin/env bash
# Formats every tracked C++ file in place with the root's .clang-format.
set -euo pipefail
source "$(dirname "$0")/common.sh"
tool=$(quarin_clang_format)
cd "$root"
quarin_cpp_files | xargs -r -d '\n' -n 16 -P "$(quarin_jobs 256)" "$tool" -i --style=file
