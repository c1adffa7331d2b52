#!/usr/bin/env bash
# Measures the real kestrion binary: time from start to its tray icon registering with the
# panel, resident memory after the first refresh of 50 stocks, and the CPU time and wake-ups
# (context switches) of a minute of idling between refreshes. Set KESTRION_BENCH_IDLE_SECONDS
# to idle for another span.
#
# usage: bench-startup.sh KESTRION FIXTURE_SERVER FAKE_NOTIFICATIONS FAKE_PANEL
set -euo pipefail

if [[ -z "${KESTRION_BENCH_SESSION:-}" ]]; then
    export KESTRION_BENCH_SESSION=1
    exec dbus-run-session --config-file="${KESTRION_TEST_BUS_CONFIG:?the tests bus configuration}" -- "$0" "$@" \
        2> >(grep -v 'fd limit' >&2)
fi

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
notifications=${3:?fake notification server}
panel=${4:?fake panel}
idle=${KESTRION_BENCH_IDLE_SECONDS:-60}
stocks=50
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/app/kestrion-test-env.sh
source "$here/../../tests/app/kestrion-test-env.sh"

env_setup
trap env_cleanup EXIT
env_start_xvfb
env_start_notifications "$notifications"
"$panel" >"$env_work/panel.log" &
env_pids+=($!)
env_wait_for 10 grep -q '^ready$' "$env_work/panel.log" || env_fail "panel did not start"
env_write_routes "$stocks"
env_start_fixture "$fixture"
# No refresh falls due while idling.
env_write_settings "refreshInterval=3600"
env_write_watchlist "$stocks"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
context_switches() {
    cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'
}

started=$(date +%s%N)
env_start_kestrion "$kestrion"
env_pids+=("$env_kestrion_pid")
env_wait_for 30 grep -q '^registered' "$env_work/panel.log" || env_fail "the tray icon never registered"
registered=$(awk '/^registered/ { print $3; exit }' "$env_work/panel.log")

env_wait_for 60 env_watchlist_named "$stocks" || env_fail "the first refresh did not complete"
# When the program wrote the file, not when polling noticed.
refreshed=$(date -r "$XDG_DATA_HOME/Kestrion/watchlist.json" +%s%N)
sleep 1
rss_kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$env_kestrion_pid/status")
requests=$(grep -c '^GET' "$env_work/fixture.log")

cpu_before=$(cpu_ticks "$env_kestrion_pid")
switches_before=$(context_switches "$env_kestrion_pid")
sleep "$idle"
cpu_after=$(cpu_ticks "$env_kestrion_pid")
switches_after=$(context_switches "$env_kestrion_pid")
[[ $(grep -c '^GET' "$env_work/fixture.log") -eq $requests ]] || echo "note: requests were made while idling"

kill -TERM "$env_kestrion_pid"
wait "$env_kestrion_pid" || env_fail "kestrion did not quit cleanly"

awk -v started="$started" -v registered="$registered" -v refreshed="$refreshed" -v rss="$rss_kib" \
    -v cpu="$((cpu_after - cpu_before))" -v ticks="$ticks" -v idle="$idle" -v stocks="$stocks" \
    -v switches="$((switches_after - switches_before))" 'BEGIN {
    printf "start to tray icon registered:           %7.0f ms\n", (registered - started) / 1e6
    printf "start to first refresh of %d stocks saved: %5.0f ms\n", stocks, (refreshed - started) / 1e6
    printf "resident memory after that refresh:      %7.1f MiB\n", rss / 1024
    printf "CPU time over %d s of idling:             %7.0f ms\n", idle, cpu * 1000 / ticks
    printf "context switches over that idle time:    %7d\n", switches
}'
