#!/usr/bin/env bash
# End-to-end run of the real program: under a private X server and session bus, with a fake
# notification server, the loopback market-data server, a watchlist of stocks stored under
# their bare codes and one alert rule that the served quote meets. Kestrion must refresh,
# save the quotes' names, disable and stamp the rule, post the notification, hand a second
# start over to itself and quit cleanly on SIGTERM.
#
# usage: smoke-test.sh KESTRION FIXTURE_SERVER FAKE_NOTIFICATIONS
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
notifications=${3:?fake notification server}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

stocks=3
env_setup
env_cleanup_on_exit kestrion.log
env_start_xvfb
env_start_notifications "$notifications"
env_write_routes "$stocks"
env_start_fixture "$fixture"
env_write_settings
env_write_watchlist "$stocks"
# The first stock is quoted at 10.00.
env_write_alert "$env_first_stock_id" 9.5

env_start_kestrion "$kestrion"
alerts="$XDG_DATA_HOME/Kestrion/alerts.json"

env_wait_for 30 env_watchlist_named "$stocks" || env_fail "the quotes' names never reached the watchlist file"
for ((i = 0; i < stocks; i++)); do
    grep -q "/q=sh$(env_stock_code "$i")" "$env_work/fixture.log" || env_fail "stock $i was never asked for"
done
env_wait_for 30 grep -q '"isEnabled":false' "$alerts" || env_fail "the alert rule was not disabled"
grep -Eq '"triggeredAt":[0-9.e+]+' "$alerts" || env_fail "the alert rule has no trigger time"
env_wait_for 30 grep -q "^Notify.*$(env_stock_name 0)" "$env_work/notifications.log" ||
    env_fail "no notification was posted"
[[ $(grep -c '^Notify' "$env_work/notifications.log") -eq 1 ]] || env_fail "more than one notification"
# Run from its build folder, where no icon theme knows its icon name, it still shows its logo.
grep -Eq $'\timage=[0-9]+x[0-9]+$' "$env_work/notifications.log" || env_fail "the notification carries no picture"

# A second start hands over to the running one and leaves at once.
timeout 20 "$kestrion" >"$env_work/second.log" 2>&1 || env_fail "the second start did not exit with 0"
kill -0 "$env_kestrion_pid" || env_fail "the first instance died"

kill -TERM "$env_kestrion_pid"
set +e
timeout 20 tail --pid="$env_kestrion_pid" -f /dev/null
wait "$env_kestrion_pid"
status=$?
set -e
((status == 0)) || env_fail "kestrion exited with $status after SIGTERM"
echo "PASS: kestrion refreshed, saved names, fired the alert, handed over a second start and quit cleanly"
