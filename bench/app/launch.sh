#!/bin/sh
# Notes the moment a program starts (epoch nanoseconds, in $KORVANE_BENCH_START), then becomes
# it: $KORVANE_BENCH_PROGRAM with the arguments given, or the arguments themselves.
date +%s%N > "$KORVANE_BENCH_START"
if [ -n "$KORVANE_BENCH_PROGRAM" ]; then exec "$KORVANE_BENCH_PROGRAM" "$@"; fi
exec "$@"
