#!/usr/bin/env bash
# The tray click point on scaled screens, under a real window manager (openbox) on a 1600x1000
# screen: a panel's host passes Activate the point of the click in the X server's pixels, and at
# each of Qt's scale factors the popup must open under that point, read where it stands in the
# server's own pixels.
#
# usage: tray-scale-test.sh KESTRION FIXTURE_SERVER FAKE_PANEL
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
panel=${3:?fake panel}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

screen_width=1600
stocks=2
env_setup
env_cleanup_on_exit panel.log kestrion.log
env_start_xvfb "${screen_width}x1000"
env_start_openbox
"$panel" >"$env_work/panel.log" &
env_pids+=($!)
env_wait_for 10 grep -q '^ready$' "$env_work/panel.log" || env_fail "the fake panel did not start"
env_write_routes "$stocks"
env_start_fixture "$fixture"
env_write_settings
env_write_watchlist "$stocks"

program_windows() { xdotool search --onlyvisible --pid "$env_kestrion_pid" 2>/dev/null || true; }
shows_no_window() { ! env_program_shows_a_window; }
# shown_items: how many items the panel has shown so far.
shown_items() { grep -c '^shown' "$env_work/panel.log" || true; }
more_items_than() { (($(shown_items) > $1)); }

# The popup's gap under the point is 4 of Qt's units; a unit is SCALE pixels, give or take one.
for scale in 1 1.5 2; do
    before=$(shown_items)
    QT_SCALE_FACTOR=$scale env_start_kestrion "$kestrion" --autostart
    env_pids+=("$env_kestrion_pid")
    env_wait_for 30 more_items_than "$before" || env_fail "scale $scale: the panel shows no tray item"
    item=$(awk '/^shown/ { service = $2 } END { print service }' "$env_work/panel.log")
    most_gap=$(awk -v s="$scale" 'BEGIN { printf "%d", 4 * s + 2 }')

    for point in "1500 12" "400 12"; do
        read -r x y <<<"$point"
        dbus-send --session --print-reply --dest="$item" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
            "int32:$x" "int32:$y" >/dev/null || env_fail "scale $scale: the item did not take the click"
        env_wait_for 20 env_program_shows_a_window || env_fail "scale $scale: a click at $x,$y opened nothing"
        popup=$(program_windows | head -n1)
        eval "$(xdotool getwindowgeometry --shell "$popup" | sed 's/^/popup_/')"
        left=$popup_X right=$((popup_X + popup_WIDTH)) centre=$((popup_X + popup_WIDTH / 2))
        echo "scale $scale, click at $x,$y: the popup stands at $popup_X,$popup_Y (${popup_WIDTH}x$popup_HEIGHT)"
        # Centred on the point, unless the screen's edge holds it back; just under it.
        if ((left > 0 && right < screen_width)); then
            ((centre - x >= -2 && centre - x <= 2)) ||
                env_fail "scale $scale: the popup's centre is at $centre, not under the click at $x"
        fi
        ((left <= x && x < right)) || env_fail "scale $scale: the popup ($left..$right) is not under the click at $x"
        ((popup_Y > y && popup_Y <= y + most_gap)) ||
            env_fail "scale $scale: the popup's top is at $popup_Y, not just under the click at $y"

        # A second click closes it.
        dbus-send --session --print-reply --dest="$item" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
            "int32:$x" "int32:$y" >/dev/null || env_fail "scale $scale: the item did not take the second click"
        env_wait_for 20 shows_no_window || env_fail "scale $scale: a second click did not close the popup"
    done

    # Ended as a desktop ends it, the program leaves with status 0 (also with the sanitizers).
    kill -TERM "$env_kestrion_pid"
    env_ends_cleanly "scale $scale: a termination signal"
done

echo "PASS: at scale 1, 1.5 and 2 the popup opened under the host's click point"
