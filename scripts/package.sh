#!/usr/bin/env bash
# Sets up, builds and makes the Debian package of Korvane Companion (build/package/*.deb), which
# installs with `sudo apt-get install ./build/package/korvane-companion_<version>_<arch>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
build_dir=${KORVANE_BUILD_DIR:-build}
(cd "$build_dir" && cpack --config CPackConfig.cmake -B package >/dev/null)
ls "$build_dir"/package/*.deb
