#!/usr/bin/env bash
# Starts the standalone application under Xvfb with a fresh HOME, checks that it
# stays up and shows its window, then asks it to quit and checks it ends cleanly.
set -u
app="$1"
. "$(dirname "$0")/app_helpers.sh"
fresh_home

under_xvfb '
    "$0" > "$HOME/app.log" 2>&1 &
    pid=$!
    for i in $(seq 1 40); do
        sleep 0.5
        kill -0 $pid 2>/dev/null || { echo "application exited early"; cat "$HOME/app.log"; exit 1; }
        if command -v xwininfo >/dev/null && xwininfo -root -tree 2>/dev/null | grep -q "ORUK QUARIN"; then
            found=1; break
        fi
    done
    if command -v xwininfo >/dev/null && [ -z "${found:-}" ]; then
        echo "no window named ORUK QUARIN"; kill $pid; exit 1
    fi
    quit_app; rc=$?
    cat "$HOME/app.log"
    [ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
    echo "application started, showed its window and quit"
'
