#!/usr/bin/env bash
# Prints how many parallel build and test jobs to use: BLOCKTOWER_JOBS when set, else 2,
# never more than the machine's cores and never fewer than 2.
cores=$(nproc 2>/dev/null || echo 2)
n=${BLOCKTOWER_JOBS:-2}
if [ "$n" -gt "$cores" ]; then n=$cores; fi
if [ "$n" -lt 2 ]; then n=2; fi
echo "$n"
