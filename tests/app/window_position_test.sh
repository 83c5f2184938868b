#!/usr/bin/env bash
# The standalone window opens where it was closed: three runs in a row store the same
# window position (it once moved by the drawn title bar's size at every start).
set -u
app="$1"
. "$(dirname "$0")/app_helpers.sh"
fresh_home

run_once() { run_app_once 1.5; }

# The stored window position, as "x,y".
stored_position() {
    local x y
    x=$(grep -rhoE 'name="windowX" val="-?[0-9]+"' "$HOME/.config" | grep -oE -- '-?[0-9]+' | tail -1)
    y=$(grep -rhoE 'name="windowY" val="-?[0-9]+"' "$HOME/.config" | grep -oE -- '-?[0-9]+' | tail -1)
    echo "${x:-none},${y:-none}"
}

run_once || exit 1
first=$(stored_position)
[ "$first" != "none,none" ] || { echo "no window position was stored"; exit 1; }
run_once || exit 1
second=$(stored_position)
run_once || exit 1
third=$(stored_position)
echo "stored positions: $first  $second  $third"
[ "$first" = "$second" ] && [ "$second" = "$third" ] || { echo "the window moved between starts"; exit 1; }
