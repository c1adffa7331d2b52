#!/usr/bin/env bash
# The real program started as at login (tray only) beside a real desktop panel: Xfce's, with
# its settings daemon and openbox as the window manager, under a private X server and session
# bus. The panel reads the tray item as most panels do, with one GetAll, and must draw the
# program's icon in its status tray; a left click on the icon there must open the popup under it,
# and a right click the item's menu, whose 查看行情 opens the popup and whose 退出 Kestrion ends
# the program.
#
# usage: panel-test.sh KESTRION FIXTURE_SERVER SCREEN_PROBE
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
probe=${3:?screen probe}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

# The icon's badge, StatusItem::badgeColor: the one thing of that colour on the panel.
badge=2F6FDF
stocks=2
env_setup
env_cleanup_on_exit panel.log kestrion.log

# One panel along the top of the screen, with the status tray alone.
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
EOF

env_start_xvfb
bus_has() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    "string:$1" 2>/dev/null | grep -q 'boolean true'; }
# The settings daemon: a desktop's bus starts it on demand, but this bus starts nothing of the host.
xfconfd=$(sed -n 's/^Exec=//p' /usr/share/dbus-1/services/org.xfce.Xfconf.service 2>/dev/null)
[[ -x "$xfconfd" ]] || env_fail "xfconfd is not installed (Debian's xfconf)"
"$xfconfd" >"$env_work/xfconfd.log" 2>&1 &
env_pids+=($!)
env_wait_for 20 bus_has org.xfce.Xfconf || env_fail "xfconfd did not start"
env_start_openbox
# No first-start question; the window manager is known to be there.
XFCE_PANEL_MIGRATE_DEFAULT=1 NO_AT_BRIDGE=1 xfce4-panel --disable-wm-check >"$env_work/panel.log" 2>&1 &
env_pids+=($!)
# The program's tray judges the desktop's tray by this, as Qt does.
tray_host_up() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}
env_write_routes "$stocks"
env_start_fixture "$fixture"
env_write_settings
env_write_watchlist "$stocks"
env_wait_for 30 tray_host_up || env_fail "the panel's status tray did not start"
panel_window=$(xdotool search --onlyvisible --class '^xfce4-panel$' | head -n1)
[[ -n "$panel_window" ]] || env_fail "the panel shows no window"
eval "$(xdotool getwindowgeometry --shell "$panel_window" | sed 's/^/panel_/')"

env_start_kestrion "$kestrion" --autostart
env_pids+=("$env_kestrion_pid")

# The panel draws what it reads of the item; the probe finds the badge among the panel's pixels.
icon=$("$probe" "$badge" "$panel_X" "$panel_Y" "$panel_WIDTH" "$panel_HEIGHT" 30 "$env_work/panel.png") ||
    env_fail "the panel never drew the program's icon (its last look at the panel: $env_work/panel.png, kept with KESTRION_KEEP_ENV=1)"
read -r icon_x icon_y icon_width icon_height <<<"$icon"
icon_centre_x=$((icon_x + icon_width / 2))
program_windows() { xdotool search --onlyvisible --pid "$env_kestrion_pid" 2>/dev/null || true; }
! env_program_shows_a_window || env_fail "a start as at login showed a window"

# A left click on the icon in the panel: the panel calls Activate, the popup opens under it.
env_click_opens_popup_under "$icon_x" "$icon_y" "$icon_width" "$icon_height" $((panel_Y + panel_HEIGHT))

# A right click: the popup goes, and the panel draws the item's menu. Its first entry, 查看行情,
# opens the popup; its last, 退出 Kestrion, ends the program, which leaves with status 0 (also
# when built with the sanitizers).
panel_menu() {
    local window
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU || continue
        menu=$window
        return 0
    done
    return 1
}
open_menu() {
    xdotool mousemove "$icon_centre_x" $((icon_y + icon_height / 2)) click 3
    env_wait_for 20 panel_menu || env_fail "the right click on the icon showed no menu"
    eval "$(xdotool getwindowgeometry --shell "$menu" | sed 's/^/menu_/')"
}
open_menu
env_wait_for 20 eval '! env_program_shows_a_window' || env_fail "the right click left the popup open"
xdotool mousemove $((menu_X + menu_WIDTH / 2)) $((menu_Y + menu_HEIGHT / 4)) click 1
env_wait_for 20 env_program_shows_a_window || env_fail "查看行情 in the panel's menu did not open the popup"
open_menu
xdotool mousemove $((menu_X + menu_WIDTH / 2)) $((menu_Y + menu_HEIGHT * 3 / 4)) click 1
env_ends_cleanly "退出 Kestrion in the panel's menu"
echo "PASS: the panel drew the tray icon at $icon_x,$icon_y (${icon_width}x$icon_height), a click on it opened the popup under it, 查看行情 in its menu opened it too, and 退出 Kestrion there ended the program"
