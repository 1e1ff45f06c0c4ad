#!/usr/bin/env bash
# Installs what is missing on a Debian machine and builds everything.
# Usage: scripts/setup.sh [--tests|--bench|--fuzz|--package]    (--tests also installs what the
#        test suites need; --bench that and Google Benchmark, and switches the benchmarks on in the
#        build; --fuzz clang with its libFuzzer and sanitizer runtimes for scripts/fuzz-host.sh;
#        --package what CPack needs to make the Debian package)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev librsvg2-dev nlohmann-json3-dev libssl-dev libicu-dev)
mode=${1:-}
# CPack's Debian package: dpkg-shlibdeps finds the dependencies, `file` finds the programs for it.
packaging=(dpkg-dev file)
if [[ $mode == --tests || $mode == --bench ]]; then
  packages+=(googletest libgtest-dev xvfb xauth webkit2gtk-driver xdotool)
  # The checks of the installation: the desktop's validators and databases, and GIO's view of them.
  packages+=(desktop-file-utils appstream shared-mime-info libglib2.0-bin "${packaging[@]}")
fi
[[ $mode == --package ]] && packages+=("${packaging[@]}")
[[ $mode == --bench ]] && packages+=(libbenchmark-dev)
[[ $mode == --fuzz ]] && packages+=(clang-14 libclang-rt-14-dev)
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

(cd frontend && npm ci --no-audit --no-fund)
if [[ $mode == --tests || $mode == --bench ]]; then
  (cd e2e && npm ci --no-audit --no-fund)
fi

build_dir=${KORVANE_BUILD_DIR:-build}
bench_option=()
[[ $mode == --bench ]] && bench_option=(-DKORVANE_BUILD_BENCH=ON)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${bench_option[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
