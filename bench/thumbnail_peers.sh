#!/usr/bin/env bash
# Whole-process time of a 128-pixel thumbnail made by quorvell-thumbnailer beside gdk-pixbuf's
# thumbnailer (the desktop's default for icons), on one core, with hyperfine: a 256 x 256 icon
# whose entry is PNG-compressed (gdk-pixbuf refuses it), the same picture as a 32-bit bitmap entry
# (both read it), and an icon of 16, 32 and 48 pixel bitmaps with the 256 PNG entry (gdk-pixbuf
# takes its 48 pixel entry). Each thumbnail is written anew into the build tree, as a file
# manager has it written into a fresh folder.
# Usage: bench/thumbnail_peers.sh [RUNS]   (needs hyperfine and libgdk-pixbuf2.0-bin)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-100}
data=$root/build/bench-data
out=$root/build/bench-thumbnails
"$root/build/bin/make-bench-files" "$data"
mkdir -p "$out"

ours=$root/build/bin/quorvell-thumbnailer
for name in png256 bmp256 multi; do
    file=$data/$name.ico
    for program in ours gdk-pixbuf; do
        result=$out/$program-$name.png
        rm -f "$result"
        if [[ $program == ours ]]; then
            "$ours" -s 128 "$file" "$result" 2>/dev/null && status=0 || status=$?
        else
            gdk-pixbuf-thumbnailer -s 128 "$file" "$result" 2>/dev/null && status=0 || status=$?
        fi
        made=none
        [[ -s $result ]] && made=$(file -b "$result" | cut -d, -f2 | tr -d ' ')
        echo "$name.ico, $program: exit status $status, thumbnail $made"
    done
    taskset -c 0 hyperfine -N --warmup 5 --runs "$runs" --ignore-failure --style basic \
        --prepare "rm -f $out/ours-$name.png $out/gdk-$name.png" \
        -n ours "$ours -s 128 $file $out/ours-$name.png" \
        -n gdk-pixbuf "gdk-pixbuf-thumbnailer -s 128 $file $out/gdk-$name.png"
done
