#!/usr/bin/env bash
# Runs the whole end-to-end suite again and again on the built application and prints the tally:
# how many runs passed, and every test that failed with the runs it failed in. Runs may go side by
# side: each has its own Xvfb display, driver port, home and data folders.
#   scripts/e2e-repeat.sh [runs=50] [side-by-side=1]
# Logs stay in $KORVANE_REPEAT_DIR (default: a new folder under /tmp), one TAP file per run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
parallel=${2:-1}
build_dir=$(realpath "${KORVANE_BUILD_DIR:-build}")
logs=${KORVANE_REPEAT_DIR:-$(mktemp -d /tmp/korvane-repeat-XXXXXX)}
mkdir -p "$logs"
[[ -x "$build_dir/bin/korvane-companion" ]] || { echo "Build first: $build_dir/bin/korvane-companion is missing." >&2; exit 2; }
# A subset for trying the script itself, for example "tests/host.e2e.test.mjs".
tests=${KORVANE_REPEAT_TESTS:-tests/}

run_once() {
  local n=$1 log="$logs/run-$(printf %03d "$1").tap"
  if (cd e2e && KORVANE_BUILD_DIR="$build_dir" node --test --test-concurrency=1 --test-reporter=tap $tests >"$log" 2>&1); then
    echo "run $n: passed"
  else
    echo "run $n: FAILED ($log)"
  fi
}
export -f run_once
export logs build_dir tests

# The runs go in a process group of their own (job control), and a signal stops that whole group
# at once: every run, its display, driver and app, and no run xargs would start in between
# (node's exit hooks, which end the display and the driver, do not run on a signal).
set -m
started=$(date +%s)
seq 1 "$runs" | xargs -P "$parallel" -I{} bash -c 'run_once {}' &
group=$(ps -o pgid= -p $!); group=${group// /}
trap 'kill -TERM -- -$group 2>/dev/null; exit 130' INT TERM
wait $!
set +m
elapsed=$(( $(date +%s) - started ))

passed=0
for log in "$logs"/run-*.tap; do
  grep -qE '^# fail 0$' "$log" && passed=$((passed + 1))
done
echo
echo "== tally: $passed of $runs runs passed ($((elapsed / 60)) min $((elapsed % 60)) s, logs in $logs)"
# A failing leaf test's line in TAP: "not ok N - name", indented by its depth. Parents that failed
# only because a child did carry the same line, so the count is per distinct name.
{ grep -HE '^\s*not ok [0-9]+ - ' "$logs"/run-*.tap || true; } \
  | sed -E 's#^.*/run-0*([0-9]+)\.tap:\s*not ok [0-9]+ - (.*)$#\2\t\1#' \
  | sort | awk -F'\t' '{ runs[$1] = runs[$1] (runs[$1] ? "," : "") $2; count[$1]++ }
      END { for (name in runs) printf "  failed %d× %s (runs %s)\n", count[name], name, runs[name] }' \
  | sort -rn -k2
[[ $passed -eq $runs ]]
