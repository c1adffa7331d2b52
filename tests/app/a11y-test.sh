#!/usr/bin/env bash
# The real program as a screen reader meets it: under a private X server and session bus with
# its own accessibility bus, Qt's bridge on. The popup's rows must be read with their name,
# change and sparkline; the main window's stock row must open the stock's page through its
# accessible action, and the page must be read with its price, period buttons and chart. A
# change of the status line must be announced as it shows, and the keyboard focus on an alert
# rule's control heard on the rule's element.
#
# usage: a11y-test.sh KESTRION FIXTURE_SERVER FAKE_PANEL
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
panel=${3:?fake panel}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"
tree() { env_a11y "$@"; }

stocks=4
env_setup
env_cleanup_on_exit tree.txt kestrion.log
env_start_xvfb
"$panel" >"$env_work/panel.log" &
env_pids+=($!)
env_wait_for 10 grep -q '^ready$' "$env_work/panel.log" || env_fail "the fake panel did not start"
env_start_accessibility_bus
env_write_routes "$stocks"
env_start_fixture "$fixture"
fixture_pid=${env_pids[-1]}
env_write_settings
env_write_watchlist "$stocks"
env_write_alert "$env_first_stock_id" 100

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
env_start_kestrion "$kestrion"
env_pids+=("$env_kestrion_pid")
env_wait_for 30 env_watchlist_named "$stocks" || env_fail "the quotes never arrived"
env_wait_for 10 grep -q '^shown' "$env_work/panel.log" || env_fail "the panel shows no tray item"
item=$(awk '/^shown/ { print $2; exit }' "$env_work/panel.log")
dbus-send --session --print-reply --dest="${item%%/*}" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
    int32:600 int32:10 >/dev/null || env_fail "the tray item did not take the click"

# tree_has LINE...: the tree as read now holds every line (leading blanks ignored).
tree_has() {
    tree >"$env_work/tree.txt" 2>/dev/null || return 1
    local line
    for line in "$@"; do
        grep -qxF -- "$line" <(sed 's/^ *//' "$env_work/tree.txt") || return 1
    done
}

# The popup: one list item per stock, its sparkline and its change; the monogram is not read.
env_wait_for 20 tree_has "list item|$(env_stock_name 0)||" "chart|当日分时走势|暂无分时数据|" "label|+1.00%||" \
    "list item|$(env_stock_name 3)||" "push button|打开应用||" ||
    env_fail "the popup's rows are not read"

tree --press "打开应用" || env_fail "打开应用 cannot be pressed"
env_wait_for 20 tree_has "push button|查看 $(env_stock_name 1) 详情||" "label|我的股票||我的股票" ||
    env_fail "the stock list's rows are not read"
tree --press "查看 $(env_stock_name 1) 详情" || env_fail "the row cannot be pressed"
env_wait_for 20 tree_has "label|$(env_stock_name 1)||" "label|$(env_stock_price 1)||" "label|+1.00%||" \
    "push button|日 K||" "chart|当日分时曲线|暂无分时数据|" "label|行情概览||行情概览" ||
    env_fail "the stock's page is not read"

# hear KIND TEXT: a listener in the background until the program announces TEXT; it is
# listening when this returns. heard waits for it.
hear() {
    /usr/bin/python3 "$here/a11y-tree.py" kestrion --hear "$1" "$2" 30 >"$env_work/heard.txt" 2>&1 &
    hear_pid=$!
    env_pids+=("$hear_pid")
    env_wait_for 20 grep -q '^ready$' "$env_work/heard.txt" || env_fail "the listener did not start"
}
heard() { wait "$hear_pid" && grep -q '^heard$' "$env_work/heard.txt"; }

# The status line is a live region: the market data going away is announced as it shows.
tree --press "返回股票列表" || env_fail "返回股票列表 cannot be pressed"
env_wait_for 20 tree_has "push button|刷新行情|刷新行情|" || env_fail "the stock list did not come back"
hear name "数据更新失败，已保留上次行情"
kill "$fixture_pid"
wait "$fixture_pid" 2>/dev/null || true
tree --press "刷新行情" || env_fail "刷新行情 cannot be pressed"
heard || { cat "$env_work/heard.txt"; tree >"$env_work/tree.txt"; env_fail "the failed refresh was not announced"; }

# The keyboard moving into the alert centre's rules is heard on the rule's own element.
tree --press "提醒" || env_fail "the alerts section cannot be pressed"
env_wait_for 20 tree_has "list item|$(env_stock_name 0) $(env_stock_code 0)，价格高于 100.00，监控中||" ||
    env_fail "the alert centre's rule is not read"
tree --focus "提醒总开关" || env_fail "the master switch cannot take the focus"
hear focus "list item/启用提醒"
# The keyboard goes to the window that has the input focus: the main window's.
window=$(xdotool search --onlyvisible --name '^Kestrion$' | head -n1)
[[ -n "$window" ]] || env_fail "no main window to type into"
xdotool windowfocus --sync "$window" key Tab || env_fail "Tab cannot be pressed"
heard || { cat "$env_work/heard.txt"; env_fail "the focus on the rule's switch was not announced"; }

kill -TERM "$env_kestrion_pid"
echo "PASS: the popup's rows and the stock's page opened through a row's action are read over AT-SPI, the status line is announced, and the focus among the alert rules is heard"
