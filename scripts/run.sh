#!/bin/bash
# Installs what is missing, builds Maltquill (Release, in build/) and starts it. Arguments are
# passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DMALTQUILL_BUILD_TESTS=OFF -DMALTQUILL_BUILD_BENCH=OFF
cmake --build "$build" --target maltquill -j"$("$root/scripts/build-jobs.sh")"

exec "$build/maltquill" "$@"
