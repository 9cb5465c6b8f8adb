#!/usr/bin/env bash
# Starts the program as a person would, saves a picture of the screen with its window
# for people to look at, and closes the window with Alt+F4: the program must then end
# with exit code 0.
#
#   window_screenshot_test.sh WINE_RUN PROGRAM PICTURE
set -euo pipefail
wine_run=$1 program=$2 picture=$3
caption='Update Procedure Code Bill Patient to True'

mkdir -p "$(dirname "$picture")"
# The program's output (Wine's messages among it) is shown when the test fails.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$wine_run" "$program" </dev/null >"$output" 2>&1 &
pid=$!
fail() {
    echo "$1" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -s "$output" ]; then
        echo "what the program printed:" >&2
        cat "$output" >&2
    fi
    exit 1
}
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1) ||
    fail "the window \"$caption\" did not appear"
# Let the window paint itself before taking the picture.
sleep 0.5
import -window root "$picture"
echo "picture of the window: $picture"

timeout 10 xdotool windowfocus --sync "$window" key alt+F4 || fail "the window did not take the keyboard focus"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
