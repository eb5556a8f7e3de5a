#!/bin/sh
# Runs a test program and fails it when it ended before its last test had run, even with status 0
# (a stray _exit in a test): the test framework removes the marker file only at its normal end.
marker=$(mktemp "${TMPDIR:-/tmp}/zep-test-end.XXXXXX") || exit 1
TEST_PREMATURE_EXIT_FILE=$marker "$@"
status=$?
if [ -e "$marker" ]; then
    rm -f "$marker"
    echo "$1 ended before its last test had run (status $status)" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
