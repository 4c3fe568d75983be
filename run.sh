#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Corvane.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/common.sh
install_packages
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build build/release --target corvane -j "$(nproc)"
exec build/release/corvane "$@"
