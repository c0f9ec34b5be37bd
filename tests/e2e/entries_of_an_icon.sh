#!/usr/bin/env bash
# End to end, as a person would: an icon of today (16, 32, 48 and 256 with alpha, PNG-compressed
# as Pillow writes them) opens at its 32 x 32 entry; Page Down shows the next one, where the
# pencil draws a dot with the keys; Ctrl+S saves. Read back by Pillow, every size is there with
# its alpha, the dot is in the entry it was drawn in, and every other entry's bytes are those it
# was read from.
# usage: entries_of_an_icon.sh DRAWVANE
set -euo pipefail
drawvane=$1
source "$(dirname "$0")/harness.sh"
e2e_start
icon="$E2E_WORK/today.ico"
before="$E2E_WORK/before.ico"
/usr/bin/python3 - "$icon" <<'PY'
import sys
from PIL import Image, ImageDraw
im = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
ImageDraw.Draw(im).ellipse((16, 16, 240, 240), fill=(30, 120, 220, 160))
im.save(sys.argv[1], sizes=[(16, 16), (32, 32), (48, 48), (256, 256)])
PY
cp "$icon" "$before"

e2e_launch "$drawvane" "$icon"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
sleep 1
e2e_focus "$main"
# The entry after the 32 x 32 one; a pencil dot at (3, 2).
e2e_keys Next p Right Right Right Down Down space space
e2e_save_with_keys "$main" ctrl+s "$icon"

/usr/bin/python3 - "$before" "$icon" <<'PY' || e2e_fail "the saved icon lost or changed entries"
import struct, sys
from PIL import Image

def entries(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<H", data, 4)[0]
    out = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        out.append(((w or 256, h or 256), data[offset:offset + size]))
    return out

old, new = entries(sys.argv[1]), entries(sys.argv[2])
assert [s for s, _ in old] == [s for s, _ in new], (old, new)
order = [s for s, _ in old]
drawn = order[order.index((32, 32)) + 1]
for (size, a), (_, b) in zip(old, new):
    assert (a == b) == (size != drawn), f"{size}: bytes kept {a == b}"
saved = Image.open(sys.argv[2])
assert set(saved.info["sizes"]) == {(16, 16), (32, 32), (48, 48), (256, 256)}
for size in order:
    saved.size = size
    picture = saved.convert("RGBA")
    if size == drawn:
        assert picture.getpixel((3, 2)) == (0, 0, 0, 255), picture.getpixel((3, 2))
    assert picture.getpixel((0, 0))[3] == 0, (size, "corner not transparent")
print("entry", drawn, "changed, the others byte for byte")
PY
e2e_close_with_keys "$main" ctrl+x "$pid"
