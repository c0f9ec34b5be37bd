#!/usr/bin/env bash
# End to end under Wayland (sway): an icon of today (16, 32, 48 and 256 with alpha) opens at its
# 32 x 32 entry with the tool windows above its document window, as a screenshot shows them,
# also once the keys have gone to it; the pencil draws a dot with the keys and Ctrl+S saves the
# icon in place. Select All and Copy: another Wayland program (wl-paste) reads a PNG of the entry
# with its alpha. A picture another program offers (wl-copy) pastes with Shift+Ins and is saved
# with its alpha. Pillow reads the file after each save: the other entries stay as they were. The
# main window's stored place is kept, which Wayland does not let it know.
# usage: wayland_draw_and_clipboard.sh DRAWVANE
set -euo pipefail
drawvane=$1
here=$(dirname "$0")
source "$here/wayland_harness.sh"
wl_start

icon=$E2E_WORK/today.ico
before=$E2E_WORK/before.ico
drawn=$E2E_WORK/drawn.ico
copied=$E2E_WORK/copied.png
offered=$E2E_WORK/offered.png
"$WL_PYTHON" - "$icon" "$offered" <<'PY'
import sys
from PIL import Image, ImageDraw
icon = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
ImageDraw.Draw(icon).ellipse((16, 16, 240, 240), fill=(30, 120, 220, 160))
icon.save(sys.argv[1], sizes=[(16, 16), (32, 32), (48, 48), (256, 256)])
picture = Image.new("RGBA", (8, 6), (255, 0, 0, 255))
picture.putpixel((0, 0), (0, 0, 255, 255))
picture.putpixel((1, 0), (0, 0, 0, 0))
picture.putpixel((2, 0), (0, 255, 0, 128))
picture.save(sys.argv[2])
PY
cp "$icon" "$before"
# A place stored before: Wayland neither tells a window its place nor lets it choose one, so the
# editor keeps it as it was when it writes its settings at the end.
mkdir -p "$XDG_CONFIG_HOME/Quorvell"
printf '[DRVN]\r\nMain_WindowTop=1500\r\nMain_WindowLeft=3000\r\n' \
    >"$XDG_CONFIG_HOME/Quorvell/QRVL.INI"

wl_launch "$drawvane" "$icon"
pid=$E2E_PID
main=$(wl_window '^Drawvane$')  # after the 15-second splash

tool_windows_above() {  # WHEN: the tool selection's pencil and the palette's swatches show
    # The document window of a modern icon opens as large as the area allows, over the places
    # of the tool selection and the preview: they show only while they stay above it.
    local shot=$E2E_WORK/tool-windows.png found
    for _ in $(seq 20); do
        if wl_shot "$shot" "$main" && found=$("$WL_PYTHON" "$here/locate.py" "$shot" tool 2 \
            swatch 255,0,0 swatch 0,0,255 2>&1); then
            return 0
        fi
        sleep 0.5
    done
    wl_fail "$1, the tool windows are not above the document window: $found"
}
tool_windows_above "opened"

# A pencil dot at (2, 1) of the 32 x 32 entry.
wl_focus "$main"
wl_keys p Right Right Down space space
wl_save_with_keys "$main" ctrl+s "$icon"
cp "$icon" "$drawn"
tool_windows_above "with the keys in the document"

# Edit > Select All, then Copy; wl-paste reads what the editor offers.
wl_focus "$main"
wl_keys alt+e
sleep 0.3
wl_keys s ctrl+Insert
copy_read() {
    wl-paste -n -t image/png >"$copied" 2>/dev/null && "$WL_PYTHON" -c "import sys; \
        from PIL import Image; sys.exit(Image.open(sys.argv[1]).size != (32, 32))" "$copied" \
        2>/dev/null
}
for _ in $(seq 50); do copy_read && break; sleep 0.1; done
copy_read || wl_fail "wl-paste read no 32 x 32 PNG from the editor"

wl_offer "$offered" image/png
wl_focus "$main"
wl_keys shift+Insert  # floats at the top-left corner
sleep 0.5
wl_save_with_keys "$main" ctrl+s "$icon"
wl_close_with_keys "$main" ctrl+x "$pid"
grep -q $'^Main_WindowTop=1500\r$' "$XDG_CONFIG_HOME/Quorvell/QRVL.INI" &&
    grep -q $'^Main_WindowLeft=3000\r$' "$XDG_CONFIG_HOME/Quorvell/QRVL.INI" ||
    wl_fail "the stored place was replaced: $(grep Main_Window "$XDG_CONFIG_HOME/Quorvell/QRVL.INI")"

"$WL_PYTHON" - "$before" "$drawn" "$copied" "$offered" "$icon" <<'PY'
import sys
from PIL import Image
before, drawn, copied, offered, pasted = sys.argv[1:]

def entries(path):
    icon = Image.open(path)
    out = {}
    for size in sorted(icon.info["sizes"]):
        icon.size = size
        out[size] = icon.convert("RGBA")
    return out

def same(p, q):  # a transparent pixel has no colour of its own
    return p == q or (p[3] == 0 and q[3] == 0)

original, dot, final = entries(before), entries(drawn), entries(pasted)
assert set(dot) == set(original) == set(final), (set(original), set(dot), set(final))
for size in original:
    if size == (32, 32):
        continue
    for entry in (dot, final):
        assert all(same(p, q) for p, q in zip(original[size].getdata(), entry[size].getdata())), \
            f"the {size} entry changed"

entry = dot[(32, 32)]
for y in range(32):
    for x in range(32):
        want = (0, 0, 0, 255) if (x, y) == (2, 1) else original[(32, 32)].getpixel((x, y))
        assert same(entry.getpixel((x, y)), want), f"drawn {x},{y}: {entry.getpixel((x, y))}"

clip = Image.open(copied)
assert clip.mode == "RGBA" and clip.size == (32, 32), (clip.mode, clip.size)
for y in range(32):
    for x in range(32):
        got, want = clip.getpixel((x, y)), entry.getpixel((x, y))
        assert got[3] == want[3] and (want[3] == 0 or
                                      all(abs(a - b) <= 1 for a, b in zip(got, want))), \
            f"copied {x},{y}: {got} != {want}"
assert {p[3] for p in clip.getdata()} >= {0, 160, 255}, "the copy lost its alpha"

picture = Image.open(offered).convert("RGBA")
result = final[(32, 32)]
for y in range(32):
    for x in range(32):
        want = picture.getpixel((x, y)) if x < 8 and y < 6 else entry.getpixel((x, y))
        assert same(result.getpixel((x, y)), want), f"pasted {x},{y}: {result.getpixel((x, y))} != {want}"
print("drawn, copied to wl-paste and pasted from wl-copy with alpha; the other entries kept")
PY
echo "1 passed, 0 failed"
