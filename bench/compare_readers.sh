#!/usr/bin/env bash
# Whole-process decode time and peak memory of picture-dump beside Pillow and ImageMagick on the
# same files, medians of several runs. Usage: bench/compare_readers.sh [RUNS]
# Writes the benchmark files into build/bench-data first (once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
data=$root/build/bench-data
# Debian's ImageMagick policy refuses pictures this large; the benchmark lifts its limits.
export MAGICK_CONFIGURE_PATH=$root/bench/imagemagick
"$root/build/bin/make-bench-files" "$data"

source "$root/bench/measure.sh"

printf '%-18s %10s %8s %10s %8s %10s %8s\n' file picture-dump MiB Pillow MiB ImageMagick MiB
for file in rgb24-1024.bmp rgb24-4096.bmp rgb24-12000.bmp pal8-4096.bmp rle8-4096.bmp \
            rgb32-4096.bmp multi.ico; do
    path=$data/$file
    cat "$path" >/dev/null  # every reader starts from the page cache
    read -r ours oursMem < <(measure "$root/build/bin/picture-dump" "$path")
    read -r pil pilMem < <(measure /usr/bin/python3 -c \
        "import sys; from PIL import Image; Image.MAX_IMAGE_PIXELS = None; Image.open(sys.argv[1]).load()" "$path")
    read -r im imMem < <(measure convert "$path" null:)
    printf '%-18s %10s %8s %10s %8s %10s %8s\n' "$file" "$ours" "$oursMem" "$pil" "$pilMem" "$im" "$imMem"
done
big=$data/rgb24-12000.bmp
read -r cut cutMem < <(measure "$root/build/bin/picture-dump" "$big" --area 100 100 --icon "$data/cut.ico")
printf '%-18s %10s %8s\n' "cut 32x32 icon" "$cut" "$cutMem"
