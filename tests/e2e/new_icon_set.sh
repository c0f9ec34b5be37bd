#!/usr/bin/env bash
# End to end through the real menus and keys: Icon > New Icon Set (Ctrl+Shift+N) taken with
# Return gives the Windows application sizes; a filled box is drawn with the keys on the 256
# entry; Remake Other Sizes (Ctrl+Shift+R) makes the others from it; Save As writes the set.
# Pillow, icotool and ImageMagick each read every entry, the box grey-free and scaled in each.
# usage: new_icon_set.sh DRAWVANE
set -euo pipefail
drawvane=$1
source "$(dirname "$0")/harness.sh"
e2e_start
target="$E2E_WORK/made.ico"

e2e_launch "$drawvane"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
dialog=$(e2e_key_until_window "$main" ctrl+shift+n '^New Icon Set$')
e2e_focus "$dialog"
xdotool key Return
sleep 1
e2e_focus "$main"
# A filled box from (0, 0) to (127, 127) of the 256 entry: a quarter of the picture.
e2e_keys shift+b space
for _ in $(seq 127); do xdotool key Right Down; done
e2e_keys space
sleep 0.5
e2e_keys ctrl+shift+r
sleep 1
e2e_save_file "$main" ctrl+a "$target"

/usr/bin/python3 - "$target" <<'PY' || e2e_fail "Pillow read the set wrong"
import sys
from PIL import Image
im = Image.open(sys.argv[1])
sizes = sorted(im.info["sizes"])
assert sizes == [(n, n) for n in (16, 24, 32, 48, 64, 256)], sizes
for n in (16, 24, 32, 48, 64, 256):
    im.size = (n, n)
    picture = im.convert("RGBA")
    inside, outside = picture.getpixel((0, 0)), picture.getpixel((n - 1, n - 1))
    assert inside == (0, 0, 0, 255), (n, inside)
    assert outside[3] == 0, (n, outside)
    edge = n // 2  # the box covers exactly the top-left quarter
    assert picture.getpixel((edge - 1, edge - 1)) == (0, 0, 0, 255), n
    assert picture.getpixel((edge, edge))[3] == 0, n
print("Pillow: six sizes, the box in each")
PY
listing=$(icotool -l "$target") || e2e_fail "icotool could not list the set"
for n in 16 24 32 48 64 256; do
    grep -q -- "--width=$n --height=$n" <<<"$listing" || e2e_fail "icotool: no $n entry"
done
frames=$(identify "$target" | wc -l)
[[ $frames == 6 ]] || e2e_fail "ImageMagick read $frames entries"
echo "icotool and ImageMagick: six entries"
e2e_close_with_keys "$main" ctrl+x "$pid"
