#!/usr/bin/env bash
# Installs the build into a temporary prefix whose path holds a blank, then checks what a
# desktop finds there: the program, a valid application-menu entry and the icon. The entry is
# then launched as a desktop launches it, under a private X server and session bus: the started
# process must be the installed program, and its windows must carry the class the entry names.
#
# usage: install-test.sh BUILD_DIR BUILT_KESTRION LOGO
set -euo pipefail

build=${1:?build folder}
built=${2:?built kestrion}
logo=${3:?logo}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../app/kestrion-test-env.sh
source "$here/../app/kestrion-test-env.sh"
env_private_bus "$0" "$@"

env_setup
launched=""
trap 'status=$?; [[ -n "$launched" ]] && kill "$launched" 2>/dev/null; env_cleanup; exit $status' EXIT

prefix="$env_work/pre fix"
cmake --install "$build" --prefix "$prefix" >"$env_work/install.log" || { cat "$env_work/install.log"; env_fail "install failed"; }

program="$prefix/bin/kestrion"
entry="$prefix/share/applications/io.kestrion.Kestrion.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/io.kestrion.Kestrion.svg"
[[ -x "$program" ]] || env_fail "no program at $program"
cmp -s "$built" "$program" || env_fail "the installed program is not the one built"
[[ -f "$entry" ]] || env_fail "no application-menu entry at $entry"
cmp -s "$logo" "$icon" || env_fail "the icon is not the logo"

# Hints count as findings too: the entry is meant to be clean.
report=$(desktop-file-validate "$entry" 2>&1) || true
[[ -z "$report" ]] || env_fail "desktop-file-validate: $report"

key() { sed -n "s/^$1=//p" "$entry"; }
[[ $(key Name) == Kestrion ]] || env_fail "Name is not Kestrion"
[[ $(key Icon) == io.kestrion.Kestrion ]] || env_fail "Icon does not name the installed icon"
key Comment | LC_ALL=C grep -q $'[\xe4-\xe9]' || env_fail "Comment is not Chinese"
wm_class=$(key StartupWMClass)
[[ -n "$wm_class" ]] || env_fail "no StartupWMClass"

# Launched the desktop's way, the entry must start the installed program.
env_start_xvfb
env_fixture_url="http://127.0.0.1:9"
env_write_settings
gio launch "$entry" >"$env_work/launch.log" 2>&1 || { cat "$env_work/launch.log"; env_fail "gio could not launch the entry"; }

# The first window of the program whose class is the entry's; its process is what was started.
kestrion_window() {
    local id
    for id in $(xwininfo -root -children | awk '$2 ~ /^"/ && /\(".*" ".*"\)/ { print $1 }'); do
        if xprop -id "$id" WM_CLASS | grep -q "\"$wm_class\"\$"; then
            window=$id
            return 0
        fi
    done
    return 1
}
window=""
env_wait_for 30 kestrion_window || env_fail "no window of class $wm_class appeared"
launched=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
[[ -n "$launched" ]] || env_fail "the window names no process"
[[ $(readlink "/proc/$launched/exe") == "$program" ]] ||
    env_fail "the entry started $(readlink "/proc/$launched/exe"), not $program"
echo "PASS: installed program, valid entry and icon; the entry starts $program with windows of class $wm_class"
