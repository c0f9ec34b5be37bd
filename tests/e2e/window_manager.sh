#!/usr/bin/env bash
# End to end under the window manager, what a desktop shows and bare X does not: after each
# modal dialog closes (About, a file dialog, a message) the keyboard is back in the editor and
# its shortcuts work without a click; a document window and the main window minimise and
# restore with their contents intact; and the main window starts again where it was left, its
# title bar not moving it.
# usage: window_manager.sh DRAWVANE FIXTURES
set -euo pipefail
drawvane=$1
fixtures=$2
here=$(dirname "$0")
source "$here/harness.sh"
e2e_start 1024x768

icon="$E2E_WORK/disc.ico"
cp "$fixtures/ico/bmp4.ico" "$icon"
e2e_launch "$drawvane" "$icon"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash

wait_focus() {  # WINDOW: waits until it has the keyboard focus, which nobody gives it here
    for _ in $(seq 50); do
        if [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; then
            sleep 0.2
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "window $1 did not get the focus (it is on $(xdotool getwindowfocus))"
}

keys_show() {  # NAME KEYS...: presses the keys where the focus is until a window NAME shows
    local id
    for _ in 1 2 3; do
        xdotool key --delay 300 "${@:2}"
        if id=$(e2e_find_window "$1" 50); then
            echo "$id"
            return 0
        fi
    done
    e2e_fail "keys ${*:2} brought up no window named $1"
}

dialog_closes() {  # WINDOW KEYS: the dialog has the focus, closes with the keys, and gives the
    wait_focus "$1"  # focus back to the main window
    xdotool key "$2"
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || break
        sleep 0.1
    done
    wait_focus "$main"
}

shot() {  # NAME: a screenshot of the main window
    import -window "$main" "$E2E_WORK/$1.png"
    echo "$E2E_WORK/$1.png"
}

same_canvas() {  # SHOT1 SHOT2 X Y: the canvas at (X, Y) shows the same pixels in both
    /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
a, b, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
box = (x, y, x + 32 * 8, y + 32 * 8)
sys.exit(Image.open(a).convert("RGB").crop(box).tobytes()
         != Image.open(b).convert("RGB").crop(box).tobytes())
PY
}

wait_focus "$main"  # the window manager gives it to the new window
before=$(shot before)
corner=$(/usr/bin/python3 "$here/locate.py" "$before" grid 8) || e2e_fail "no canvas: $corner"
read -r cx cy <<<"$corner"

# The shortcut Ctrl+A (Save As) works after About, after its own file dialog, and after a
# message that follows the open dialog.
about=$(keys_show '^About$' alt+h a)
dialog_closes "$about" Escape
save=$(keys_show '^Save' ctrl+a)
dialog_closes "$save" Escape
save=$(keys_show '^Save' ctrl+a)
dialog_closes "$save" Escape
open=$(keys_show '^Open' alt+f o)
wait_focus "$open"
xdotool key ctrl+a BackSpace
e2e_type "$fixtures/bmp/pal8.bmp"
xdotool key Return
message=$(e2e_window '^Load Error$' 100)
dialog_closes "$message" Return
save=$(keys_show '^Save' ctrl+a)
dialog_closes "$save" Escape
echo "the shortcuts work after About, file dialogs and a message, without a click"

# The drawing keys reach the document without a click after a menu closed with Escape and the
# About window: the arrow key shows the key cursor on the canvas.
xdotool key alt+h
sleep 0.5
xdotool key Escape
about=$(keys_show '^About$' alt+h a)
dialog_closes "$about" Escape
xdotool key Right
moved=
for _ in $(seq 20); do
    if ! same_canvas "$before" "$(shot keys)" "$cx" "$cy"; then
        moved=yes
        break
    fi
    sleep 0.25
done
[[ -n $moved ]] || e2e_fail "the drawing keys did not reach the document after a menu and About"
# The mouse over the canvas takes over from the key cursor, which goes.
xdotool mousemove --window "$main" $((cx + 100)) $((cy + 100))
for _ in $(seq 20); do
    same_canvas "$before" "$(shot keys)" "$cx" "$cy" && break
    sleep 0.25
done
same_canvas "$before" "$(shot keys)" "$cx" "$cy" || e2e_fail "the key cursor stayed after a move"
echo "the drawing keys work after a menu and About, without a click"

# The document window minimises from its title bar's menu and restores with a double click on
# its title bar.
minimised=
for _ in 1 2 3 4 5; do
    e2e_click "$main" $((cx + 60)) $((cy - 12)) 3
    sleep 0.5
    xdotool key n
    for _ in $(seq 8); do
        if ! /usr/bin/python3 "$here/locate.py" "$(shot minimised)" grid 8 >/dev/null 2>&1; then
            minimised=yes
            break 2
        fi
        sleep 0.25
    done
    xdotool key Escape  # a menu still open
done
[[ -n $minimised ]] || e2e_fail "the document window did not minimise"
# The minimised window's bar appears at the bottom of the area, below where the canvas was:
# the middle of what changed there. (Its colours tell nothing: another window may take the
# activation.)
bar=
for _ in $(seq 20); do
    bar=$(/usr/bin/python3 - "$before" "$(shot minimised)" "$((cy + 8 * 32 + 8))" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(f).convert("RGB") for f in sys.argv[1:3])
below = int(sys.argv[3])
changed = []
for y in range(below, a.height):
    row = [(x, y) for x in range(a.width) if a.getpixel((x, y)) != b.getpixel((x, y))]
    if len(row) >= 60:  # the bar's rows, not the status bar's clock ticking
        changed += row
if len(changed) < 600:
    sys.exit(1)
xs = sorted(x for x, _ in changed)
ys = sorted(y for _, y in changed)
print(xs[len(xs) // 2], ys[len(ys) // 2])
PY
) && break
    bar=
    sleep 0.25
done
[[ -n $bar ]] || e2e_fail "no minimised document window"
read -r bx by <<<"$bar"
# A double click on the minimised window's title bar restores it; a busy machine may take the
# two clicks for single ones, so it is done again until the window is back.
restored=
for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$main" "$bx" "$by" click --repeat 2 --delay 100 1
    for _ in $(seq 12); do
        if same_canvas "$before" "$(shot restored)" "$cx" "$cy"; then
            restored=yes
            break 2
        fi
        sleep 0.25
    done
done
[[ -n $restored ]] || e2e_fail "the restored document window does not show the icon as before"
echo "the document window minimised and came back with its icon"

# The main window minimises and restores (as a task bar would) with its contents, and takes
# the keyboard again.
xdotool windowminimize "$main"
for _ in $(seq 50); do
    xprop -id "$main" WM_STATE | grep -q Iconic && break
    sleep 0.1
done
xprop -id "$main" WM_STATE | grep -q Iconic || e2e_fail "the main window did not minimise"
xdotool windowactivate "$main"
wait_focus "$main"
restored=
for _ in $(seq 20); do
    if same_canvas "$before" "$(shot back)" "$cx" "$cy"; then
        restored=yes
        break
    fi
    sleep 0.25
done
[[ -n $restored ]] || e2e_fail "the restored main window does not show the icon as before"
save=$(keys_show '^Save' ctrl+a)
dialog_closes "$save" Escape
echo "the main window minimised and came back with its contents and the keyboard"

# Started again, the main window is where it was: the title bar above it does not push it.
place() {  # WINDOW: "X Y WIDTH HEIGHT" of its inside on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left|Width:|Height:/ { printf "%s ", $NF }'
}
left_at=$(place "$main")
e2e_close_with_keys "$main" ctrl+x "$pid"
e2e_launch "$drawvane"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')
again_at=$(place "$main")
[[ $again_at == "$left_at" ]] || e2e_fail "the main window moved: $left_at, then $again_at"
e2e_close_with_keys "$main" ctrl+x "$pid"
echo "started again at the same place"
echo "1 passed, 0 failed"
