#!/usr/bin/env bash
# End to end, as a person would: start Morphell, wait out the splash, open a bitmap through the
# Open dialog (typed), Select Area, drag the square with the real mouse, save the preview through
# Save Icon and Save Bitmap; drag the square beyond the window's edge, which scrolls it; then
# open a bitmap with an alpha channel, which shows at the top-left corner, and save it as an
# icon; exit with Ctrl+X. Pillow and icotool must find in the files the source pixels under the
# square (pure white transparent in the icons), and the settings file the converter's section.
# usage: converter_open_select_save.sh MORPHELL
set -euo pipefail
morphell=$1
source "$(dirname "$0")/harness.sh"
e2e_start 1024x768

folder="$E2E_WORK/pictures ü"
mkdir -p "$folder"
source="$folder/source picture.bmp"
alpha="$folder/with alpha.bmp"
icon="$folder/cut out.ico"
bitmap="$folder/cut out.bmp"
alpha_icon="$folder/alpha cut.ico"

# The source, wider and much higher than the area that shows it: every pixel tells where it is;
# a marker colour in its top-left corner, so the picture can be found on the screen; a pure
# white block that the icon must make transparent.
# The alpha bitmap: a transparent picture with an opaque red square, in a version 5 header
# with an alpha bit field, as GIMP and ImageMagick write one.
/usr/bin/python3 - "$source" "$alpha" <<'PY'
import struct, sys
from PIL import Image
source, alpha = sys.argv[1:]
picture = Image.new("RGB", (400, 1000))
px = picture.load()
for y in range(1000):
    for x in range(400):
        px[x, y] = (x % 256, y % 256, (7 * x + 3 * y) % 256)
for y in range(6):
    for x in range(6):
        px[x, y] = (250, 0, 250)
for y in range(100, 110):
    for x in range(125, 140):
        px[x, y] = (255, 255, 255)
picture.save(source)

width = height = 40
rows = b""
for y in reversed(range(height)):
    for x in range(width):
        inside = 10 <= x < 30 and 10 <= y < 30
        rows += bytes((0, 0, 255, 255)) if inside else bytes((0, 0, 0, 0))
header = struct.pack("<IiiHHIIiiII", 124, width, height, 1, 32, 3, len(rows), 2835, 2835, 0, 0)
header += struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000) + b"\0" * (124 - 56)
with open(alpha, "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)))
    f.write(header + rows)
PY

e2e_launch "$morphell"
pid=$E2E_PID
main=$(e2e_window '^Morphell$')  # after the 15-second splash

open_picture() {  # PATH: Open Bitmap through the dialog, the path typed
    e2e_open_file "$main" ctrl+b "$1"
}

save_as() {  # KEYS PATH: a save command through its dialog, the path typed
    e2e_save_file "$main" "$1" "$2"
}

# Where the picture shows: the top-left corner of the marker (or of the colour R G B), in the
# main window's pixels; status 1 when it does not show.
shot=$E2E_WORK/shot.png
picture_origin() {
    import -window "$main" "$shot"
    /usr/bin/python3 - "$shot" "${@:-250 0 250}" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
colour = tuple(int(c) for c in " ".join(sys.argv[2:]).split())
pixels = image.load()
width, height = image.size
for y in range(height):
    for x in range(width):
        if pixels[x, y] == colour:
            print(x, y)
            sys.exit(0)
sys.exit(1)
PY
}

# The frame's dots show on the picture's top edge (they invert the source pixels there).
square_shown() {
    import -window "$main" "$shot"
    /usr/bin/python3 - "$shot" "$1" "$2" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
ox, oy = int(sys.argv[2]), int(sys.argv[3])
inverted = [x for x in range(6, 33)
            if image.getpixel((ox + x, oy)) == tuple(255 - c for c in (x % 256, 0, 7 * x % 256))]
sys.exit(0 if inverted else 1)
PY
}

open_picture "$source"
origin=
for _ in $(seq 30); do
    if origin=$(picture_origin); then break; fi
    origin=
    sleep 0.2
done
[[ -n $origin ]] || e2e_fail "the opened picture does not show"
read -r ox oy <<<"$origin"

for _ in 1 2 3 4 5; do
    e2e_focus "$main"
    xdotool key ctrl+l
    sleep 0.5
    if square_shown "$ox" "$oy"; then break; fi
done
square_shown "$ox" "$oy" || e2e_fail "Select Area shows no square"

# Press inside the square, drag its corner to picture pixel (120, 90), release there.
e2e_drag "$main" $((ox + 10)) $((oy + 10)) $((ox + 120)) $((oy + 90))
save_as ctrl+v "$icon"
save_as ctrl+s "$bitmap"

# Held beyond the window's right edge, the square scrolls the window (the picture is wider than
# the area that shows it) until the marker has left the view.
xdotool mousemove --window "$main" $((ox + 125)) $((oy + 95)) mousedown 1
sleep 0.1
xdotool mousemove --window "$main" $((ox + 200)) $((oy + 95))
sleep 0.1
xdotool mousemove --window "$main" $((ox + 700)) $((oy + 95))
scrolled=
for _ in $(seq 30); do
    sleep 0.2
    if ! picture_origin >/dev/null; then
        scrolled=1
        break
    fi
done
xdotool mouseup 1
[[ -n $scrolled ]] || e2e_fail "the square held beyond the window's edge did not scroll it"
# The wheel takes the window on down to the picture's bottom, more than a window's height.
xdotool mousemove --window "$main" $((ox + 100)) $((oy + 100)) click --repeat 20 --delay 50 5
sleep 0.5

# A second picture replaces the first and ends its square; however far the window had scrolled,
# it shows at the area's top-left corner (its red square 10 pixels in). Select Area shows a new
# square at its top-left corner (pressed twice in case a key is lost: a second press does
# nothing).
open_picture "$alpha"
red=
for _ in $(seq 30); do
    if red=$(picture_origin 255 0 0); then break; fi
    red=
    sleep 0.2
done
[[ $red == "$((ox + 10)) $((oy + 10))" ]] ||
    e2e_fail "the second picture's red square shows at '$red', not at $((ox + 10)) $((oy + 10))"
for _ in 1 2; do
    e2e_focus "$main"
    xdotool key ctrl+l
    sleep 0.5
done
save_as ctrl+v "$alpha_icon"
e2e_close_with_keys "$main" ctrl+x "$pid"

icotool -l "$icon" | grep -q -- '--width=32 --height=32' || e2e_fail "icotool: $(icotool -l "$icon")"
icotool -x -o "$E2E_WORK/from-icotool.png" "$icon"
/usr/bin/python3 - "$source" "$icon" "$E2E_WORK/from-icotool.png" "$bitmap" "$alpha_icon" \
    "$XDG_CONFIG_HOME/Quorvell/QRVL.INI" <<'PY'
import configparser, sys
from PIL import Image
source, icon, extracted, bitmap, alpha_icon, settings = sys.argv[1:]
picture = Image.open(source).convert("RGB")
area = [picture.getpixel((120 + i % 32, 90 + i // 32)) for i in range(32 * 32)]
for name, path in (("Pillow", icon), ("icotool", extracted)):
    got = list(Image.open(path).convert("RGBA").getdata())
    assert len(got) == 32 * 32, (name, len(got))
    for i, (p, q) in enumerate(zip(area, got)):
        ok = q[3] == 0 if p == (255, 255, 255) else q == p + (255,)
        assert ok, f"{name}: pixel {i % 32},{i // 32}: {p} became {q}"
assert sum(1 for p in area if p == (255, 255, 255)) > 0, "no white under the square"
saved = Image.open(bitmap)
assert saved.size == (32, 32), saved.size
assert list(saved.convert("RGB").getdata()) == area, "the bitmap is not the area under the square"

cut = Image.open(alpha_icon).convert("RGBA")
for x, y in ((0, 0), (5, 20), (31, 31)):
    assert cut.getpixel((x, y))[3] == 0, f"transparent {x},{y} became {cut.getpixel((x, y))}"
for x, y in ((10, 10), (20, 20), (29, 29)):
    assert cut.getpixel((x, y)) == (255, 0, 0, 255), f"red {x},{y}: {cut.getpixel((x, y))}"

ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
ini.read(settings, encoding="utf-8")
keys = ["Main_WindowState", "Main_WindowTop", "Main_WindowLeft", "Main_WindowWidth",
        "Main_WindowHeight", "Main_PreviewBorder", "TodaysShortcuts"]
assert list(ini["MRPH"]) == keys, list(ini["MRPH"])
assert ini["MRPH"]["Main_PreviewBorder"] == "1"
print("icon and bitmap hold the area under the square; alpha became transparency; MRPH written")
PY
echo "1 passed, 0 failed"
