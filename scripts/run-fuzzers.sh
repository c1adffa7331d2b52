#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzzing build: first over the seeds written from the
# tests' fixtures and the corpus kept from earlier runs, then fuzzing for SECONDS each,
# FUZZ_JOBS harnesses at a time (default: one per core). Any crash, sanitizer report, broken
# property or hanging input (60 s; a loaded machine stalls single runs for seconds) fails the
# run, its input kept in BUILD_DIR/fuzz/artifacts/. Inputs that reach new code are added to
# BUILD_DIR/fuzz/corpus/.
#
# usage: run-fuzzers.sh BUILD_DIR SECONDS [HARNESS...]   (harness names without "fuzz-")
set -euo pipefail
usage="usage: run-fuzzers.sh BUILD_DIR SECONDS [HARNESS...]"
build=${1:?$usage}
seconds=${2:?$usage}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz"
jobs=${FUZZ_JOBS:-$(nproc)}

if (($# == 0)); then
    mapfile -t harnesses < <(find "$work" -maxdepth 1 -type f -executable -name 'fuzz-*' -printf '%f\n' | sed 's/^fuzz-//' | sort)
else
    harnesses=("$@")
fi
((${#harnesses[@]} > 0)) || { echo "no harnesses in $work" >&2; exit 1; }

rm -rf "$work/seeds" "$work/logs"
"$work/kestrion-fuzz-seeds" "$work/seeds"
mkdir -p "$work/artifacts" "$work/logs"
export LSAN_OPTIONS="suppressions=$here/../tests/lsan.supp"

run() {
    local name=$1
    mkdir -p "$work/corpus/$name" "$work/seeds/$name"
    "$work/fuzz-$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/$name-" "$work/corpus/$name" "$work/seeds/$name" \
        >"$work/logs/$name.log" 2>&1
    echo $? >"$work/logs/$name.status"
}

for name in "${harnesses[@]}"; do
    while (($(jobs -pr | wc -l) >= jobs)); do
        wait -n || true
    done
    run "$name" &
done
wait

passed=0
failed=0
for name in "${harnesses[@]}"; do
    log="$work/logs/$name.log"
    if [[ $(cat "$work/logs/$name.status" 2>/dev/null) == 0 ]]; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n1)
        corpus=$(find "$work/corpus/$name" -type f | wc -l)
        printf '%-20s %10s runs  %-20s corpus %s\n' "$name" "${runs:-?}" "${coverage:-}" "$corpus"
        passed=$((passed + 1))
    else
        echo "--- $name failed; the end of its log:" >&2
        tail -n 60 "$log" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
