#!/usr/bin/env bash
# The Makefile's build targets drive whichever build tool CMake generates for: each target runs
# on a copy of the Makefile over a tiny project, once with make and once with Ninja. Every run
# must build, and make's output must not announce the folders its children enter.
#
# usage: make-targets-test.sh MAKEFILE
set -euo pipefail

makefile=${1:?the Makefile under test}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Run as by hand, whatever make or ctest started this test.
unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# target | the build folder it builds | the file its build makes there
targets=(
    "build|build|stamp"
    "test-asan|build-asan|stamp"
    "fuzz-build|build-fuzz|fuzzers-stamp"
)

for generator in "Unix Makefiles" "Ninja"; do
    for row in "${targets[@]}"; do
        IFS='|' read -r target folder made <<<"$row"
        tree="$work/${generator// /-}-$target"
        mkdir -p "$tree/scripts"
        cp "$makefile" "$tree/Makefile"
        # The package check and the test run are the real tree's business.
        for script in ensure-packages.sh run-tests.sh; do
            printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/$script"
            chmod +x "$tree/scripts/$script"
        done
        cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(tiny NONE)
add_custom_command(OUTPUT stamp COMMAND ${CMAKE_COMMAND} -E touch stamp)
add_custom_target(tiny ALL DEPENDS stamp)
add_custom_command(OUTPUT fuzzers-stamp COMMAND ${CMAKE_COMMAND} -E touch fuzzers-stamp)
add_custom_target(kestrion_fuzzers DEPENDS fuzzers-stamp)
CMAKE
        case_name="make $target with $generator"
        if ! output=$(cd "$tree" && CMAKE_GENERATOR="$generator" make "$target" JOBS=2 2>&1); then
            fail "$case_name failed:"
            echo "$output" >&2
            continue
        fi
        [[ -f "$tree/$folder/$made" ]] || fail "$case_name did not build $folder/$made"
        if grep -q "Entering directory" <<<"$output"; then
            fail "$case_name announces the folders it enters:"
            echo "$output" >&2
        fi
    done
done

if ((failures > 0)); then
    exit 1
fi
echo "every target builds with make and with Ninja"
