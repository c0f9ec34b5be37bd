#!/usr/bin/env bash
# End to end, as a person would: change an icon, the editor is killed (SIGKILL, as a crash or a
# power cut), start it again, answer the "Recover" question with Return, save with Ctrl+S: the
# file holds the change. The icon is a classic one (a 24-bit bitmap entry without white), which the
# editor keeps as it always has. After that save and a normal exit, the next start asks nothing.
# usage: recover_after_kill.sh DRAWVANE
set -euo pipefail
drawvane=$1
source "$(dirname "$0")/harness.sh"
e2e_start

icon="$E2E_WORK/red.ico"
/usr/bin/python3 -c "
import sys
from PIL import Image
Image.new('RGB', (32, 32), 'red').save(sys.argv[1], sizes=[(32, 32)], bitmap_format='bmp')" "$icon"

e2e_launch "$drawvane" "$icon"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
sleep 1
# Select All, then Delete: the whole icon black.
e2e_focus "$main"
xdotool key alt+e
sleep 0.5
xdotool key s
sleep 0.5
xdotool key Delete
copies="$XDG_STATE_HOME/Quorvell/recovery"
for _ in $(seq 50); do
    compgen -G "$copies/*.qvr" >/dev/null && break
    sleep 0.1
done
compgen -G "$copies/*.qvr" >/dev/null || e2e_fail "no recovery copy after the change"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true

e2e_launch "$drawvane"
pid=$E2E_PID
question=$(e2e_window '^Recover$' 300)
e2e_focus "$question"
xdotool key Return
main=$(e2e_window '^Drawvane$')
sleep 1
e2e_save_with_keys "$main" ctrl+s "$icon"
/usr/bin/python3 - "$icon" <<'PY'
import sys
from PIL import Image
pixels = list(Image.open(sys.argv[1]).convert("RGBA").getdata())
assert len(pixels) == 32 * 32, len(pixels)
assert all(p == (0, 0, 0, 255) for p in pixels), "the recovered change is not in the file"
PY
e2e_close_with_keys "$main" ctrl+x "$pid"
! compgen -G "$copies/*" >/dev/null || e2e_fail "copies left after a normal exit: $(ls "$copies")"

e2e_launch "$drawvane"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')
if e2e_find_window '^Recover$' 20 >/dev/null; then e2e_fail "asked to recover after a clean exit"; fi
e2e_close_with_keys "$main" ctrl+x "$pid"
echo "recovered after SIGKILL, saved, and nothing asked after a normal exit"
