#!/usr/bin/env bash
# End to end, as a person would: in a new icon, choose colours in the palette and tools in the
# tool selection window, draw with the real mouse (pencil dots, a line, a filled box, a fill),
# save through the Save As dialog and read the icon back with Pillow.
# usage: draw_and_save.sh DRAWVANE
set -euo pipefail
drawvane=$1
here=$(dirname "$0")
source "$here/harness.sh"
e2e_start 1024x768

# A main window large enough that the palette does not cover the first document's canvas.
mkdir -p "$XDG_CONFIG_HOME/Quorvell"
printf '[DRVN]\nMain_WindowWidth=12000\nMain_WindowHeight=9000\n' \
    >"$XDG_CONFIG_HOME/Quorvell/QRVL.INI"
target="$E2E_WORK/drawn.ico"

e2e_launch "$drawvane"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash

# File > New, then the grid off so that the blank canvas is one white square to find.
shot=$E2E_WORK/shot.png
for _ in 1 2 3 4 5; do
    e2e_focus "$main"
    xdotool key alt+f
    sleep 0.5
    xdotool key n
    sleep 1
    xdotool key ctrl+g
    sleep 0.5
    import -window "$main" "$shot"
    if places=$(/usr/bin/python3 "$here/locate.py" "$shot" canvas tool 2 tool 3 tool 4 tool 6 \
        swatch 255,0,0 swatch 0,0,255 swatch 0,255,0 swatch 255,255,0 2>&1); then
        break
    fi
    places=
done
[[ -n $places ]] || e2e_fail "no canvas or tool windows to draw with"
read -r -d '' cx cy pencil_x pencil_y fill_x fill_y line_x line_y box_x box_y \
    red_x red_y blue_x blue_y green_x green_y yellow_x yellow_y <<<"$places" || true

at() {  # icon pixel X Y: the middle of its cell on the canvas at 8:1
    echo $((cx + 8 * $1 + 4)) $((cy + 8 * $2 + 4))
}

e2e_click "$main" "$red_x" "$red_y"
e2e_click "$main" "$pencil_x" "$pencil_y"
e2e_click "$main" $(at 1 1)
e2e_click "$main" $(at 2 5)
e2e_click "$main" "$blue_x" "$blue_y"
e2e_click "$main" "$line_x" "$line_y"
e2e_drag "$main" $(at 0 31) $(at 31 0)
e2e_click "$main" "$green_x" "$green_y"
e2e_click "$main" "$box_x" "$box_y"
e2e_drag "$main" $(at 4 8) $(at 12 14)
e2e_click "$main" "$yellow_x" "$yellow_y"
e2e_click "$main" "$fill_x" "$fill_y"
e2e_click "$main" $(at 20 20)

e2e_save_file "$main" ctrl+a "$target"
e2e_close_with_keys "$main" ctrl+x "$pid"

/usr/bin/python3 - "$target" <<'PY'
import sys
from PIL import Image
icon = Image.open(sys.argv[1]).convert("RGBA")
assert icon.size == (32, 32), icon.size
RED, BLUE, GREEN, YELLOW = (255, 0, 0, 255), (0, 0, 255, 255), (0, 255, 0, 255), (255, 255, 0, 255)
def expected(x, y):
    if x + y == 31:
        return BLUE                       # the line, corner to corner
    if 4 <= x <= 12 and 8 <= y <= 14:
        return GREEN                      # the filled box
    if (x, y) in ((1, 1), (2, 5)):
        return RED                        # the pencil's dots
    if x + y > 31:
        return YELLOW                     # the fill, stopped by the line's diagonal steps
    return None                           # untouched white: transparent
for y in range(32):
    for x in range(32):
        got, want = icon.getpixel((x, y)), expected(x, y)
        ok = got[3] == 0 if want is None else got == want
        assert ok, f"pixel {x},{y}: {got}, expected {want or 'transparent'}"
print("pencil, line, filled box and fill read back as drawn")
PY
echo "1 passed, 0 failed"
