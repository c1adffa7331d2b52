#!/usr/bin/env bash
# The frameless main window dragged under a real stacking window manager (openbox): a drag on
# the window's background or on an edge is handed to the manager once past the drag distance,
# and the window, or the grabbed edges, follow the pointer all the way, however far its first
# motion went, so that the grab point stays under the pointer.
#
# usage: drag-test.sh KESTRION FIXTURE_SERVER GRAB_WATCH
set -euo pipefail

kestrion=${1:?kestrion binary}
fixture=${2:?fixture server}
grab_watch=${3:?grab watch}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

env_setup
env_cleanup_on_exit grabs.log kestrion.log
env_start_xvfb
env_start_openbox
env_start_shown_kestrion "$kestrion" "$fixture" 2

grabs="$env_work/grabs.log"
"$grab_watch" "$env_main_window" >"$grabs" &
env_pids+=($!)
env_wait_for 10 grep -q '^ready$' "$grabs" || env_fail "the grab watch did not start"

# grab_line SEEN KIND: the number and text of the watch's first line of KIND after its first SEEN.
grab_line() { awk -v seen="$1" -v kind="$2" 'NR > seen && $1 == kind { print NR, $0; found = 1; exit } END { exit !found }' "$grabs"; }

# The main window stands at 190,50, 900 x 700 (its least size) on the 1280 x 800 screen; the drags
# keep it clear of the screen's edges, where openbox holds a window back. The grab point counts
# from the window's top-left corner, from its bottom where negative; motions count from the grab
# point. Qt's drag distance is 10 px: 12 px is the smallest first motion that starts a drag.
drags=(
    # name | grab point | first motion | whole drag | change of x y width height
    "background, first motion just past the drag distance|130 45|12 0|100 0|100 0 0 0"
    "background, first motion 30 px|130 45|-30 0|-100 0|-100 0 0 0"
    "left edge|2 350|-30 0|-100 0|-100 0 100 0"
    "bottom-left corner|3 -3|-30 30|-60 40|-60 0 60 40"
)
for drag in "${drags[@]}"; do
    IFS='|' read -r name grab first whole change <<<"$drag"
    read -r grab_x grab_y <<<"$grab"
    read -r first_x first_y <<<"$first"
    read -r whole_x whole_y <<<"$whole"
    read -r change_x change_y change_width change_height <<<"$change"
    eval "$(xdotool getwindowgeometry --shell "$env_main_window")"
    from_x=$((grab_x < 0 ? X + WIDTH + grab_x : X + grab_x))
    from_y=$((grab_y < 0 ? Y + HEIGHT + grab_y : Y + grab_y))
    seen=$(wc -l <"$grabs")

    xdotool mousemove "$from_x" "$from_y" mousedown 1 mousemove $((from_x + first_x)) $((from_y + first_y))
    env_wait_for 20 grab_line "$seen" grabbed >/dev/null || env_fail "$name: the window manager did not take the drag"
    read -r grabbed _ < <(grab_line "$seen" grabbed)
    xdotool mousemove $((from_x + whole_x)) $((from_y + whole_y)) mouseup 1
    env_wait_for 20 grab_line "$grabbed" ungrabbed >/dev/null || env_fail "$name: the window manager did not end the drag"

    read -r _ _ x y width height < <(grab_line "$grabbed" ungrabbed)
    expected=("$((X + change_x))" "$((Y + change_y))" "$((WIDTH + change_width))" "$((HEIGHT + change_height))")
    actual=("$x" "$y" "$width" "$height")
    for i in 0 1 2 3; do
        difference=$((actual[i] - expected[i]))
        ((difference >= -2 && difference <= 2)) ||
            env_fail "$name: the window went from $X,$Y ${WIDTH}x$HEIGHT to $x,$y ${width}x$height, not to ${expected[0]},${expected[1]} ${expected[2]}x${expected[3]}"
    done
    echo "$name: $X,$Y ${WIDTH}x$HEIGHT -> $x,$y ${width}x$height"
done

kill -TERM "$env_kestrion_pid"
echo "PASS: under openbox the window and its edges followed every drag by as much as the pointer moved"
