#!/usr/bin/env bash
# End to end with another program on the clipboard (xclip): a picture it offers while a
# document is open pastes with Shift+Ins; Ctrl+Z and Ctrl+Q undo and redo the paste; what the
# editor copies (Select All, Ctrl+Ins) xclip reads back as PNG with the same pixels, and the
# saved icon holds them too. Last, an owner that has stopped answering leaves the editor working.
# usage: clipboard_with_xclip.sh DRAWVANE
set -euo pipefail
drawvane=$1
here=$(dirname "$0")
source "$here/harness.sh"
e2e_start 1024x768

picture=$E2E_WORK/offered.png
copied=$E2E_WORK/copied.png
target=$E2E_WORK/pasted.ico
/usr/bin/python3 - "$picture" <<'PY'
import sys
from PIL import Image
image = Image.new("RGBA", (8, 6), (255, 0, 0, 255))
image.putpixel((0, 0), (0, 0, 255, 255))
image.putpixel((1, 0), (0, 0, 0, 0))        # see-through: white in the icon
image.putpixel((2, 0), (0, 255, 0, 128))    # half see-through: over white
image.save(sys.argv[1])
PY

e2e_launch "$drawvane"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')
e2e_focus "$main"
xdotool key alt+f
sleep 0.5
xdotool key n
sleep 1

offer() {  # FILE: xclip owns the clipboard with the picture, in the background
    xclip -quiet -selection clipboard -t image/png -i "$1" 2>/dev/null &
    E2E_PIDS+=($!)
    XCLIP_PID=$!
    sleep 0.5
}
offer "$picture"
e2e_focus "$main"
xdotool key shift+Insert  # floats at the top-left corner
sleep 0.5
xdotool key ctrl+z        # put down, then the blank icon comes back
sleep 0.3
xdotool key ctrl+q        # and the pasted one again
sleep 0.3
xdotool key alt+e         # Edit > Select All, then Copy
sleep 0.5
xdotool key s
sleep 0.3
xdotool key ctrl+Insert
for _ in $(seq 50); do
    xclip -o -selection clipboard -t image/png >"$copied" 2>/dev/null && [[ -s $copied ]] &&
        /usr/bin/python3 -c "import sys; from PIL import Image; \
            sys.exit(Image.open(sys.argv[1]).size != (32, 32))" "$copied" 2>/dev/null && break
    sleep 0.1
done

e2e_save_file "$main" ctrl+a "$target"

/usr/bin/python3 - "$picture" "$copied" "$target" <<'PY'
import sys
from PIL import Image
offered, copied, saved = sys.argv[1:]
source = Image.open(offered).convert("RGBA")
def expected(x, y):
    if x >= 8 or y >= 6:
        return (255, 255, 255)
    r, g, b, a = source.getpixel((x, y))
    return tuple((c * a + 255 * (255 - a)) // 255 for c in (r, g, b))
def close(p, q):
    return all(abs(a - b) <= 1 for a, b in zip(p, q))
clip = Image.open(copied).convert("RGB")
assert clip.size == (32, 32), clip.size
icon = Image.open(saved).convert("RGBA")
for y in range(32):
    for x in range(32):
        want = expected(x, y)
        assert close(clip.getpixel((x, y)), want), f"copied {x},{y}: {clip.getpixel((x, y))} != {want}"
        got = icon.getpixel((x, y))
        if want == (255, 255, 255):
            assert got[3] == 0, f"saved {x},{y}: {got} is not transparent"
        else:
            assert got[3] == 255 and close(got[:3], want), f"saved {x},{y}: {got} != {want}"
print("pasted, undone, redone, copied and saved with the same pixels")
PY

# An owner that no longer answers: the paste finds no picture and the editor goes on.
offer "$picture"
kill -STOP "$XCLIP_PID"
e2e_focus "$main"
start=$(date +%s%N)
xdotool key shift+Insert
dialog=$(e2e_key_until_window "$main" ctrl+a 'Save')
echo "with a silent clipboard owner the editor answered after $((($(date +%s%N) - start) / 1000000)) ms"
xdotool key Escape
kill -CONT "$XCLIP_PID"
kill "$XCLIP_PID"
e2e_close_with_keys "$main" ctrl+x "$pid"
echo "1 passed, 0 failed"
