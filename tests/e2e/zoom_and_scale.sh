#!/usr/bin/env bash
# End to end at display scales 100 %, 125 % and 150 % (QT_SCALE_FACTOR): on a screenshot of a new
# icon at 8:1, every cell of the canvas is the same whole number of screen pixels and every grid
# line one pixel wide; a click on the real zoom control's down arrow gives 7:1, and the canvas is
# found again at its new size.
# usage: zoom_and_scale.sh DRAWVANE
set -euo pipefail
drawvane=$1
here=$(dirname "$0")
source "$here/harness.sh"
e2e_start 1600x1200

# The screen pixels of one icon pixel: the zoom times the scale, rounded down.
cell() { /usr/bin/python3 -c "import sys; print(int(float(sys.argv[1]) * int(sys.argv[2]) + 1e-6))" "$@"; }

# Checks the grid on a screenshot: its vertical and horizontal lines one pixel wide, CELL apart.
check_grid() {  # SHOT CELL
    /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
cell = int(sys.argv[2])
pixels = image.load()
width, height = image.size
def lines(length, across, at):
    # Positions whose longest black run along the other axis covers most of the canvas.
    found = []
    for i in range(across):
        run = best = 0
        for j in range(length):
            if at(i, j) == (0, 0, 0):
                run += 1
                best = max(best, run)
            else:
                run = 0
        if 24 * cell <= best <= 33 * cell:
            found.append(i)
    return found
for name, found in (("columns", lines(height, width, lambda i, j: pixels[i, j])),
                    ("rows", lines(width, height, lambda i, j: pixels[j, i]))):
    assert len(found) >= 30, f"{name}: only {len(found)} grid lines: {found}"
    gaps = [b - a for a, b in zip(found, found[1:])]
    assert all(g == cell for g in gaps), f"{name}: grid lines not {cell} apart: {gaps}"
print(f"{len(found)} grid lines one pixel wide, {cell} pixels apart")
PY
}

wait_grid() {  # WINDOW SHOT CELL: screenshots until the grid is right, for up to 10 s
    local output
    for _ in $(seq 20); do
        import -window "$1" "$2"
        if output=$(check_grid "$2" "$3" 2>&1); then
            echo "$output"
            return 0
        fi
        sleep 0.5
    done
    echo "$output" >&2
    return 1
}

for scale in 1 1.25 1.5; do
    echo "== display scale $scale"
    QT_SCALE_FACTOR=$scale e2e_launch "$drawvane"
    pid=$E2E_PID
    main=$(e2e_window '^Drawvane$')
    e2e_focus "$main"
    xdotool key alt+f
    sleep 0.5
    xdotool key n
    shot=$E2E_WORK/scale-$scale.png
    wait_grid "$main" "$shot" "$(cell "$scale" 8)" || e2e_fail "uneven canvas at scale $scale"

    arrow=$(/usr/bin/python3 "$here/locate.py" "$shot" zoom-down "$scale") ||
        e2e_fail "no zoom control at scale $scale"
    read -r x y <<<"$arrow"
    e2e_click "$main" "$x" "$y"
    wait_grid "$main" "$shot" "$(cell "$scale" 7)" || e2e_fail "no 7:1 canvas at scale $scale"
    # No document is modified: Ctrl+X ends the program at once.
    e2e_close_with_keys "$main" ctrl+x "$pid"
done
echo "1 passed, 0 failed"
