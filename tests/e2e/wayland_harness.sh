# shellcheck shell=bash
# Shared steps of the end-to-end tests under Wayland; source it from a test script (bash,
# set -euo pipefail), as harness.sh is for X. It starts a private sway compositor without a
# screen (headless, every window floating as on a desktop), gives its seat a keyboard as a
# desktop has one, finds windows in sway's tree, gives focus, types with wtype (slowly, and
# retried where a busy machine drops keys), and on any failure prints the windows, sway's log
# and saves a screenshot taken with grim.
#
#   source "$(dirname "$0")/wayland_harness.sh"
#   wl_start             # sway up, $E2E_WORK a fresh folder with the settings inside it, and
#                        # WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland exported for the programs
#   wl_launch PROGRAM [ARGS...]; id=$(wl_window '^Drawvane$')
#
# Without sway or one of the tools, or when sway cannot start, the test exits 77 (skipped);
# with CI=true in the environment that is a failure instead, since there the set must run.
# Screenshots of failures go to $E2E_ARTIFACTS (default: the system's temporary folder).

E2E_WORK=
E2E_PIDS=()
WL_SWAY_DIR=
WL_SWAY_PID=
WL_KEYBOARD_PID=
WL_DIALOG=
WL_PYTHON=/usr/bin/python3  # the one Debian's python3-pil is installed for

wl_sway_log() {
    if [[ -n $E2E_WORK && -s $E2E_WORK/sway.log ]]; then
        echo "sway's log:" >&2
        tail -n 60 "$E2E_WORK/sway.log" | sed 's/^/  /' >&2
    fi
}

wl_skip() {  # REASON: skipped (77), or failed where the set must run (CI=true)
    if [[ ${CI:-} == true ]]; then
        echo "FAILED: $* (CI=true: the Wayland tests must run)" >&2
        wl_sway_log
        exit 1
    fi
    echo "SKIPPED: $*" >&2
    exit 77
}

wl_tree() {  # sway's tree of windows as JSON
    swaymsg -r -t get_tree 2>/dev/null
}

wl_views() {  # [PATTERN]: the windows whose name matches, one "id focused name (app_id)" a line
    wl_tree | "$WL_PYTHON" -c '
import json, re, sys
pattern = re.compile(sys.argv[1])
def walk(node):
    if node.get("pid") and node.get("visible", True) and pattern.search(node.get("name") or ""):
        print(node["id"], "focused" if node.get("focused") else "-", node.get("name"),
              "(%s)" % node.get("app_id"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
' "${1:-.}" 2>/dev/null || true
}

wl_shot() {  # FILE [WINDOW]: a screenshot of the whole output, or of what it shows where the
    # window stands
    local geometry=()
    if [[ -n ${2:-} ]]; then
        local rect
        rect=$(wl_tree | "$WL_PYTHON" -c '
import json, sys
def walk(node):
    if node.get("id") == int(sys.argv[1]):
        r = node["rect"]
        print("%d,%d %dx%d" % (r["x"], r["y"], r["width"], r["height"]))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$2") || return 1
        geometry=(-g "$rect")
    fi
    grim "${geometry[@]}" "$1"
}

wl_fail() {  # prints the reason, the windows, sway's log and a screenshot's place; exits 1
    echo "FAILED: $*" >&2
    if [[ -n ${SWAYSOCK:-} ]]; then
        echo "windows:" >&2
        wl_views | sed 's/^/  /' >&2
        local dir=${E2E_ARTIFACTS:-${TMPDIR:-/tmp}}
        mkdir -p "$dir"
        local shot
        shot="$dir/e2e-$(basename "$0" .sh)-$(date +%H%M%S).png"
        if wl_shot "$shot" 2>/dev/null; then echo "screenshot: $shot" >&2; fi
    fi
    wl_sway_log
    exit 1
}

wl_running() {  # whether one of the test's programs is still running
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}

wl_cleanup() {
    local pid
    [[ -n $WL_KEYBOARD_PID ]] && kill "$WL_KEYBOARD_PID" 2>/dev/null || true
    if [[ -n $WL_SWAY_PID ]]; then
        kill "$WL_SWAY_PID" 2>/dev/null || true
        wait "$WL_SWAY_PID" 2>/dev/null || true
    fi
    # Without the compositor the programs end on their own, and wl-copy removes the copy of its
    # offer it keeps in /tmp, which it leaves behind when it is killed.
    for _ in $(seq 20); do
        wl_running || break
        sleep 0.1
    done
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -n $WL_SWAY_DIR ]] && rm -rf "$WL_SWAY_DIR"
    [[ -n $E2E_WORK ]] && rm -rf "$E2E_WORK"
    return 0
}

wl_start() {  # [WIDTHxHEIGHT]: starts sway without a screen, and a keyboard on its seat
    local tool missing=()
    for tool in sway swaymsg wtype grim wl-copy wl-paste; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    # sway refuses to run as root: as root it runs as nobody, with a runtime folder of its own.
    local as=()
    if [[ $(id -u) -eq 0 ]]; then
        command -v setpriv >/dev/null || missing+=(setpriv)
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    ((${#missing[@]} == 0)) || wl_skip "not installed: ${missing[*]}"

    E2E_WORK=$(mktemp -d)
    trap wl_cleanup EXIT
    trap 'wl_fail "line $LINENO: $BASH_COMMAND"' ERR
    export XDG_CONFIG_HOME=$E2E_WORK/config
    export XDG_STATE_HOME=$E2E_WORK/state
    # The programs' and tools' own runtime folder: sway's is not theirs to write in.
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    WL_SWAY_DIR=$(mktemp -d)
    cat >"$WL_SWAY_DIR/config" <<CONFIG
output HEADLESS-1 resolution ${1:-1280x1024}
xwayland disable
for_window [app_id=".*"] floating enable
CONFIG
    chmod 644 "$WL_SWAY_DIR/config"
    [[ ${#as[@]} -eq 0 ]] || chown 65534:65534 "$WL_SWAY_DIR"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK XDG_RUNTIME_DIR="$WL_SWAY_DIR" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        "${as[@]}" sway -c "$WL_SWAY_DIR/config" >"$E2E_WORK/sway.log" 2>&1 &
    WL_SWAY_PID=$!

    local socket='' ipc=''
    for _ in $(seq 150); do
        kill -0 "$WL_SWAY_PID" 2>/dev/null || wl_skip "sway did not start"
        socket=$(find "$WL_SWAY_DIR" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        ipc=$(find "$WL_SWAY_DIR" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
        if [[ -n $socket && -n $ipc ]] && SWAYSOCK=$ipc swaymsg -t get_version >/dev/null 2>&1
        then
            break
        fi
        socket=
        sleep 0.1
    done
    [[ -n $socket ]] || wl_skip "sway did not answer"
    export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc QT_QPA_PLATFORM=wayland
    unset DISPLAY  # nothing may reach an X server by mistake

    # A desktop's seat has a keyboard all along. Each wtype run adds a virtual keyboard and takes
    # it away when done: were it the only one, the window would lose the keyboard focus after
    # each run, and with it the clipboard (Wayland gives it only to the focused program). This
    # wtype holds its keyboard until the test ends.
    wtype -s 600000 2>/dev/null &
    WL_KEYBOARD_PID=$!
    for _ in $(seq 100); do
        swaymsg -r -t get_seats 2>/dev/null | grep -q '"type": "keyboard"' && return 0
        sleep 0.1
    done
    wl_fail "the seat has no keyboard"
}

wl_launch() {  # PROGRAM [ARGS...]: starts a program in the background; $E2E_PID is its process
    # Under the sanitizers Qt's Wayland plugin leaves its clipboard offers and activation tokens
    # to the end of the process, which LeakSanitizer takes for leaks; the X11 set checks leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

wl_offer() {  # FILE TYPE: another program (wl-copy) offers FILE on the clipboard, in the
    # background, until a program takes the clipboard or the test ends
    wl-copy --foreground -t "$2" <"$1" 2>/dev/null &
    E2E_PIDS+=($!)
    for _ in $(seq 50); do
        cmp -s <(wl-paste -n -t "$2" 2>/dev/null) "$1" && return 0
        sleep 0.1
    done
    wl_fail "wl-copy does not offer $1"
}

wl_find_window() {  # NAME [TENTHS]: a shown window whose name matches, or status 1
    local id
    for _ in $(seq "${2:-400}"); do
        id=$(wl_views "$1" | head -n 1 | cut -d ' ' -f 1)
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

wl_window() {  # NAME [TENTHS]: as wl_find_window, failing the test when none comes
    wl_find_window "$@" || wl_fail "no window named $1"
}

wl_gone() {  # WINDOW [TENTHS]: waits until the window is no longer shown
    for _ in $(seq "${2:-50}"); do
        wl_views | grep -q "^$1 " || return 0
        sleep 0.1
    done
    return 1
}

wl_focused() {  # the window with the keyboard focus
    wl_views | awk '$2 == "focused" { print $1 }'
}

wl_focus() {  # WINDOW: gives it the keyboard focus and waits until it has it
    for _ in $(seq 50); do
        swaymsg "[con_id=$1] focus" >/dev/null 2>&1 || true
        if [[ $(wl_focused) == "$1" ]]; then
            sleep 0.2
            return 0
        fi
        sleep 0.1
    done
    wl_fail "window $1 did not take the focus"
}

wl_wtype() {  # ARGS...: one wtype run, led by a harmless key: a new virtual keyboard's first
    # key can be lost while the program takes in its key map.
    wtype -k Shift_L -s 150 "$@"
}

wl_keys() {  # KEYS...: xdotool's names (p, Right, space, ctrl+s, shift+Insert, alt+e), pressed
    # one after the other, slowly enough for a busy machine
    local key args=() part mods
    for key in "$@"; do
        mods=()
        while [[ $key == *+?* ]]; do
            part=${key%%+*}
            key=${key#*+}
            [[ $part == super ]] && part=logo
            mods+=("$part")
        done
        for part in "${mods[@]}"; do args+=(-M "$part"); done
        args+=(-k "$key")
        for part in "${mods[@]}"; do args+=(-m "$part"); done
        args+=(-s 80)
    done
    wl_wtype "${args[@]}"
    sleep 0.2
}

wl_type() {  # TEXT: typed slowly
    wl_wtype -d 40 -- "$1"
    sleep 0.3
}

wl_key_until_window() {  # WINDOW KEYS NAME: presses KEYS in WINDOW until a window NAME shows
    local id
    for _ in 1 2 3 4 5; do
        wl_focus "$1"
        wl_keys "$2"
        if id=$(wl_find_window "$3" 50); then
            echo "$id"
            return 0
        fi
    done
    wl_fail "keys $2 never brought up a window named $3"
}

wl_file_dialog() {  # WINDOW KEYS NAME PATH: the file dialog KEYS bring up ($WL_DIALOG), the
    # path typed
    WL_DIALOG=$(wl_key_until_window "$1" "$2" "$3")
    wl_focus "$WL_DIALOG"
    wl_keys ctrl+a BackSpace  # the name the program offers
    wl_type "$4"
    wl_keys Return
}

wl_open_file() {  # WINDOW KEYS PATH: an open command through its dialog
    wl_file_dialog "$1" "$2" '^Open$' "$3"
    wl_gone "$WL_DIALOG" || wl_fail "the Open dialog did not close for $3"
}

wl_save_file() {  # WINDOW KEYS PATH: a save command through its dialog, until the file is there
    wl_file_dialog "$1" "$2" '^Save' "$3"
    for _ in $(seq 100); do [[ -f $3 ]] && return 0; sleep 0.1; done
    wl_fail "no file $3"
}

wl_save_with_keys() {  # WINDOW KEYS FILE: presses KEYS in WINDOW until FILE is written again
    local stamp
    stamp=$(stat -c %y.%s "$3")
    for _ in 1 2 3 4 5; do
        wl_focus "$1"
        wl_keys "$2"
        for _ in $(seq 20); do
            [[ $(stat -c %y.%s "$3") != "$stamp" ]] && return 0
            sleep 0.1
        done
    done
    wl_fail "$2 did not write $3"
}

wl_wait_exit() {  # PID [TENTHS]: waits until the process has ended, failing unless with 0
    for _ in $(seq "${2:-600}"); do
        if ! kill -0 "$1" 2>/dev/null; then
            local status=0
            wait "$1" || status=$?
            ((status == 0)) || wl_fail "process $1 ended with status $status"
            return 0
        fi
        sleep 0.1
    done
    wl_fail "process $1 did not end"
}

wl_close_with_keys() {  # WINDOW KEYS PID: presses KEYS until the process has ended
    for _ in 1 2 3 4 5; do
        swaymsg "[con_id=$1] focus" >/dev/null 2>&1 || true
        sleep 0.2
        wl_keys "$2"
        for _ in $(seq 30); do
            kill -0 "$3" 2>/dev/null || break 2
            wl_views | grep -q "^$1 " || break 2
            sleep 0.1
        done
    done
    wl_wait_exit "$3"
}
