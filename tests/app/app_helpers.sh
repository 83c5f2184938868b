# Sourced by the standalone application tests (bash), after `app="$1"`.

app_helpers="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/app_helpers.sh"

# Gives the test a HOME of its own, removed when the test ends; fails without xvfb-run.
fresh_home() {
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 1; }
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    export HOME="$home"
}

# Runs the bash code in $1 under a fresh X server with a 1920 x 1080 screen. In that code
# $0 is the application and these helpers are defined. Returns the code's exit status.
under_xvfb() {
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '. "$1"; eval "$2"' "$app" "$app_helpers" "$1"
}

# Asks the application ($pid) to quit as from a terminal and waits up to 10 s for it;
# one that does not quit is killed and fails the run. Returns the application's exit code.
quit_app() {
    kill -INT $pid
    for i in $(seq 1 40); do
        sleep 0.25
        kill -0 $pid 2>/dev/null || break
    done
    if kill -0 $pid 2>/dev/null; then echo "application did not quit"; kill -9 $pid; exit 1; fi
    wait $pid
}

# One run of the application under Xvfb: it starts, its window shows (up to 20 s), it runs
# $1 more seconds and quits as from a terminal. Fails when it exits early or will not quit.
run_app_once() {
    under_xvfb '
        "$0" >> "$HOME/app.log" 2>&1 &
        pid=$!
        for i in $(seq 1 40); do
            sleep 0.5
            kill -0 $pid 2>/dev/null || { echo "application exited early"; exit 1; }
            if command -v xwininfo >/dev/null && xwininfo -root -tree 2>/dev/null | grep -q "ORUK QUARIN"; then
                break
            fi
        done
        sleep '"$1"'
        quit_app
    '
}
