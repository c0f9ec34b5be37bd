#!/usr/bin/env bash
# End to end, without a mouse: a new icon, the tool keys, the arrows and Space draw a pencil dot,
# a line squared with SHIFT and a filled box; Ctrl+S saves through the dialog; the file is read
# back with Pillow.
# usage: draw_with_keys.sh DRAWVANE
set -euo pipefail
drawvane=$1
source "$(dirname "$0")/harness.sh"
e2e_start
target="$E2E_WORK/keys.ico"

e2e_launch "$drawvane"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
e2e_focus "$main"
xdotool key alt+f
sleep 0.5
xdotool key n
sleep 1
# Pencil dot at (2, 1).
e2e_keys p Right Right Down space space
# Line from (2, 3) squared with SHIFT: to (6, 7).
e2e_keys l Down Down space shift+Right shift+Right shift+Right shift+Right shift+Down \
    shift+Down shift+Down shift+Down space
# Filled box (10, 10)-(12, 11).
e2e_keys shift+b Right Right Right Right Down Down Down space Right Right Down space
e2e_save_file "$main" ctrl+s "$target"
e2e_close_with_keys "$main" ctrl+x "$pid"

/usr/bin/python3 - "$target" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGBA")
black = {(x, y) for y in range(32) for x in range(32) if image.getpixel((x, y)) == (0, 0, 0, 255)}
expected = {(2, 1)} | {(2 + i, 3 + i) for i in range(5)} | \
    {(x, y) for x in range(10, 13) for y in range(10, 12)}
assert black == expected, f"drawn {sorted(black - expected)}, missing {sorted(expected - black)}"
print("dot, squared line and filled box drawn with the keys alone")
PY
