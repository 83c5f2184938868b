#!/usr/bin/env bash
# Starts the standalone application under Xvfb with ORUK_WINDOW_CHECK set and checks its
# trace: the window switches to the native title bar with all three buttons and native
# edges, fits the 1920 x 1080 screen, and the editor lies inside its window.
set -u
app="$1"
. "$(dirname "$0")/app_helpers.sh"
fresh_home

ORUK_WINDOW_CHECK=1 under_xvfb '
    "$0" > "$HOME/app.log" 2>&1 &
    pid=$!
    for i in $(seq 1 40); do
        sleep 0.5
        kill -0 $pid 2>/dev/null || { echo "application exited early"; cat "$HOME/app.log"; exit 1; }
        grep -q "^ORUK WINDOW" "$HOME/app.log" && grep -q "^ORUK FIT" "$HOME/app.log" && break
    done
    sleep 1
    quit_app
' || exit 1

log="$HOME/app.log"
cat "$log"
window=$(grep "^ORUK WINDOW" "$log")
[ "$(echo "$window" | wc -l)" -eq 1 ] || { echo "expected one ORUK WINDOW line"; exit 1; }
echo "$window" | grep -q "^ORUK WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds " \
    || { echo "the window was not adopted as expected"; exit 1; }
read -r x y w h <<< "$(echo "$window" | sed 's/.*  bounds //')"
[ "$x" -ge 0 ] && [ "$y" -ge 32 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ] \
    || { echo "the window does not fit the screen: $x $y $w $h"; exit 1; }
grep -q "^ORUK FIT  window .*  inside yes$" "$log" || { echo "no ORUK FIT line with the editor inside"; exit 1; }
if grep "^ORUK FIT" "$log" | grep -q "inside NO"; then echo "the editor left its window"; exit 1; fi
echo "the window was adopted, fitted and traced"
