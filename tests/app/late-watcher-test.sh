#!/usr/bin/env bash
# The real program started as at login on a busy desktop: the panel's watcher is on the bus with
# its host from the start but answers the program's question only after the program has given up
# waiting and shown its main window (as Plasma's kded5 did, 13.7 s late), and it never announces
# its host. Its answer must still bring the icon into the tray, and the login start's hiding
# with it; a click on the icon then opens the popup.
#
# usage: late-watcher-test.sh KESTRION FIXTURE_SERVER FAKE_PANEL
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
panel=${3:?fake panel}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

stocks=2
env_setup
env_cleanup_on_exit panel.log kestrion.log
env_start_xvfb
"$panel" --answer-when "$env_work/answer" >"$env_work/panel.log" &
env_pids+=($!)
env_wait_for 10 grep -q '^ready$' "$env_work/panel.log" || env_fail "the fake panel did not start"
env_write_routes "$stocks"
env_start_fixture "$fixture"
env_write_settings
env_write_watchlist "$stocks"

env_start_kestrion "$kestrion" --autostart
env_pids+=("$env_kestrion_pid")
program_windows() { xdotool search --onlyvisible --pid "$env_kestrion_pid" 2>/dev/null || true; }

# No answer: the program cannot know of the tray and keeps its window on screen to stay reachable.
env_wait_for 30 env_find_window '^Kestrion$' || env_fail "without the watcher's answer the main window did not show"
main_window=$env_found_window
! grep -q '^registered' "$env_work/panel.log" || env_fail "the item registered before the watcher answered"

# The watcher answers at last.
touch "$env_work/answer"
env_wait_for 30 grep -q '^answered$' "$env_work/panel.log" || env_fail "the fake panel did not answer"
env_wait_for 30 grep -q '^shown' "$env_work/panel.log" || env_fail "the late answer brought no icon into the tray"
grep -q '^shown .* 查看行情|退出 Kestrion$' "$env_work/panel.log" || env_fail "the icon's menu is not 查看行情, 退出 Kestrion"
env_wait_for 20 eval '! xdotool search --onlyvisible --pid "$env_kestrion_pid" 2>/dev/null | grep -qx "$main_window"' ||
    env_fail "the login start's window stayed on screen once the tray was known"

# The icon works: a click opens the popup.
item=$(awk '/^shown/ { print $2; exit }' "$env_work/panel.log")
dbus-send --session --print-reply --dest="$item" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
    int32:600 int32:10 >/dev/null || env_fail "the item did not answer a click"
env_wait_for 20 env_program_shows_a_window || env_fail "a click on the icon opened nothing"

kill -TERM "$env_kestrion_pid"
env_ends_cleanly "SIGTERM"
echo "PASS: a watcher that answered after the start brought the icon and the login start's hiding, and the icon opens the popup"
