#!/usr/bin/env bash
# Sets up, builds and runs every test suite: the host's unit tests, plain and under the sanitizers,
# the front end's type check and unit tests, and the end-to-end tests of the real application
# under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
build_dir=${KORVANE_BUILD_DIR:-build}

echo "== host unit tests"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

echo "== host unit tests under the sanitizers"
scripts/sanitize-host.sh

echo "== front-end type check and unit tests"
(cd frontend && npm run --silent typecheck && npm test --silent)

echo "== end-to-end tests"
(cd e2e && KORVANE_BUILD_DIR="$PWD/../$build_dir" npm test --silent)
