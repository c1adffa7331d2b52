#!/usr/bin/env bash
# A sheet's popup under a real window manager (openbox): the alert sheet's condition picker,
# clicked where the sheet shows it, opens its list at the picker, and a click on a condition
# picks that condition; again after the delete confirmation was shown and cancelled. Where the
# sheet stands is asked of the X server, where the picker stands in it and where the list's rows
# are of the program over AT-SPI.
#
# usage: sheet-popup-test.sh KESTRION FIXTURE_SERVER
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

env_setup
env_cleanup_on_exit kestrion.log
env_start_xvfb
env_start_openbox
env_start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
env_start_shown_kestrion "$kestrion" "$fixture" 2

# where NAME [ROLE]: sets x y w h to where the program shows the object.
where() { read -r x y w h < <(env_a11y --where "$@"); }
shows() { env_a11y --where "$@" >/dev/null; }

# find_popup: a popup (a window no manager frames) on screen; sets popup_x popup_y popup_w popup_h.
find_popup() {
    local id info
    for id in $(xdotool search --onlyvisible --class kestrion 2>/dev/null); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        popup_x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
        popup_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
        popup_w=$(awk '/Width:/ { print $NF }' <<<"$info")
        popup_h=$(awk '/Height:/ { print $NF }' <<<"$info")
        return 0
    done
    return 1
}
no_popup() { ! find_popup; }

# pick_condition WHEN: opens the first stock's alert sheet, clicks its condition picker and 涨幅达到.
pick_condition() {
    local when=$1 sheet
    env_wait_for 20 env_a11y --press "查看 $(env_stock_name 0) 详情" || env_fail "$when: the stock cannot be opened"
    env_wait_for 20 env_a11y --press "创建行情提醒" || env_fail "$when: the stock's bell cannot be pressed"
    env_wait_for 20 env_find_window '^创建提醒' || env_fail "$when: the alert sheet did not show"
    sheet=$env_found_window

    # The picker on the screen: the sheet where the X server has it, the picker where the
    # sheet lays it out.
    eval "$(xdotool getwindowgeometry --shell "$sheet")"
    env_wait_for 20 where "创建提醒" dialog || env_fail "$when: the sheet is not read"
    local sheet_x=$x sheet_y=$y
    where "价格高于" "combo box" || env_fail "$when: the condition picker is not read"
    local picker_x=$((X + x - sheet_x)) picker_y=$((Y + y - sheet_y)) picker_w=$w picker_h=$h
    xdotool mousemove $((picker_x + picker_w / 2)) $((picker_y + picker_h / 2)) click 1
    env_wait_for 20 find_popup || env_fail "$when: the picker's list did not open"
    # At the picker: on its left edge, from its top (over it) down to just below it.
    ((popup_x >= picker_x - 2 && popup_x <= picker_x + 2 &&
        popup_y >= picker_y - 2 && popup_y <= picker_y + picker_h + 2)) ||
        env_fail "$when: the list opened at $popup_x,$popup_y, the picker stands at $picker_x,$picker_y ${picker_w}x$picker_h"

    where "涨幅达到" "list item" || env_fail "$when: the list's rows are not read"
    # Near the row's left end: the width it is read with runs past the list.
    local row_x=$((x + 8)) row_y=$((y + h / 2))
    ((row_x > popup_x && row_x < popup_x + popup_w && row_y > popup_y && row_y < popup_y + popup_h)) ||
        env_fail "$when: the row 涨幅达到 is read at $x,$y, outside the list at $popup_x,$popup_y ${popup_w}x$popup_h"
    xdotool mousemove "$row_x" "$row_y" click 1
    env_wait_for 20 shows "涨幅达到" "combo box" || env_fail "$when: a click on 涨幅达到 did not pick it"
    env_wait_for 20 no_popup || env_fail "$when: the list stayed open"

    env_a11y --press "取消" || env_fail "$when: the sheet cannot be cancelled"
    env_wait_for 20 env_no_window '^创建提醒' || env_fail "$when: the sheet did not close"
    env_a11y --press "返回股票列表" || env_fail "$when: the stock list cannot be gone back to"
}

pick_condition "first"

# The delete confirmation for the second stock, from its row's menu, cancelled with Escape.
env_wait_for 20 where "查看 $(env_stock_name 1) 详情" || env_fail "the stock list did not come back"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
env_wait_for 20 find_popup || env_fail "the row's menu did not open"
# The menu has the keyboard; its last entry deletes.
xdotool key Up Return
env_wait_for 20 env_find_window '^删除股票' || env_fail "the delete confirmation did not show"
xdotool windowfocus --sync "$env_found_window" key Escape
env_wait_for 20 env_no_window '^删除股票' || env_fail "Escape did not cancel the delete confirmation"
shows "查看 $(env_stock_name 1) 详情" || env_fail "the cancelled delete removed the stock"

pick_condition "after the delete confirmation"

kill -TERM "$env_kestrion_pid"
echo "PASS: the alert sheet's condition list opened at its picker and took the click, also after the delete confirmation"
