#!/usr/bin/env bash
# The package step installs what the lists it is given name and nothing else: the run-time list
# alone for `make run`, with the test-only list for `make test`, and a single package by name.
# dpkg-query, apt-get and id are stand-ins that say which packages are installed, note what
# would be installed and make the script run as root; nothing is installed.
#
# usage: ensure-packages-test.sh SCRIPTS_DIR
set -euo pipefail

scripts=${1:?the scripts folder under test}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

packages() { grep -v -E '^\s*(#|$)' "$scripts/debian-packages-$1.txt" | sort -u; }
run_list=$(packages run)
test_list=$(packages test)
[[ -n "$run_list" && -n "$test_list" ]] || { echo "FAIL: a package list is empty" >&2; exit 1; }
# One package of each list is installed already.
installed="$(head -n1 <<<"$run_list") $(head -n1 <<<"$test_list")"

mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<STUB
#!/bin/sh
for asked; do :; done
for pkg in $installed; do [ "\$pkg" = "\$asked" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
STUB
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
[ "\$1" = install ] && for arg; do case "\$arg" in install|-*) ;; *) echo "\$arg" >>"$work/installed" ;; esac; done
exit 0
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# Runs the script with NAMES; prints what it installed (or, dry, what it would), sorted, on one line.
ensure() {
    rm -f "$work/installed"
    local printed
    printed=$(PATH="$work/bin:$PATH" "$scripts/ensure-packages.sh" "$@") || { echo "ensure-packages.sh $* failed" >&2; return 1; }
    if [[ $1 == --dry-run ]]; then
        [[ ! -e "$work/installed" ]] || fail "--dry-run installed $(tr '\n' ' ' <"$work/installed")"
        sed '/^$/d' <<<"$printed" | sort | paste -sd' '
    else
        [[ ! -e "$work/installed" ]] || sort "$work/installed" | paste -sd' '
    fi
}
missing_of() { sort -u | grep -v -x -F -f <(tr ' ' '\n' <<<"$installed") | paste -sd' '; }

# names | what must be installed
cases=(
    "run|$(missing_of <<<"$run_list")"
    "run test|$(printf '%s\n%s\n' "$run_list" "$test_list" | missing_of)"
    "--dry-run run test|$(printf '%s\n%s\n' "$run_list" "$test_list" | missing_of)"
    "--dry-run run ninja-build|$(printf '%s\nninja-build\n' "$run_list" | missing_of)"
    "clang-format|clang-format"
)
for row in "${cases[@]}"; do
    IFS='|' read -r names expected <<<"$row"
    # shellcheck disable=SC2086
    got=$(ensure $names) || { fail "ensure-packages.sh $names failed"; continue; }
    [[ "$got" == "$expected" ]] ||
        fail "ensure-packages.sh $names: installed $got; expected $expected"
done

# Nothing missing: nothing to do, and apt-get is not even asked.
installed="$run_list"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
[[ -z "$(ensure run)" ]] || fail "ensure-packages.sh run installed packages that are installed"

if ((failures > 0)); then
    exit 1
fi
echo "the package step installs what the named lists hold, and only that"
