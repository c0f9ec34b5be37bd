#!/usr/bin/env bash
# End to end under Wayland (sway): an icon of today (16, 32 and 48 with alpha) is changed (Select
# All, Delete: its 32 x 32 entry transparent) and the editor is killed (SIGKILL, as a crash or a
# power cut) before saving; started again, it asks to recover in a window of its own, Return
# answers yes and Ctrl+S saves in place. Pillow reads the change in the file, the other entries as
# they were, and a normal exit leaves no recovery copy behind.
# usage: wayland_recover_after_kill.sh DRAWVANE
set -euo pipefail
drawvane=$1
source "$(dirname "$0")/wayland_harness.sh"
wl_start

icon=$E2E_WORK/today.ico
before=$E2E_WORK/before.ico
"$WL_PYTHON" - "$icon" <<'PY'
import sys
from PIL import Image, ImageDraw
icon = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
ImageDraw.Draw(icon).rectangle((4, 4, 43, 43), fill=(200, 40, 40, 200))
icon.save(sys.argv[1], sizes=[(16, 16), (32, 32), (48, 48)])
PY
cp "$icon" "$before"

wl_launch "$drawvane" "$icon"
pid=$E2E_PID
main=$(wl_window '^Drawvane$')  # after the 15-second splash
wl_focus "$main"
wl_keys alt+e
sleep 0.3
wl_keys s Delete
copies="$XDG_STATE_HOME/Quorvell/recovery"
for _ in $(seq 50); do
    compgen -G "$copies/*.qvr" >/dev/null && break
    sleep 0.1
done
compgen -G "$copies/*.qvr" >/dev/null || wl_fail "no recovery copy after the change"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
cmp -s "$icon" "$before" || wl_fail "the icon changed before it was saved"

wl_launch "$drawvane"
pid=$E2E_PID
question=$(wl_window '^Recover$' 300)
wl_focus "$question"
wl_keys Return
wl_gone "$question" || wl_fail "the Recover question stayed after Return"
main=$(wl_window '^Drawvane$')
wl_save_with_keys "$main" ctrl+s "$icon"
wl_close_with_keys "$main" ctrl+x "$pid"
! compgen -G "$copies/*" >/dev/null || wl_fail "copies left after a normal exit: $(ls "$copies")"

"$WL_PYTHON" - "$before" "$icon" <<'PY'
import sys
from PIL import Image

def entries(path):
    icon = Image.open(path)
    out = {}
    for size in sorted(icon.info["sizes"]):
        icon.size = size
        out[size] = list(icon.convert("RGBA").getdata())
    return out

before, after = entries(sys.argv[1]), entries(sys.argv[2])
assert set(before) == set(after), (set(before), set(after))
for size in before:
    if size == (32, 32):
        assert all(p[3] == 0 for p in after[size]), "the recovered change is not in the file"
    else:
        assert after[size] == before[size], f"the {size} entry changed"
print("recovered after SIGKILL and saved; the other entries kept")
PY
echo "1 passed, 0 failed"
