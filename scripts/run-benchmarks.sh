#!/usr/bin/env bash
# Runs every benchmark executable of a build folder.
set -euo pipefail
build_dir=${1:?usage: run-benchmarks.sh BUILD_DIR}
export QT_QPA_PLATFORM=offscreen
found=0
for bench in "$build_dir"/benchmarks/*/bench_*; do
    [[ -f "$bench" && -x "$bench" ]] || continue
    found=1
    echo "== $(basename "$bench")"
    "$bench"
done
((found)) || echo "no benchmarks built"
