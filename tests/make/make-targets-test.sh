#!/usr/bin/env bash
# The Makefile's build targets drive whichever build tool CMake generates for: each target runs
# on a copy of the Makefile over a tiny project, once with make and once with Ninja. Every run
# must build what its target promises and nothing it must not: `make run` and `make install`
# build and start the program alone, never a test, and ask only for the run-time packages.
# make's output must not announce the folders its children enter.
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

# target | files its run makes | files it must not make | asks for the test-only packages
targets=(
    "build|build/program build/test-stamp|build-asan|no"
    "run|build/program build/program-ran|build/test-stamp|no"
    "install|build/program|build/test-stamp build/program-ran|no"
    "test|build/program build/test-stamp build/tests-ran|build/program-ran|yes"
    "test-asan|build-asan/test-stamp build-asan/tests-ran|build|yes"
    "fuzz-build|build-fuzz/fuzzers-stamp|build-fuzz/test-stamp|yes"
)

for generator in "Unix Makefiles" "Ninja"; do
    for row in "${targets[@]}"; do
        IFS='|' read -r target made not_made test_packages <<<"$row"
        tree="$work/${generator// /-}-$target"
        mkdir -p "$tree/scripts"
        cp "$makefile" "$tree/Makefile"
        # The package check and the test run are the real tree's business: each notes its call.
        printf '#!/bin/sh\necho "$*" >>"%s/packages.log"\n' "$tree" >"$tree/scripts/ensure-packages.sh"
        printf '#!/bin/sh\ntouch "$1/tests-ran"\n' >"$tree/scripts/run-tests.sh"
        printf '#!/bin/sh\ntouch "$(dirname "$0")/../../program-ran"\n' >"$tree/program.sh"
        chmod +x "$tree/scripts/"*.sh "$tree/program.sh"
        cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(tiny NONE)
add_custom_command(OUTPUT src/app/kestrion program
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/program.sh src/app/kestrion
    COMMAND ${CMAKE_COMMAND} -E touch program)
add_custom_target(kestrion ALL DEPENDS src/app/kestrion program)
add_custom_command(OUTPUT test-stamp COMMAND ${CMAKE_COMMAND} -E touch test-stamp)
add_custom_target(tst_tiny ALL DEPENDS test-stamp)
add_custom_command(OUTPUT fuzzers-stamp COMMAND ${CMAKE_COMMAND} -E touch fuzzers-stamp)
add_custom_target(kestrion_fuzzers DEPENDS fuzzers-stamp)
CMAKE
        case_name="make $target with $generator"
        if ! output=$(cd "$tree" && CMAKE_GENERATOR="$generator" make "$target" JOBS=2 PREFIX="$tree/prefix" 2>&1); then
            fail "$case_name failed:"
            echo "$output" >&2
            continue
        fi
        for file in $made; do
            [[ -e "$tree/$file" ]] || fail "$case_name did not make $file"
        done
        for file in $not_made; do
            [[ ! -e "$tree/$file" ]] || fail "$case_name made $file"
        done
        if grep -qw test "$tree/packages.log"; then asked=yes; else asked=no; fi
        [[ $asked == "$test_packages" ]] ||
            fail "$case_name asks for the test-only packages: $asked; the package calls were: $(tr '\n' ';' <"$tree/packages.log")"
        if grep -q "Entering directory" <<<"$output"; then
            fail "$case_name announces the folders it enters:"
            echo "$output" >&2
        fi
    done
done

if ((failures > 0)); then
    exit 1
fi
echo "every target builds what it promises, with make and with Ninja"
