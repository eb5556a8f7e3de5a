#!/bin/sh
# Runs the command on the X display of DISPLAY under a window manager (openbox) started here once it
# has taken the display's windows over, and ends the window manager after it. The command is told
# so in ZEP_TEST_WINDOW_MANAGER.
command -v openbox >/dev/null || { echo "openbox is not installed" >&2; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# It names its check window on the root once it manages the display: a minute at most, for a busy machine.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 1200 ] || ! kill -0 "$manager" 2>/dev/null; then
        echo "openbox did not take the display over" >&2
        kill "$manager" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
# The tests of what only a window manager does fail here, where they would skip without one.
export ZEP_TEST_WINDOW_MANAGER=openbox
"$@"
status=$?
kill "$manager"
wait "$manager"
exit "$status"
