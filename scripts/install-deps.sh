#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
set -euo pipefail
packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev libx11-dev libxext-dev
    libxinerama-dev libxrandr-dev libxcursor-dev libgl-dev libsndfile1-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev libhwy-dev
    xvfb x11-utils xauth sox sndfile-programs
    clang libclang-rt-14-dev clang-format python3
    liblilv-dev lilv-utils
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
