#!/usr/bin/env bash
# The host's tests under the sanitizers, each in a build folder of its own:
#   address  AddressSanitizer with UndefinedBehaviorSanitizer (leaks included) over everything:
#            the host's units, the fuzz corpora, the sample qap's tests, and the application built
#            with them too (build-asan/bin/korvane-companion);
#   thread   ThreadSanitizer over the core that links no GTK: the host's units, among them the
#            script queue, the pending changes, the watch moving while changes arrive, parallel
#            requests and concurrent state writes.
# Any report fails the run; no report is suppressed.
# Usage: scripts/sanitize-host.sh [address|thread]...   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
kinds=("$@")
((${#kinds[@]})) || kinds=(address thread)
[[ -d frontend/node_modules ]] || scripts/setup.sh --tests
jobs=${KORVANE_JOBS:-$(nproc)}

for kind in "${kinds[@]}"; do
  case $kind in
    address)
      build_dir=${KORVANE_ASAN_BUILD_DIR:-build-asan}
      flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
      options=(-DKORVANE_BUILD_GUI=ON)
      selection=()
      export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
      ;;
    thread)
      build_dir=${KORVANE_TSAN_BUILD_DIR:-build-tsan}
      flags="-fsanitize=thread -fno-omit-frame-pointer"
      options=(-DKORVANE_BUILD_GUI=OFF)
      selection=(-E '^qap\.')  # the sample qap is no part of the host
      export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
      ;;
    *)
      echo "unknown sanitizer: $kind (address or thread)" >&2
      exit 2
      ;;
  esac
  echo "== $kind sanitizer ($build_dir)"
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
  cmake --build "$build_dir" -j"$jobs"
  ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" "${selection[@]}"
done
