#!/usr/bin/env bash
# Measures the real kestrion binary: time from start to its tray icon registering with the
# panel, beside a bare Qt program that shows one tray icon (the median of several starts of
# each, taken in turns in the same session); then, in one more run, resident memory after the
# first refresh of 50 stocks, and the CPU time and wake-ups (context switches) of a minute of
# idling after the popup has been opened and closed again. Set KESTRION_BENCH_IDLE_SECONDS to
# idle for another span and KESTRION_BENCH_STARTS for another number of starts.
#
# usage: bench-startup.sh KESTRION FIXTURE_SERVER FAKE_NOTIFICATIONS FAKE_PANEL BARE_TRAY
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
notifications=${3:?fake notification server}
panel=${4:?fake panel}
bare_tray=${5:?bare tray program}
idle=${KESTRION_BENCH_IDLE_SECONDS:-60}
starts=${KESTRION_BENCH_STARTS:-21}
stocks=50
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/app/kestrion-test-env.sh
source "$here/../../tests/app/kestrion-test-env.sh"
env_private_bus "$0" "$@"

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

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The main thread's, where the timers and the event loop run: a sum over all threads goes down
# when an idle pool thread ends and takes its count with it.
context_switches() {
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }' "/proc/$1/task/$1/status"
}
registrations() { grep -c '^registered' "$env_work/panel.log" || true; }
registrations_above() { (($(registrations) > $1)); }

# start_until_registered PROGRAM: starts it, waits for its tray item; sets started_pid,
# registered_ms (start to registration) and registered_service.
start_until_registered() {
    local before started line
    before=$(registrations)
    started=$(date +%s%N)
    "$1" >>"$env_work/started.log" 2>&1 &
    started_pid=$!
    env_wait_for 30 registrations_above "$before" || env_fail "$1 never registered a tray icon"
    line=$(grep '^registered' "$env_work/panel.log" | sed -n "$((before + 1))p")
    registered_service=$(awk '{ print $2 }' <<<"$line")
    registered_ms=$(awk -v started="$started" '{ printf "%.0f", ($3 - started) / 1e6 }' <<<"$line")
}

stop() {
    kill -TERM "$1"
    wait "$1" || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

bare_times=()
kestrion_times=()
for ((run = 0; run < starts; run++)); do
    start_until_registered "$bare_tray"
    bare_times+=("$registered_ms")
    stop "$started_pid"
    env_write_watchlist "$stocks"
    start_until_registered "$kestrion"
    kestrion_times+=("$registered_ms")
    stop "$started_pid"
done
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
kestrion_median=$(printf '%s\n' "${kestrion_times[@]}" | median)

# The measured run.
env_write_watchlist "$stocks"
env_start_kestrion "$kestrion"
env_pids+=("$env_kestrion_pid")
env_wait_for 30 grep -q '^registered' "$env_work/panel.log" || env_fail "the tray icon never registered"
service=$(grep '^registered' "$env_work/panel.log" | tail -n1 | awk '{ print $2 }')
env_wait_for 60 env_watchlist_named "$stocks" || env_fail "the first refresh did not complete"
sleep 1
rss_kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$env_kestrion_pid/status")

# Open the popup from the tray and close it again, as a user would, before idling.
activate() {
    dbus-send --session --type=method_call --dest="$service" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:10 int32:10
}
activate
sleep 2
activate
sleep 2
requests=$(grep -c '^GET' "$env_work/fixture.log")

cpu_before=$(cpu_ticks "$env_kestrion_pid")
switches_before=$(context_switches "$env_kestrion_pid")
sleep "$idle"
cpu_after=$(cpu_ticks "$env_kestrion_pid")
switches_after=$(context_switches "$env_kestrion_pid")
[[ $(grep -c '^GET' "$env_work/fixture.log") -eq $requests ]] || echo "note: requests were made while idling"

kill -TERM "$env_kestrion_pid"
wait "$env_kestrion_pid" || env_fail "kestrion did not quit cleanly"

awk -v bare="$bare_median" -v kestrion="$kestrion_median" -v starts="$starts" -v rss="$rss_kib" \
    -v cpu="$((cpu_after - cpu_before))" -v ticks="$ticks" -v idle="$idle" -v stocks="$stocks" \
    -v switches="$((switches_after - switches_before))" 'BEGIN {
    printf "start to tray icon registered, median of %d: %7.0f ms (bare Qt tray program: %.0f ms, ratio %.2f)\n", starts, kestrion, bare, kestrion / bare
    printf "resident memory after the first refresh of %d stocks: %7.1f MiB\n", stocks, rss / 1024
    printf "CPU time over %d s of idling, popup closed:        %7.0f ms\n", idle, cpu * 1000 / ticks
    printf "main-thread context switches over that idle time:  %7d\n", switches
}'
printf '  starts (ms): bare %s; kestrion %s\n' "${bare_times[*]}" "${kestrion_times[*]}"
