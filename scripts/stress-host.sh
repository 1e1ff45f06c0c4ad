#!/usr/bin/env bash
# Stress of the host, outside the normal suite (a few minutes and some gigabytes of memory):
#  1. exec: 200 requests at once, each with 10 MB of input and output, all in flight together;
#  2. the state file: a writer killed with SIGKILL at random moments while it saves, 1000 times;
#  3. the real application killed with SIGKILL while its page saves the state in a loop, 30 times;
#  4. helper programs that close their input at once, write both outputs without reading their
#     input, or exit while it is still being written: 1000 runs of 20 MB each way, two at a time,
#     byte-exact, leaving no descriptor and no child process behind.
# Each prints its figures and fails on any dead-lock, wrong answer, or missing or corrupt state.json.
# Usage: scripts/stress-host.sh [requests] [megabytes] [writer kills] [app kills] [helper runs] [helper megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KORVANE_BUILD_DIR:-build}
[[ -d $build_dir ]] || scripts/setup.sh --tests
cmake --build "$build_dir" -j2 --target korvane_stress_exec korvane_stress_state_kill korvane_stress_helper_faults korvane_fake_qap korvane-companion
build=$(cd "$build_dir" && pwd)

"$build/stress/stress-exec" "${1:-200}" "${2:-10}" "$build/test-helper/qap"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/stress/stress-state-kill" "${3:-1000}" "$data/Korvane Companion"

(cd e2e && KORVANE_BUILD_DIR="$build" node stress/kill-while-saving.mjs "${4:-30}")

"$build/stress/stress-helper-faults" "${5:-1000}" "${6:-20}" "$build/test-helper/qap" 2
