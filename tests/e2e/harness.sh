# Shared steps of the end-to-end tests; source it from a test script (bash, set -euo pipefail).
# It starts a private X server on a free display with a window manager, as a desktop has one,
# finds windows, gives focus, retries keys that a busy machine drops, and on any failure prints
# the visible windows and saves a screenshot.
#
#   source "$(dirname "$0")/harness.sh"
#   e2e_start            # X server and window manager up, $E2E_WORK a fresh folder with the
#                        # settings inside it
#   e2e_launch PROGRAM [ARGS...]; id=$(e2e_window '^Drawvane$')
#
# Screenshots of failures go to $E2E_ARTIFACTS (default: the system's temporary folder).

E2E_WORK=
E2E_XVFB_PID=
E2E_WM_PID=
E2E_PIDS=()

e2e_windows() {  # the visible windows, one "id name" a line
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $id $(xdotool getwindowname "$id" 2>/dev/null || true)"
    done
}

e2e_fail() {  # prints the reason, the visible windows and a screenshot's place; exits 1
    echo "FAILED: $*" >&2
    if [[ -n ${DISPLAY:-} ]]; then
        echo "visible windows:" >&2
        e2e_windows >&2
        echo "focus: $(xdotool getwindowfocus 2>/dev/null || echo none)" >&2
        local dir=${E2E_ARTIFACTS:-${TMPDIR:-/tmp}}
        mkdir -p "$dir"
        local shot
        shot="$dir/e2e-$(basename "$0" .sh)-$(date +%H%M%S).png"
        if import -window root "$shot" 2>/dev/null; then echo "screenshot: $shot" >&2; fi
    fi
    exit 1
}

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -n $E2E_WM_PID ]] && kill "$E2E_WM_PID" 2>/dev/null || true
    [[ -n $E2E_XVFB_PID ]] && kill "$E2E_XVFB_PID" 2>/dev/null || true
    [[ -n $E2E_WORK ]] && rm -rf "$E2E_WORK"
    return 0
}

e2e_start() {  # [WIDTHxHEIGHT]: starts Xvfb on a display nobody uses and a window manager on it
    E2E_WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    trap 'e2e_fail "line $LINENO: $BASH_COMMAND"' ERR
    export XDG_CONFIG_HOME=$E2E_WORK/config
    export XDG_STATE_HOME=$E2E_WORK/state
    unset QT_QPA_PLATFORM
    local fifo=$E2E_WORK/display
    mkfifo "$fifo"
    # -noreset: the server does not reset when its last client leaves, between two programs.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$fifo" \
        2>"$E2E_WORK/xvfb.log" &
    E2E_XVFB_PID=$!
    local number
    if ! read -r -t 30 number <"$fifo"; then
        cat "$E2E_WORK/xvfb.log" >&2
        e2e_fail "Xvfb did not start"
    fi
    export DISPLAY=:$number
    local answered=
    for _ in $(seq 100); do
        if xdpyinfo >/dev/null 2>&1; then answered=yes; break; fi
        sleep 0.1
    done
    [[ -n $answered ]] || e2e_fail "display $DISPLAY does not answer"
    # Openbox with Debian's configuration decorates, places, focuses, minimises and restores the
    # windows; the test's own settings folders are not its.
    XDG_CONFIG_HOME=$E2E_WORK/openbox XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable \
        >"$E2E_WORK/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    cat "$E2E_WORK/openbox.log" >&2
    e2e_fail "no window manager on $DISPLAY"
}

e2e_launch() {  # PROGRAM [ARGS...]: starts a program in the background; $E2E_PID is its process
    "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

e2e_find_window() {  # NAME [TENTHS]: a visible window whose name matches, or status 1
    local id
    for _ in $(seq "${2:-400}"); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

e2e_window() {  # NAME [TENTHS]: as e2e_find_window, failing the test when none comes
    e2e_find_window "$@" || e2e_fail "no window named $1"
}

e2e_focus() {  # WINDOW: gives it the keyboard focus and waits until it has it
    for _ in $(seq 50); do
        xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
        if [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; then
            sleep 0.2
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "window $1 did not take the focus"
}

e2e_key_until_window() {  # WINDOW KEYS NAME: presses KEYS in WINDOW until a window NAME shows
    local id
    for _ in 1 2 3 4 5; do
        e2e_focus "$1"
        xdotool key "$2"
        if id=$(e2e_find_window "$3" 50); then
            echo "$id"
            return 0
        fi
    done
    e2e_fail "keys $2 never brought up a window named $3"
}

e2e_file_dialog() {  # WINDOW KEYS NAME PATH: the file dialog KEYS bring up, the path typed
    local dialog
    dialog=$(e2e_key_until_window "$1" "$2" "$3")
    e2e_focus "$dialog"
    xdotool key ctrl+a BackSpace  # the name the program offers
    e2e_type "$4"
    xdotool key Return
}

e2e_open_file() {  # WINDOW KEYS PATH: an open command through its dialog
    e2e_file_dialog "$1" "$2" '^Open$' "$3"
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    e2e_fail "the Open dialog did not close for $3"
}

e2e_save_file() {  # WINDOW KEYS PATH: a save command through its dialog, until the file is there
    e2e_file_dialog "$1" "$2" '^Save' "$3"
    for _ in $(seq 100); do [[ -f $3 ]] && return 0; sleep 0.1; done
    e2e_fail "no file $3"
}

e2e_type() {  # TEXT: types slowly, since a busy machine can drop fast synthetic keys
    # A letter missing from the keyboard map (an umlaut, say) xdotool types through a key it maps
    # for a moment: slower still, so that the program reads that map before it is taken back.
    /usr/bin/python3 - "$1" <<'PY'
import re, subprocess, sys
for run in re.findall(r"[ -~]+|[^ -~]", sys.argv[1]):
    subprocess.run(["xdotool", "type", "--delay", "40" if run.isascii() else "400", run],
                   check=True)
PY
    sleep 0.3
}

e2e_keys() {  # KEYS...: pressed one after the other, slowly enough for a busy machine
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.08
    done
}

e2e_save_with_keys() {  # WINDOW KEYS FILE: presses KEYS in WINDOW until FILE is written again
    local stamp
    stamp=$(stat -c %Y.%s "$3")
    for _ in 1 2 3 4 5; do
        e2e_focus "$1"
        xdotool key "$2"
        sleep 1
        [[ $(stat -c %Y.%s "$3") != "$stamp" ]] && return 0
    done
    e2e_fail "$2 did not write $3"
}

e2e_click() {  # WINDOW X Y [BUTTON]: clicks at a point given in the window's own pixels
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    sleep 0.1
}

e2e_drag() {  # WINDOW X1 Y1 X2 Y2 [BUTTON]: presses at one point, moves in steps, releases
    local button=${6:-1} steps=8 i
    xdotool mousemove --window "$1" "$2" "$3" mousedown "$button"
    sleep 0.1
    for i in $(seq $steps); do
        xdotool mousemove --window "$1" $(($2 + ($4 - $2) * i / steps)) $(($3 + ($5 - $3) * i / steps))
        sleep 0.03
    done
    xdotool mouseup "$button"
    sleep 0.1
}

e2e_wait_exit() {  # PID [TENTHS]: waits until the process has ended, failing unless with 0
    for _ in $(seq "${2:-600}"); do
        if ! kill -0 "$1" 2>/dev/null; then
            local status=0
            wait "$1" || status=$?
            ((status == 0)) || e2e_fail "process $1 ended with status $status"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "process $1 did not end"
}

e2e_close_with_keys() {  # WINDOW KEYS PID: presses KEYS until the process has ended
    for _ in 1 2 3 4 5; do
        xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
        sleep 0.2
        xdotool key "$2"
        for _ in $(seq 30); do
            kill -0 "$3" 2>/dev/null || break 2
            xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || break 2
            sleep 0.1
        done
    done
    e2e_wait_exit "$3"
}
