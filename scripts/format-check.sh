#!/usr/bin/env bash
# Lists every tracked C++ file that the root's .clang-format would change, and fails if there is
# any; scripts/format.sh applies the format.
set -euo pipefail
source "$(dirname "$0")/common.sh"
tool=$(quarin_clang_format)
cd "$root"
export tool
differs=$(quarin_cpp_files | xargs -r -d '\n' -n 1 -P "$(quarin_jobs 256)" bash -c \
    '"$tool" --style=file -- "$1" | cmp -s - "$1" || echo "$1"' _ | sort)
if [ -n "$differs" ]; then
    echo "Not formatted (run scripts/format.sh):" >&2
    echo "$differs" >&2
    exit 1
fi
echo "All $(quarin_cpp_files | wc -l) C++ files are formatted."
