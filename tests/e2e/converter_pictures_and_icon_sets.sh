#!/usr/bin/env bash
# End to end, through the real menus and dialogs: open an SVG logo with a transparent background
# (Open Bitmap, Ctrl+B), fit the whole picture (Ctrl+F), save an icon set (Ctrl+E); open that
# icons of every platform (File > Save Icons for Every Platform, named in its dialog); open that
# icon set (Ctrl+I), choose its 48-pixel entry in the Icon Entries window with the arrow keys and
# Return, select the area (Ctrl+L) and save it as an icon (Ctrl+V). Pillow must find every
# standard size with the logo's transparency in the set, and in the icon the 48 entry's top-left
# 32 x 32 (transparent where the entry is transparent).
# usage: converter_pictures_and_icon_sets.sh MORPHELL
set -euo pipefail
morphell=$1
source "$(dirname "$0")/harness.sh"
e2e_start 1024x768

logo=$E2E_WORK/logo.svg
set_file="$E2E_WORK/logo set.ico"
cut="$E2E_WORK/from the 48 entry.ico"
# 200 x 100: a red disc and a blue bar on nothing, drawn at 1024 x 512.
cat >"$logo" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">
  <circle cx="60" cy="50" r="40" fill="#ff0000"/>
  <rect x="120" y="20" width="60" height="60" fill="#0000ff"/>
</svg>
SVG

e2e_launch "$morphell"
pid=$E2E_PID
main=$(e2e_window '^Morphell$')  # after the 15-second splash

e2e_open_file "$main" ctrl+b "$logo"
sleep 1
e2e_focus "$main"
xdotool key ctrl+f
sleep 0.5
e2e_save_file "$main" ctrl+e "$set_file"

# File > Save Icons for Every Platform, through its menu and dialog: a name in a folder.
platforms=$E2E_WORK/platforms
mkdir -p "$platforms"
for _ in 1 2 3 4 5; do
    e2e_focus "$main"
    xdotool key alt+f
    sleep 0.5
    xdotool key p
    if dialog=$(e2e_find_window '^Save' 50); then break; fi
    xdotool key Escape
done
[[ -n ${dialog:-} ]] || e2e_fail "File > Save Icons for Every Platform brought up no dialog"
e2e_focus "$dialog"
xdotool key ctrl+a BackSpace
e2e_type "$platforms/logo"
xdotool key Return
for _ in $(seq 100); do [[ -f $platforms/hicolor/512x512/apps/logo.png ]] && break; sleep 0.1; done
for file in logo.ico logo.icns web/favicon.ico web/apple-touch-icon.png web/manifest.webmanifest \
    hicolor/16x16/apps/logo.png hicolor/512x512/apps/logo.png; do
    [[ -f $platforms/$file ]] || e2e_fail "Save Icons for Every Platform wrote no $file"
done
cmp -s "$logo" "$platforms/web/icon.svg" && cmp -s "$logo" "$platforms/hicolor/scalable/apps/logo.svg" ||
    e2e_fail "the drawing is not carried as it is"

# The icon set holds seven entries: Icon Entries lists them largest first, the 256 one selected.
e2e_open_file "$main" ctrl+i "$set_file"
entries=$(e2e_window '^Icon Entries$')
e2e_focus "$entries"
xdotool key Down Down Down Return  # 256, 128, 64, then 48
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Icon Entries$' >/dev/null 2>&1 || break
    sleep 0.1
done
e2e_focus "$main"
xdotool key ctrl+l
sleep 0.5
e2e_save_file "$main" ctrl+v "$cut"
e2e_close_with_keys "$main" ctrl+x "$pid"

/usr/bin/python3 - "$set_file" "$cut" <<'PY'
import sys
from PIL import Image
set_file, cut = sys.argv[1:]
icon = Image.open(set_file)
sizes = sorted(size[0] for size in icon.ico.sizes())
assert sizes == [16, 24, 32, 48, 64, 128, 256], sizes
big = icon.ico.getimage((256, 256)).convert("RGBA")
# 1024 x 512 fitted into 256 x 128, centred: 64 transparent rows above and below.
assert big.getpixel((128, 10))[3] == 0 and big.getpixel((128, 250))[3] == 0, "margins"
red = big.getpixel((76, 128))  # the disc's centre, (60, 50) of 200 x 100
blue = big.getpixel((192, 128))
assert red[3] == 255 and red[0] > 240 and red[2] < 15, red
assert blue[3] == 255 and blue[2] > 240 and blue[0] < 15, blue
assert big.getpixel((128, 128))[3] == 0, "between the disc and the bar"

entry = icon.ico.getimage((48, 48)).convert("RGBA")
saved = Image.open(cut).convert("RGBA")
assert saved.size == (32, 32), saved.size
for y in range(32):
    for x in range(32):
        r, g, b, a = entry.getpixel((x, y))
        over_white = tuple((c * a + 255 * (255 - a) + 127) // 255 for c in (r, g, b))
        got = saved.getpixel((x, y))
        if over_white == (255, 255, 255):
            assert got[3] == 0, f"{x},{y}: white should be transparent, is {got}"
        else:
            assert got == over_white + (255,), f"{x},{y}: {got}, the entry shows {over_white}"
print("the set holds 16 to 256 with the logo's transparency; the icon, the 48 entry's corner")
PY
echo "1 passed, 0 failed"
