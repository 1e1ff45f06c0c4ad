#!/usr/bin/env bash
# The benchmarks: installs what is missing, builds the host, the application and the floors with
# the benchmarks switched on, and prints one table of every figure against its floor.
# Usage: bench/run.sh [--runs N] [--rounds N] [--only host,cold,bridge,large,assets,watch,memory,quick,flow,domain,graph,names,views,answer]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench
build_dir=${KORVANE_BUILD_DIR:-build}
cmake --build "$build_dir" -j2 --target korvane_bench
KORVANE_BUILD_DIR="$PWD/$build_dir" exec node bench/run.mjs "$@"
