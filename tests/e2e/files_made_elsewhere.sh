#!/usr/bin/env bash
# End to end, as a person would: an icon made elsewhere with opaque white saved with no change is
# the same file, and drawn on keeps its white; a PNG picture drawn on and saved stays a PNG file;
# Save As with a .cur name writes a cursor.
# usage: files_made_elsewhere.sh DRAWVANE
set -euo pipefail
drawvane=$1
source "$(dirname "$0")/harness.sh"
e2e_start
icon="$E2E_WORK/made.ico"
logo="$E2E_WORK/logo.png"
/usr/bin/python3 - "$icon" "$logo" <<'PY'
import sys
from PIL import Image, ImageDraw
im = Image.new("RGB", (32, 32), "white")
ImageDraw.Draw(im).rectangle((8, 8, 23, 23), fill=(200, 30, 30))
im.save(sys.argv[1], sizes=[(32, 32)], bitmap_format="bmp")
Image.new("RGBA", (16, 16), (20, 140, 60, 200)).save(sys.argv[2])
PY
cp "$icon" "$E2E_WORK/before.ico"

e2e_launch "$drawvane" "$icon"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
sleep 1
e2e_save_with_keys "$main" ctrl+s "$icon"
cmp -s "$icon" "$E2E_WORK/before.ico" || e2e_fail "saved without a change, the icon changed"
# A pencil dot at (3, 2), then Save.
e2e_focus "$main"
e2e_keys p Right Right Right Down Down space space
e2e_save_with_keys "$main" ctrl+s "$icon"
/usr/bin/python3 - "$icon" <<'PY' || e2e_fail "the white of the icon did not stay opaque"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGBA")
assert im.getpixel((3, 2)) == (0, 0, 0, 255), im.getpixel((3, 2))
assert im.getpixel((0, 0)) == (255, 255, 255, 255), im.getpixel((0, 0))
assert im.getpixel((10, 10)) == (200, 30, 30, 255), im.getpixel((10, 10))
PY
e2e_close_with_keys "$main" ctrl+x "$pid"

e2e_launch "$drawvane" "$logo"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')
sleep 1
e2e_focus "$main"
e2e_keys p Right Right Right Down Down space space
e2e_save_with_keys "$main" ctrl+s "$logo"
cursor="$E2E_WORK/pointer.cur"
e2e_save_file "$main" ctrl+a "$cursor"
/usr/bin/python3 - "$logo" "$cursor" <<'PY' || e2e_fail "the PNG file or the cursor is not what was asked"
import struct, sys
from PIL import Image
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "the .png is no longer a PNG file"
assert data[24:26] == b"\x08\x06", "not 8-bit RGBA"
im = Image.open(sys.argv[1]).convert("RGBA")
assert im.getpixel((3, 2)) == (0, 0, 0, 255), im.getpixel((3, 2))
assert im.getpixel((0, 0)) == (20, 140, 60, 200), im.getpixel((0, 0))
cursor = open(sys.argv[2], "rb").read()
reserved, kind, count = struct.unpack_from("<HHH", cursor, 0)
assert (reserved, kind, count) == (0, 2, 1), (reserved, kind, count)
assert struct.unpack_from("<HH", cursor, 6 + 4) == (0, 0), "hotspot not at 0, 0"
PY
e2e_close_with_keys "$main" ctrl+x "$pid"
