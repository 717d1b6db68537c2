#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The build is free of warnings and stays so: one fails it.
"$root/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
build=${BUILD_DIR:-$root/build}
cd "$build"
# Most tests wait (on windows, on the spreadsheet server) more than they
# compute: twice as many at once as there are processors keeps them busy.
jobs=${JOBS:-$(nproc)}
ctest --output-on-failure --parallel "$((2 * jobs))" --timeout 900
