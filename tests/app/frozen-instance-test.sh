#!/usr/bin/env bash
# A second start beside a frozen first instance, under a private X server and session bus whose
# notification server is frozen too: it takes every call and answers none. The second start
# must say so on standard error and in a dialog on the screen, leave with 1 once the dialog is
# closed, and leave the first instance running.
#
# usage: frozen-instance-test.sh KESTRION FIXTURE_SERVER FAKE_NOTIFICATIONS
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
notifications=${3:?fake notification server}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

second=""
env_kestrion_pid=""
env_setup
finish() {
    local status=$?
    if ((status != 0)); then
        echo "--- second start"
        cat "$env_work/second.log" 2>/dev/null || true
    fi
    # A stopped process would not act on the signal that ends it.
    [[ -z "$env_kestrion_pid" ]] || kill -CONT "$env_kestrion_pid" 2>/dev/null || true
    [[ -z "$second" ]] || kill "$second" 2>/dev/null || true
    env_cleanup
}
trap finish EXIT
env_start_xvfb
env_start_notifications "$notifications" --hung
# An empty watchlist, and every service on the loopback server all the same.
env_write_routes 0
env_start_fixture "$fixture"
env_write_settings

owns_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:io.kestrion.Kestrion 2>/dev/null | grep -q 'boolean true'
}
env_start_kestrion "$kestrion"
env_pids+=("$env_kestrion_pid")
env_wait_for 30 owns_name || env_fail "the first instance never took its name"
# Frozen: it keeps its name, and calls to it queue up unanswered.
kill -STOP "$env_kestrion_pid"

"$kestrion" >"$env_work/second.log" 2>&1 &
second=$!
dialog() { xdotool search --all --onlyvisible --pid "$second" --name '^Kestrion$' 2>/dev/null | head -n1; }
has_dialog() { [[ -n "$(dialog)" ]]; }
env_wait_for 30 has_dialog || env_fail "the second start showed no dialog"
grep -q '已在运行，但没有回应' "$env_work/second.log" || env_fail "nothing on standard error"

# The user confirms the dialog.
window=$(dialog)
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Return
set +e
timeout 30 tail --pid="$second" -f /dev/null
wait "$second"
status=$?
set -e
second=""
((status == 1)) || env_fail "the second start exited with $status, not 1"

kill -0 "$env_kestrion_pid" || env_fail "the first instance died"
kill -CONT "$env_kestrion_pid"
echo "PASS: a second start beside a frozen instance and notification server said so in a dialog"
