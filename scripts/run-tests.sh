#!/usr/bin/env bash
# Runs every test of a build folder with the offscreen platform; each test starts its own
# private D-Bus session, so tests never touch the desktop they run on.
set -euo pipefail
build_dir=${1:?usage: run-tests.sh BUILD_DIR}
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
exec ctest --test-dir "$build_dir" -j "$(nproc)" --timeout 300
