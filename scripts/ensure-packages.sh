#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists named: `run` (debian-packages-run.txt,
# building and running the program), `test` (debian-packages-test.txt, the tests, benchmarks,
# fuzzing and formatting); any other name is a package of its own.
# As root it uses apt-get; otherwise it prints the one command to run and fails.
# --dry-run prints the packages that would be installed, one per line, and installs nothing.
#
# usage: ensure-packages.sh [--dry-run] NAME...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dry_run=0
if [[ ${1:-} == --dry-run ]]; then
    dry_run=1
    shift
fi
(($# > 0)) || { echo "usage: ensure-packages.sh [--dry-run] NAME..." >&2; exit 2; }

wanted=()
for name in "$@"; do
    list="$here/debian-packages-$name.txt"
    if [[ -f "$list" ]]; then
        mapfile -t -O "${#wanted[@]}" wanted < <(grep -v -E '^\s*(#|$)' "$list")
    else
        wanted+=("$name")
    fi
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" || " ${missing[*]} " == *" $pkg "* ]] || missing+=("$pkg")
done
if ((dry_run)); then
    ((${#missing[@]} == 0)) || printf '%s\n' "${missing[@]}"
    exit 0
fi
((${#missing[@]} == 0)) && exit 0
if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
