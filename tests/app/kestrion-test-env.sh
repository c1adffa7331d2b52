# Shell helpers for running the real kestrion binary in a sealed environment: a private X
# server (with a real window manager where asked), a fake notification server, the loopback
# market-data server and a temporary home. Sourced by the end-to-end tests and the start-up
# benchmark; every helper records what it started so that env_cleanup can stop it. Needs bash.

env_pids=()
env_failure_logs=()
env_work=""
env_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# env_private_bus "$0" "$@": runs the calling script again, whole, on a session bus of its
# own with the tests' bus configuration, on which no program of the host can be started;
# returns at once in that second run. The bus's complaint that an unprivileged user cannot
# raise its file limit is left out of the output.
env_private_bus() {
    [[ "${KESTRION_PRIVATE_BUS_OF:-}" == "$1" ]] && return 0
    export KESTRION_PRIVATE_BUS_OF=$1
    exec dbus-run-session --config-file="${KESTRION_TEST_BUS_CONFIG:?the tests bus configuration}" -- "$@" \
        2> >(grep -v 'Failed to set fd limit' >&2)
}

env_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# env_setup: a temporary folder with XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR in it.
env_setup() {
    env_work=$(mktemp -d "${TMPDIR:-/tmp}/kestrion-env.XXXXXX")
    export XDG_CONFIG_HOME="$env_work/config" XDG_DATA_HOME="$env_work/data" XDG_RUNTIME_DIR="$env_work/runtime"
    export HOME="$env_work/home"
    mkdir -p "$XDG_CONFIG_HOME/Kestrion" "$XDG_DATA_HOME/Kestrion" "$HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION
    export QT_QPA_PLATFORM=xcb
}

# env_cleanup_on_exit [LOG...]: env_cleanup when the script ends; when it fails, the named
# files of the work folder are printed first (what the program and its peers said).
env_cleanup_on_exit() {
    env_failure_logs=("$@")
    trap env_exit EXIT
}

env_exit() {
    local status=$? log
    if ((status != 0)); then
        for log in "${env_failure_logs[@]}"; do
            echo "--- $log"
            cat "$env_work/$log" 2>/dev/null || true
        done
    fi
    env_cleanup
}

env_cleanup() {
    local pid
    for pid in "${env_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${env_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    env_pids=()
    [[ -n "$env_work" && -z "${KESTRION_KEEP_ENV:-}" ]] && rm -rf "$env_work"
    return 0
}

# env_wait_for SECONDS COMMAND...: polls the command every 50 ms until it succeeds.
env_wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

env_file_has_line() { [[ -s "$1" ]]; }

# env_start_xvfb [WIDTHxHEIGHT]: a private X server on a free display, 1280x800 unless named.
env_start_xvfb() {
    local displayfile="$env_work/display" size=${1:-1280x800}
    : >"$displayfile"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" -noreset 3>"$displayfile" 2>"$env_work/xvfb.log" &
    env_pids+=($!)
    env_wait_for 10 env_file_has_line "$displayfile" || env_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$displayfile")"
}

# env_start_openbox: the openbox window manager on the private display, with its stock
# settings; returns once it manages the screen.
env_start_openbox() {
    openbox --sm-disable >"$env_work/openbox.log" 2>&1 &
    env_pids+=($!)
    env_wait_for 10 env_window_manager_running || env_fail "openbox did not start"
}

env_window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# env_find_window TITLE_REGEX: a viewable window so titled; sets env_found_window to its id.
env_find_window() {
    env_found_window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [[ -n "$env_found_window" ]]
}

env_no_window() { ! env_find_window "$1"; }

# env_start_shown_kestrion PROGRAM FIXTURE_SERVER COUNT: the program over the loopback
# market-data server with the first COUNT fixture stocks, once their quotes arrived, with its
# main window on screen (shown by a second start, which hands over); sets env_main_window.
env_start_shown_kestrion() {
    local program=$1 fixture=$2 count=$3
    env_write_routes "$count"
    env_start_fixture "$fixture"
    env_write_settings
    env_write_watchlist "$count"
    env_start_kestrion "$program"
    env_pids+=("$env_kestrion_pid")
    env_wait_for 30 env_watchlist_named "$count" || env_fail "the quotes never arrived"
    "$program" >"$env_work/second.log" 2>&1 || env_fail "the second start did not hand over"
    env_wait_for 20 env_find_window '^Kestrion$' || env_fail "the main window did not show"
    env_main_window=$env_found_window
}

# env_start_accessibility_bus: the accessibility bus of this session alone, as a desktop starts it.
env_start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$env_work/atspi.log" 2>&1 &
    env_pids+=($!)
    env_wait_for 10 env_accessibility_bus_up || env_fail "the accessibility bus did not start"
}

env_accessibility_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# env_a11y ARGS...: a11y-tree.py on the running program (see there).
env_a11y() { /usr/bin/python3 "$env_dir/a11y-tree.py" kestrion "$@"; }

# env_start_notifications PROGRAM [ARGS...]: the fake notification server, logging to
# $env_work/notifications.log.
env_start_notifications() {
    "$@" >"$env_work/notifications.log" &
    env_pids+=($!)
    env_wait_for 10 grep -q '^ready$' "$env_work/notifications.log" || env_fail "notification server did not start"
}

env_uuid() {
    tr '[:lower:]' '[:upper:]' </proc/sys/kernel/random/uuid
}

# The stocks of the fixture: Shanghai codes 600000, 600001, ...; names "股票0", "股票1", ...
env_stock_code() { printf '6%05d' "$1"; }
env_stock_name() { printf '股票%d' "$1"; }
# Price of stock I: 10 + I.
env_stock_price() { printf '%d.00' $((10 + $1)); }

# env_write_routes COUNT: Tencent quotes for COUNT stocks (every other service answers 404).
env_write_routes() {
    local count=$1 i fields
    {
        printf '{"routes": [\n'
        for ((i = 0; i < count; i++)); do
            fields="1~$(env_stock_name "$i")~$(env_stock_code "$i")~$(env_stock_price "$i")~10.00~10.00~12345"
            fields+=$(printf '~0%.0s' {7..29})
            fields+="~20240105150003~1.00~1.00~11.00~9.00~0~0~2.5"
            fields+=$(printf '~0%.0s' {38..49})
            ((i > 0)) && printf ',\n'
            printf '  {"path": "/q=sh%s", "encoding": "gb18030", "body": "v_sh%s=\\"%s\\";\\n"}' \
                "$(env_stock_code "$i")" "$(env_stock_code "$i")" "$fields"
        done
        printf '\n]}\n'
    } >"$env_work/routes.json"
}

# env_start_fixture PROGRAM: the loopback market-data server; sets env_fixture_url.
env_start_fixture() {
    "$1" "$env_work/routes.json" >"$env_work/fixture.port" 2>"$env_work/fixture.log" &
    env_pids+=($!)
    env_wait_for 10 env_file_has_line "$env_work/fixture.port" || env_fail "fixture server did not start"
    env_fixture_url="http://127.0.0.1:$(head -n1 "$env_work/fixture.port")"
}

# env_write_settings [KEY=VALUE...]: Kestrion.conf with every endpoint on the fixture server.
env_write_settings() {
    local key
    {
        printf '[General]\n'
        for key in tencentQuote tencentChart tencentSearch eastMoneyQuote eastMoneyHistory; do
            printf 'endpoint.%s=%s\n' "$key" "$env_fixture_url"
        done
        printf 'endpoint.tencentReferer=%s/\n' "$env_fixture_url"
        for key in "$@"; do
            printf '%s\n' "$key"
        done
    } >"$XDG_CONFIG_HOME/Kestrion/Kestrion.conf"
}

# env_write_watchlist COUNT: the first COUNT fixture stocks, named by their bare codes.
# Sets env_first_stock_id.
env_write_watchlist() {
    local count=$1 i id
    {
        printf '['
        for ((i = 0; i < count; i++)); do
            id=$(env_uuid)
            ((i == 0)) && printf '%s' "$id" >"$env_work/first-stock-id"
            ((i > 0)) && printf ','
            printf '{"createdAt":700000000,"id":"%s","market":"shanghai","name":"%s","sortIndex":%d,"symbol":"%s"}' \
                "$id" "$(env_stock_code "$i")" "$i" "$(env_stock_code "$i")"
        done
        printf ']'
    } >"$XDG_DATA_HOME/Kestrion/watchlist.json"
    env_first_stock_id=$(cat "$env_work/first-stock-id")
}

# env_write_alert STOCK_ID THRESHOLD: one armed "price above" rule.
env_write_alert() {
    printf '[{"condition":"priceAbove","createdAt":700000000,"id":"%s","isEnabled":true,"stockID":"%s","threshold":%s}]' \
        "$(env_uuid)" "$1" "$2" >"$XDG_DATA_HOME/Kestrion/alerts.json"
}

# env_start_kestrion PROGRAM [ARGS...]: sets env_kestrion_pid; output in $env_work/kestrion.log.
env_start_kestrion() {
    local program=$1
    shift
    "$program" "$@" >"$env_work/kestrion.log" 2>&1 &
    env_kestrion_pid=$!
}

# env_click_opens_popup_under X Y WIDTH HEIGHT TRAY_BOTTOM: a left click on the tray icon that
# stands at X,Y (WIDTHxHEIGHT) must open the program's popup under it, clear of the tray whose
# bottom edge is at TRAY_BOTTOM. The calling script's program_windows lists the program's
# windows on screen other than its icon. Sets env_popup.
env_click_opens_popup_under() {
    local width=$3 height=$4 tray_bottom=$5 centre=$(($1 + $3 / 2))
    xdotool mousemove "$centre" $(($2 + height / 2)) click 1
    env_wait_for 30 env_program_shows_a_window || env_fail "the click on the icon opened nothing"
    env_popup=$(program_windows | head -n1)
    eval "$(xdotool getwindowgeometry --shell "$env_popup" | sed 's/^/popup_/')"
    ((popup_Y >= tray_bottom)) || env_fail "the popup covers the tray (top at $popup_Y)"
    ((popup_X <= centre && centre < popup_X + popup_WIDTH)) ||
        env_fail "the popup ($popup_X..$((popup_X + popup_WIDTH))) is not under the icon (at $centre, ${width} wide)"
}

env_program_shows_a_window() { [[ -n "$(program_windows)" ]]; }

# env_ends_cleanly WHAT: the program ends, after WHAT, with status 0 (which a sanitizer build
# does not give when it finds a leak).
env_ends_cleanly() {
    env_wait_for 20 eval '! kill -0 "$env_kestrion_pid" 2>/dev/null' || env_fail "$1 did not end the program"
    local status=0
    wait "$env_kestrion_pid" || status=$?
    ((status == 0)) || env_fail "after $1 the program ended with status $status"
}

# Whether the watchlist file names every one of COUNT stocks by its quote's name.
env_watchlist_named() {
    local count=$1 i file="$XDG_DATA_HOME/Kestrion/watchlist.json"
    for ((i = 0; i < count; i++)); do
        grep -q "\"name\":\"$(env_stock_name "$i")\"" "$file" 2>/dev/null || return 1
    done
}
