#!/usr/bin/env bash
# End to end under Wayland (sway), through the real dialogs: Morphell opens a PNG with alpha
# (Open Bitmap, Ctrl+B, the path typed in the file dialog), fits the whole picture (Ctrl+F) and
# saves an icon set (Ctrl+E). Pillow must read every standard size in the set, each with the
# picture's opaque, half see-through and transparent parts where the fitted picture puts them.
# usage: wayland_converter_icon_set.sh MORPHELL
set -euo pipefail
morphell=$1
source "$(dirname "$0")/wayland_harness.sh"
wl_start

picture="$E2E_WORK/logo with alpha.png"
set_file="$E2E_WORK/logo set.ico"
# 400 x 200 on nothing, larger than the largest size (a set has no size larger than its picture):
# a red disc, a green square half see-through and a blue bar, each centred on the middle row, at
# a quarter, a half and three quarters of the width.
"$WL_PYTHON" - "$picture" <<'PY'
import sys
from PIL import Image, ImageDraw
picture = Image.new("RGBA", (400, 200), (0, 0, 0, 0))
draw = ImageDraw.Draw(picture)
draw.ellipse((30, 30, 170, 170), fill=(255, 0, 0, 255))
draw.rectangle((176, 76, 224, 124), fill=(0, 255, 0, 128))
draw.rectangle((240, 40, 360, 160), fill=(0, 0, 255, 255))
picture.save(sys.argv[1])
PY

wl_launch "$morphell"
pid=$E2E_PID
main=$(wl_window '^Morphell$')  # after the 15-second splash
wl_open_file "$main" ctrl+b "$picture"
sleep 1
wl_focus "$main"
wl_keys ctrl+f
sleep 0.5
wl_save_file "$main" ctrl+e "$set_file"
wl_close_with_keys "$main" ctrl+x "$pid"

"$WL_PYTHON" - "$set_file" <<'PY'
import sys
from PIL import Image
icon = Image.open(sys.argv[1])
sizes = sorted(size[0] for size in icon.ico.sizes())
assert sizes == [16, 24, 32, 48, 64, 128, 256], sizes
for side in sizes:
    entry = icon.ico.getimage((side, side)).convert("RGBA")
    assert entry.size == (side, side), (side, entry.size)
    # 400 x 200 fitted into side x side / 2, centred: a quarter of the rows above and below.
    def at(fx, fy):
        return entry.getpixel((int(fx * side), int(fy * side)))
    for where in ((0.5, 0.0), (0.5, 0.99), (0.1, 0.2), (0.9, 0.8)):
        assert at(*where)[3] == 0, f"{side}: {where} should be transparent, is {at(*where)}"
    red, blue = at(0.25, 0.5), at(0.75, 0.5)
    assert red[3] == 255 and red[0] > 240 and red[1] < 16 and red[2] < 16, (side, red)
    assert blue[3] == 255 and blue[2] > 240 and blue[0] < 16 and blue[1] < 16, (side, blue)
    if side >= 48:  # the square is wide enough for a pixel of its own
        green = at(0.5, 0.5)
        assert 112 <= green[3] <= 144 and green[1] > 224 and green[0] < 32 and green[2] < 32, \
            (side, green)
print("the set holds 16 to 256, each with the picture's alpha")
PY
echo "1 passed, 0 failed"
