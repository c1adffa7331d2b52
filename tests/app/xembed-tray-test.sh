#!/usr/bin/env bash
# The real program started as at login beside an XEmbed tray alone (trayer, under openbox),
# where no panel hosts StatusNotifierItems: the tray must draw the program's icon and keep it
# after the login start hides the program's windows; a left click on it must open the popup
# under it, a right click the menu, whose 查看行情 opens the popup too and whose 退出 Kestrion
# ends the program. With "program-first" the tray starts after the program, as at a busy login:
# the program shows its window while no tray is there, and the tray that comes gets the icon.
#
# usage: xembed-tray-test.sh KESTRION FIXTURE_SERVER SCREEN_PROBE [tray-first|program-first]
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
probe=${3:?screen probe}
order=${4:-tray-first}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

# The icon's badge, StatusItem::badgeColor: the one thing of that colour in the tray.
badge=2F6FDF
stocks=2
env_setup
env_cleanup_on_exit trayer.log kestrion.log
env_start_xvfb
env_start_openbox
tray_shown() { xdotool search --onlyvisible --class '^trayer$' >/dev/null 2>&1; }
start_tray() {
    # Along the top of the screen, as wide as its icons.
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true --SetPartialStrut true \
        >"$env_work/trayer.log" 2>&1 &
    env_pids+=($!)
    env_wait_for 20 tray_shown || env_fail "trayer did not start"
    tray_window=$(xdotool search --onlyvisible --class '^trayer$' | head -n1)
}
env_write_routes "$stocks"
env_start_fixture "$fixture"
env_write_settings
env_write_watchlist "$stocks"

[[ "$order" == program-first ]] || start_tray
env_start_kestrion "$kestrion" --autostart
env_pids+=("$env_kestrion_pid")
if [[ "$order" == program-first ]]; then
    # No tray yet: the window stays on screen so that the program can be reached.
    env_wait_for 30 env_find_window '^Kestrion$' || env_fail "without a tray the main window did not show"
    main_window=$env_found_window
    start_tray
fi

# The tray is as wide as its icons: the probe looks along the whole top of the screen.
icon=$("$probe" "$badge" 0 0 1280 40 30 "$env_work/tray.png") ||
    env_fail "the tray never drew the program's icon (its last look: $env_work/tray.png, kept with KESTRION_KEEP_ENV=1)"
read -r icon_x icon_y icon_width icon_height <<<"$icon"
icon_centre_x=$((icon_x + icon_width / 2))
eval "$(xdotool getwindowgeometry --shell "$tray_window" | sed 's/^/tray_/')"

# The program's windows on screen other than its icon, which the tray holds.
program_windows() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$env_kestrion_pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/seen_/')"
        ((seen_WIDTH > 64 || seen_HEIGHT > 64)) && echo "$window"
    done
    return 0
}
if [[ "$order" == program-first ]]; then
    # The tray came: the login start's rule applies again, and the window goes out of sight.
    env_wait_for 20 eval '! program_windows | grep -qx "$main_window"' ||
        env_fail "the window stayed on screen once the tray came"
else
    # The login start hides the program's windows a turn after it starts; the icon must outlive that.
    sleep 1
    ! env_program_shows_a_window || env_fail "a start as at login showed a window"
fi
"$probe" "$badge" "$icon_x" "$icon_y" "$icon_width" "$icon_height" 5 "$env_work/tray-later.png" >/dev/null ||
    env_fail "the icon went from the tray after the start"

# A left click on the icon: the popup opens under it.
env_click_opens_popup_under "$icon_x" "$icon_y" "$icon_width" "$icon_height" $((tray_Y + tray_HEIGHT))
popup=$env_popup

# A right click: the popup goes, the menu comes.
open_menu() {
    xdotool mousemove "$icon_centre_x" $((icon_y + icon_height / 2)) click 3
    env_wait_for 20 menu_shown || env_fail "the right click showed no menu"
    eval "$(xdotool getwindowgeometry --shell "$menu" | sed 's/^/menu_/')"
}
menu_shown() {
    local window
    for window in $(program_windows); do
        [[ "$window" != "$popup" ]] && menu=$window && return 0
    done
    return 1
}
popup_shown() { xdotool search --onlyvisible --pid "$env_kestrion_pid" 2>/dev/null | grep -qx "$popup"; }
open_menu
env_wait_for 20 eval '! popup_shown' || env_fail "the right click left the popup open"
# Its first entry, 查看行情, opens the popup under the icon again.
xdotool mousemove $((menu_X + menu_WIDTH / 2)) $((menu_Y + menu_HEIGHT / 4)) click 1
env_wait_for 20 popup_shown || env_fail "查看行情 in the menu did not open the popup"
# Its last, 退出 Kestrion, ends the program.
open_menu
xdotool mousemove $((menu_X + menu_WIDTH / 2)) $((menu_Y + menu_HEIGHT * 3 / 4)) click 1
env_ends_cleanly "退出 Kestrion in the menu"

echo "PASS ($order): the XEmbed tray drew the icon at $icon_x,$icon_y (${icon_width}x$icon_height); a click opened the popup under it, 查看行情 in its menu opened it again, and 退出 Kestrion ended the program"
