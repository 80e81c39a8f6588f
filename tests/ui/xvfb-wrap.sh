#!/bin/bash
# Runs one command on a private Xvfb display, so GUI tests can run side by side (ctest -j).
# Listing the tests of a program needs no display: --gtest_list_tests runs the command as is.
set -u

for arg in "$@"; do
    if [[ $arg == --gtest_list_tests ]]; then
        exec "$@"
    fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/maltquill-xvfb.XXXXXX") || exit 1
xvfb_pid=
child_pid=
cleanup() {
    if [[ -n $child_pid ]]; then
        kill "$child_pid" 2>/dev/null
        wait "$child_pid" 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# With -displayfd the server takes the first free display itself and writes its number once it
# accepts connections, so parallel wrappers never race for a number. -terminate ends it when its
# last client goes, should this script be killed before it can stop the server.
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!

display=
for ((i = 0; i < 600; i++)); do
    if read -r display <"$dir/display" 2>/dev/null && [[ -n $display ]]; then
        break
    fi
    display=
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [[ -z $display ]]; then
    echo "xvfb-wrap: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi

# System libraries (fontconfig) keep caches they never free; a sanitized build must not count
# them as the program's leaks.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The command runs in the background so that a signal to this script (a test timeout) is acted
# on at once: the command and the server end with it.
DISPLAY=":$display" GDK_BACKEND=x11 "$@" &
child_pid=$!
wait "$child_pid"
rc=$?
child_pid=
exit "$rc"
