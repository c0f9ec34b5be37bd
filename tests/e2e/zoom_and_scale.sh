#!/usr/bin/env bash
# End to end at display scales 100 %, 125 % and 150 % (QT_SCALE_FACTOR): on a screenshot of a new
# icon at 8:1, every cell of the canvas is the same whole number of screen pixels and every grid
# line one pixel wide; the pencil paints the cell the real mouse clicks; a click on the real zoom
# control's down arrow gives 7:1, and the canvas is found again at its new size.
# usage: zoom_and_scale.sh DRAWVANE
set -euo pipefail
drawvane=$1
here=$(dirname "$0")
source "$here/harness.sh"
e2e_start 1600x1200

# The screen pixels of one icon pixel: the zoom times the scale, rounded down.
cell() { /usr/bin/python3 -c "import sys; print(int(float(sys.argv[1]) * int(sys.argv[2]) + 1e-6))" "$@"; }

wait_grid() {  # WINDOW SHOT CELL: screenshots until the grid is right, for up to 10 s; prints
    local output  # the canvas's top-left pixel
    for _ in $(seq 20); do
        import -window "$1" "$2"
        if output=$(/usr/bin/python3 "$here/locate.py" "$2" grid "$3" 2>&1); then
            echo "$output"
            return 0
        fi
        sleep 0.5
    done
    echo "$output" >&2
    return 1
}

wait_black() {  # WINDOW SHOT X Y: screenshots until the pixel at (X, Y) is black, for up to 10 s
    for _ in $(seq 20); do
        import -window "$1" "$2"
        [[ $(convert "$2" -format "%[pixel:p{$3,$4}]" info:) == "srgb(0,0,0)" ]] && return 0
        sleep 0.5
    done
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
    size=$(cell "$scale" 8)
    corner=$(wait_grid "$main" "$shot" "$size") || e2e_fail "uneven canvas at scale $scale"
    read -r left top <<<"$corner"
    echo "cells of $size pixels from ($left, $top)"
    # The pencil paints where the real mouse clicks, and the screen shows it at once.
    pencil=$(/usr/bin/python3 "$here/locate.py" "$shot" tool 2) || e2e_fail "no pencil"
    read -r x y <<<"$pencil"
    e2e_click "$main" "$x" "$y"
    x=$((left + 20 * size + size / 2))
    y=$((top + 13 * size + size / 2))
    e2e_click "$main" "$x" "$y"
    wait_black "$main" "$shot" "$x" "$y" || e2e_fail "the click at ($x, $y) shows no black cell"

    arrow=$(/usr/bin/python3 "$here/locate.py" "$shot" zoom-down "$scale") ||
        e2e_fail "no zoom control at scale $scale"
    read -r x y <<<"$arrow"
    e2e_click "$main" "$x" "$y"
    wait_grid "$main" "$shot" "$(cell "$scale" 7)" >/dev/null ||
        e2e_fail "no 7:1 canvas at scale $scale"
    # Exit without saving the drawn document.
    xdotool key ctrl+x
    dialog=$(e2e_window '^Question$' 100)
    e2e_focus "$dialog"
    xdotool key n
    e2e_wait_exit "$pid"
done
echo "1 passed, 0 failed"
