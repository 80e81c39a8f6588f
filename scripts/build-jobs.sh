#!/bin/bash
# Prints how many compile jobs this machine can take: one per processor, but no more than the
# free memory holds (a sanitized compile of a large source takes up to about 1.5 GB).
set -euo pipefail
cpus=$(nproc)
avail_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
jobs=$cpus
if [[ -n $avail_kb ]]; then
    by_memory=$((avail_kb / 1500000))
    ((by_memory < 1)) && by_memory=1
    ((by_memory < jobs)) && jobs=$by_memory
fi
echo "$jobs"
