#!/usr/bin/env bash
# Sets up, builds and starts Korvane Companion on the bundled sample project, with the sample
# helper program first on PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${KORVANE_BUILD_DIR:-build}
project=sample/project
[[ -d $project ]] || project=
PATH="$PWD/$build_dir/sample:$PATH" exec "$build_dir/bin/korvane-companion" ${project:+"$PWD/$project"}
