#!/bin/bash
# Whole-process start-up: from exec to the main window mapped, beside a bare wx frame, on a
# private X server. Run it on a Release build:
#
#   tests/ui/xvfb-wrap.sh bench/startup.sh build-rel [runs]
#
# Cases: the bare frame; Maltquill with an empty data folder; Maltquill with a large data folder
# (every table 10,000 records, 1,000 recipes of 8 ingredients) on its first start (no backups
# yet) and on its second start. Each figure is the median of the runs.
set -eu
build=${1:?usage: startup.sh BUILD_DIR [runs]}
runs=${2:-7}
timer=$build/bench/maltquill_map_timer
bare=$build/bench/maltquill_bare_frame
program=$build/maltquill
make_data=$build/bench/maltquill_make_large_data
for f in "$timer" "$bare" "$program" "$make_data"; do
    [[ -x $f ]] || { echo "missing $f" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/maltquill-startup.XXXXXX")
# One client stays connected all along: a server started with -terminate (xvfb-wrap.sh) would
# end when the first measured program leaves.
xprop -root -spy >/dev/null 2>&1 &
keeper=$!
trap 'kill $keeper 2>/dev/null; rm -rf "$work"' EXIT
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 MALTQUILL_HEADLESS=1

# A home of its own for each start: data, config and runtime folders.
fresh_home() {
    local home=$1
    rm -rf "$home"
    mkdir -p "$home/data" "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
}
start_in() {
    local home=$1
    XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime \
        "$timer" "Maltquill" "$program"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "writing the large data folder..." >&2
"$make_data" "$work/large" >&2
large_bytes=$(du -sb --exclude=.config "$work/large" | cut -f1)

bare_ms=(); empty_ms=(); first_ms=(); second_ms=()
for ((i = 0; i < runs; i++)); do
    bare_ms+=("$("$timer" "Bare wx frame" "$bare")")
    fresh_home "$work/home"
    empty_ms+=("$(start_in "$work/home")")
    fresh_home "$work/home"
    mkdir -p "$work/home/data/maltquill"
    cp "$work/large"/*.mqx "$work/home/data/maltquill/"
    first_ms+=("$(start_in "$work/home")")
    second_ms+=("$(start_in "$work/home")")
done
bare=$(printf '%s\n' "${bare_ms[@]}" | median)
empty=$(printf '%s\n' "${empty_ms[@]}" | median)
first=$(printf '%s\n' "${first_ms[@]}" | median)
second=$(printf '%s\n' "${second_ms[@]}" | median)

awk -v b="$bare" -v e="$empty" -v f="$first" -v s="$second" -v runs="$runs" -v mb="$large_bytes" 'BEGIN {
    printf "start-up to the main window mapped, median of %d runs\n", runs
    printf "  bare wx frame                       %8.1f ms\n", b
    printf "  empty data folder                   %8.1f ms   %.2fx the bare frame\n", e, e / b
    printf "  large data folder (%.0f MB), first  %8.1f ms   %.2fx the bare frame, +%.1f ms over empty\n", mb / 1e6, f, f / b, f - e
    printf "  large data folder, second start     %8.1f ms   %.2fx the bare frame, +%.1f ms over empty\n", s, s / b, s - e
}'
