#!/usr/bin/env bash
# Configures and builds the project into ./build (or $BUILD_DIR); its
# arguments go to the configuration (-DNAME=VALUE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
