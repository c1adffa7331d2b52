#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzzing build: first over the seeds written from the
# tests' fixtures and the corpus kept from earlier runs, then fuzzing for SECONDS each. Any
# crash, sanitizer report or broken property fails the run; its input is kept in
# BUILD_DIR/fuzz/artifacts/. New inputs that reach new code are added to BUILD_DIR/fuzz/corpus/.
#
# usage: run-fuzzers.sh BUILD_DIR SECONDS [HARNESS...]   (harness names without "fuzz-")
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS [HARNESS...]}
seconds=${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS [HARNESS...]}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz"

if (($# == 0)); then
    mapfile -t harnesses < <(find "$work" -maxdepth 1 -type f -executable -name 'fuzz-*' -printf '%f\n' | sed 's/^fuzz-//' | sort)
else
    harnesses=("$@")
fi
((${#harnesses[@]} > 0)) || { echo "no harnesses in $work" >&2; exit 1; }

rm -rf "$work/seeds"
"$work/kestrion-fuzz-seeds" "$work/seeds"
mkdir -p "$work/artifacts" "$work/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS="suppressions=$here/../tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen

passed=0
failed=0
for name in "${harnesses[@]}"; do
    mkdir -p "$work/corpus/$name" "$work/seeds/$name"
    log="$work/logs/$name.log"
    # A slow input (a reply parsed in quadratic time) counts as a failure too.
    if "$work/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/$name-" "$work/corpus/$name" "$work/seeds/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n1)
        printf '%-18s %10s runs  %s\n' "$name" "${runs:-?}" "${coverage:-}"
        passed=$((passed + 1))
    else
        echo "--- $name failed; its log follows" >&2
        tail -n 60 "$log" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
