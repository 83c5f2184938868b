#!/usr/bin/env bash
# Builds the LV2 and VST3 plug-ins into ./build (or $QUARIN_BUILD_DIR) and copies
# their bundles to ~/.lv2 and ~/.vst3, replacing an earlier install of the same bundle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARIN_BUILD_DIR:-$root/build}
QUARIN_TARGETS="OrukQuarin_LV2 OrukQuarin_VST3" bash "$root/scripts/build.sh"

artefacts="$build/app/OrukQuarin_artefacts"
install_bundle() { # bundle-name destination-folder
    local found
    found=$(find "$artefacts" -maxdepth 3 -type d -name "$1" -print -quit)
    if [ -z "$found" ]; then
        echo "install-plugins: $1 was not built under $artefacts" >&2
        exit 1
    fi
    mkdir -p "$2"
    rm -rf "${2:?}/$1"
    cp -R "$found" "$2/"
    echo "installed $2/$1"
}
install_bundle "ORUK QUARIN.lv2" "$HOME/.lv2"
install_bundle "ORUK QUARIN.vst3" "$HOME/.vst3"
