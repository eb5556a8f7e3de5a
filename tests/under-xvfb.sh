#!/bin/sh
# Runs the command on an X server of its own (Xvfb) with one screen of the given size (WxHxD), and ends
# the server after it. The server picks a free display number itself and says it once it takes
# connections: runs side by side never pick the same number and meet on one server, as two looking for
# a free one before either has started it can.
# Usage: under-xvfb.sh WxHxD COMMAND [ARGUMENT...]
screen=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
scratch=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" >"$scratch/log" 2>&1 &
server=$!
# A minute at most, for a busy machine.
tries=0
until [ -s "$scratch/display" ] && grep -q '^[0-9][0-9]*$' "$scratch/display"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 1200 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$scratch/log" >&2
        kill "$server" 2>/dev/null
        rm -rf "$scratch"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY
"$@"
status=$?
kill "$server"
wait "$server"
rm -rf "$scratch"
exit "$status"
