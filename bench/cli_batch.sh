#!/usr/bin/env bash
# 100 pictures of 512 x 512 with alpha made icons of 16 to 256 in one call: quorvell convert (one
# picture a core) beside ImageMagick's mogrify with the same sizes, whole-process time and peak
# memory, medians of several runs.
# Usage: bench/cli_batch.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/measure.sh"

mkdir -p "$work/pictures"
/usr/bin/python3 - "$work/pictures" <<'PY'
import sys
from PIL import Image, ImageDraw
for i in range(100):
    picture = Image.new("RGBA", (512, 512), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.ellipse((20 + i, 30, 480, 490 - i), fill=(i * 2, 120, 255 - i * 2, 200))
    draw.rectangle((100, 100 + i, 300, 200 + i), fill=(250, 200, 10, 255))
    picture.save(f"{sys.argv[1]}/p{i:03}.png")
PY
cat "$work"/pictures/*.png >/dev/null  # both start from the page cache
read -r ours oursMem < <(measure "$root/build/bin/quorvell" convert "$work"/pictures/*.png \
    -o "$work/ours" --to ico --sizes 16,24,32,48,64,128,256 --force)
mkdir -p "$work/magick"
read -r im imMem < <(measure mogrify -path "$work/magick" -format ico \
    -define icon:auto-resize=256,128,64,48,32,24,16 "$work"/pictures/*.png)
printf '%-28s %8s %6s\n' "" seconds MiB
printf '%-28s %8s %6s\n' "quorvell convert" "$ours" "$oursMem"
printf '%-28s %8s %6s\n' "ImageMagick mogrify" "$im" "$imMem"
