#!/usr/bin/env bash
# Fuzzes the host's readers of outside input with libFuzzer, outside the normal suite: the bridge's
# request reader, the scheme router with the file route, isInside, the JSON writer's round trip,
# readState and the operations' argument reading. Each target runs for the given time, all of them
# at once, under AddressSanitizer and UndefinedBehaviorSanitizer, starting from its seeds in
# desktop/fuzz/corpus/<target>; what it learns stays in <build>/corpus/<target>. An input that
# crashes, hangs (10 s), leaks or breaks a check lands in <build>/findings/<target>/ and stops that
# target with its report.
# Usage: scripts/fuzz-host.sh [seconds per target, default 600] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
all=(bridge_request scheme_router is_inside json_round_trip read_state op_args)
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
build_dir=${KORVANE_FUZZ_BUILD_DIR:-build-fuzz}

installed=$(dpkg-query -W -f='${Status}\n' clang-14 libclang-rt-14-dev 2>/dev/null | grep -c "install ok installed" || true)
if [[ $installed != 2 || ! -d frontend/node_modules ]]; then scripts/setup.sh --fuzz; fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKORVANE_BUILD_FUZZERS=ON -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  >/dev/null
cmake --build "$build_dir" -j2 --target "${targets[@]/#/fuzz_}"
build=$(cd "$build_dir" && pwd)

fuzz_target() {
  local target=$1 max_len=16384
  case $target in scheme_router | is_inside) max_len=4096 ;; esac
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
    "$build/corpus/$target" "desktop/fuzz/corpus/$target" >"$build/findings/$target.log" 2>&1
}

# The targets run side by side, one process each, so the whole run takes the time of one.
echo "== ${targets[*]}: $seconds s each (logs: $build/findings/<target>.log)"
pids=()
for target in "${targets[@]}"; do
  fuzz_target "$target" &
  pids+=($!)
done

failed=0
echo "== summary"
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log="$build/findings/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  found=$(find "$build/findings/$target" -type f | wc -l)
  line="$target: ${runs:-?} runs, ${speed:-?} per second, corpus $(ls "$build/corpus/$target" | wc -l) inputs, findings $found"
  if ((status != 0)); then
    line+=" (stopped with status $status: see $log)"
    failed=1
  fi
  echo "$line"
done
exit $failed
