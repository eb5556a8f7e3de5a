#!/bin/sh
# The installed zep, started through its link in bin on the X server of DISPLAY, opens its panel and
# takes the folder the link leads to for its program folder, an installed one: ended by SIGTERM, it
# saves its settings in the user's configuration folder, even for root, whose folder it is, and
# neither beside the program nor beside the link.
#   installed-zep-starts.sh PREFIX
set -u
prefix=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime" "$scratch/tmp"
rm -f "$prefix/lib/zep/zep.ini" "$prefix/bin/zep.ini"
HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime \
    TMPDIR=$scratch/tmp QT_QPA_PLATFORM=xcb "$prefix/bin/zep" >"$scratch/printed" 2>&1 &
zep=$!
if ! timeout 120 xdotool search --sync --onlyvisible --name '^ZEP \[[0-9][0-9]\]$' >/dev/null; then
    echo "The installed zep opened no panel; it printed:"
    kill -KILL "$zep" 2>/dev/null
    cat "$scratch/printed"
    exit 1
fi
kill -TERM "$zep"
wait "$zep"
status=$?
failed=0
if [ "$status" -ne 0 ]; then
    echo "The installed zep ended with status $status on SIGTERM"
    failed=1
fi
if [ ! -f "$scratch/config/zep/zep.ini" ]; then
    echo "The installed zep saved no settings in the user's configuration folder $scratch/config/zep"
    failed=1
fi
if [ -e "$prefix/lib/zep/zep.ini" ]; then
    echo "The installed zep saved its settings in its program folder $prefix/lib/zep"
    failed=1
fi
if [ -e "$prefix/bin/zep.ini" ]; then
    echo "The installed zep took the folder of its link for its own"
    failed=1
fi
[ "$failed" -eq 0 ] || cat "$scratch/printed"
exit "$failed"
