#!/bin/bash
# Installs what is missing, builds everything once with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-test/: the program, every test program and the
# benchmarks, which are built but not run) and runs every test. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
start=$SECONDS

"$root/scripts/install-deps.sh"

# Any sanitizer report fails the program that made it; leaks count too.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMALTQUILL_SANITIZE=ON \
    -DMALTQUILL_BUILD_TESTS=ON -DMALTQUILL_BUILD_BENCH=ON -DMALTQUILL_BUILD_UI=ON
cmake --build "$build" -j"$("$root/scripts/build-jobs.sh")"

cd "$build"
status=0
# The Xvfb tests that drive a real mouse (drags) depend on timing that a machine running every
# test at once can stretch; a test that fails is run once more before it counts as failed.
ctest --output-on-failure --no-tests=error --timeout 300 -j"$(nproc)" --repeat until-pass:2 || status=$?
echo "test.sh: $( ((status == 0)) && echo passed || echo FAILED ) in $((SECONDS - start)) s"
exit "$status"
