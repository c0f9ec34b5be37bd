#!/usr/bin/env bash
# An icon set of every standard size (16 to 256) made of one picture by picture-dump beside
# ImageMagick (icon:auto-resize) and Pillow (sizes=), whole-process time and peak memory, medians
# of several runs; picture-dump's decode alone beside it. Then what each makes of a 64 x 64
# 1-pixel black and white checkerboard at 16 pixels: the grey it shows is 188.
# Usage: bench/peers.sh [RUNS]   Writes the benchmark files into build/bench-data first (once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
data=$root/build/bench-data
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Debian's ImageMagick policy refuses pictures this large; the benchmark lifts its limits.
export MAGICK_CONFIGURE_PATH=$root/bench/imagemagick
"$root/build/bin/make-bench-files" "$data"
dump=$root/build/bin/picture-dump
sizes=256,128,64,48,32,24,16

source "$root/bench/measure.sh"

pillow_set='import sys
from PIL import Image
Image.MAX_IMAGE_PIXELS = None
Image.open(sys.argv[1]).save(sys.argv[2], sizes=[(n, n) for n in (16, 24, 32, 48, 64, 128, 256)])'

printf '%-16s %8s %6s %8s %6s %8s %6s %8s %6s\n' file decode MiB ours MiB Pillow MiB ImageMagick MiB
for file in rgb24-1024.bmp rgb24-4096.bmp rgb24-12000.bmp; do
    path=$data/$file
    cat "$path" >/dev/null  # every program starts from the page cache
    read -r dec decMem < <(measure "$dump" "$path")
    read -r ours oursMem < <(measure "$dump" "$path" --icon-set "$out/ours.ico")
    read -r pil pilMem < <(measure /usr/bin/python3 -c "$pillow_set" "$path" "$out/pillow.ico")
    read -r im imMem < <(measure convert "$path" -define icon:auto-resize=$sizes "$out/magick.ico")
    printf '%-16s %8s %6s %8s %6s %8s %6s %8s %6s\n' "$file" "$dec" "$decMem" "$ours" "$oursMem" \
        "$pil" "$pilMem" "$im" "$imMem"
done

# The checkerboard, and the grey of each program's 16-pixel entry.
/usr/bin/python3 - "$out/board.png" <<'PY'
import sys
from PIL import Image
board = Image.new("RGB", (64, 64))
board.putdata([(0, 0, 0) if (x + y) % 2 else (255, 255, 255) for y in range(64) for x in range(64)])
board.save(sys.argv[1])
PY
"$dump" "$out/board.png" --icon-set "$out/board-ours.ico"
/usr/bin/python3 -c "$pillow_set" "$out/board.png" "$out/board-pillow.ico"
convert "$out/board.png" -define icon:auto-resize=$sizes "$out/board-magick.ico"
for program in ours pillow magick; do
    /usr/bin/python3 - "$out/board-$program.ico" "$program" <<'PY'
import sys
from PIL import Image
entry = Image.open(sys.argv[1]).ico.getimage((16, 16)).convert("RGB")
print(f"checkerboard at 16, {sys.argv[2]}: grey {sorted(set(p[0] for p in entry.getdata()))}")
PY
done
