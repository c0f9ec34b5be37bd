"""Icons and bitmaps that we write, read back by other programs' readers (Pillow, icoutils,
ImageMagick): the same pixels, and exactly the white ones transparent. They are made of the
fixtures, or of the files of the optional collection made by others; without the collection's
folder the test reports itself skipped (exit status 77).

usage: independent_readers.py PICTURE_DUMP fixtures|collection FOLDER
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

DUMP, SOURCES, DATA = sys.argv[1:4]

# (source file, area or None for the editor's image, depth we expect in the icon)
CASES = {
    "fixtures": [
        ("bmp/pal4.bmp", (2, 1), 4),
        ("bmp/pal8.bmp", (3, 2), 8),
        ("bmp/rgb24.bmp", (5, 3), 24),
        ("bmp/rgb16-565.bmp", (4, 0), 4),
        ("bmp/pal1.bmp", (20, 20), 4),  # reaching beyond the picture: white there
        ("ico/bmp24.ico", None, 24),
        ("ico/bmp4.ico", None, 4),
        ("ico/png-palette.ico", None, 8),
    ],
    "collection": [
        ("bmpsuite/g/pal4.bmp", (40, 10), 4),
        ("bmpsuite/g/pal8.bmp", (50, 20), 8),
        ("bmpsuite/g/rgb24.bmp", (10, 10), 24),
        ("bmpsuite/g/rgb16-565.bmp", (60, 5), 24),
        ("bmpsuite/g/pal1.bmp", (0, 0), 4),
        ("ico/pillow/python.ico", None, 24),
        ("ico/image-rs/smile.ico", None, 4),
        ("ico/pillow/hopper.ico", None, 8),
    ],
}[SOURCES]


def rgba_pixels(image):
    return list(image.convert("RGBA").getdata())


def check_icon(name, pixels, truth):
    errors = 0
    for i, ((r, g, b, a), expected) in enumerate(zip(pixels, truth)):
        if expected == (255, 255, 255):
            ok = a == 0
        else:
            ok = a == 255 and (r, g, b) == expected
        if not ok:
            errors += 1
            if errors <= 3:
                print(f"  {name}: pixel {i % 32},{i // 32} is {(r, g, b, a)}, expected {expected}")
    return errors == 0 and len(pixels) == 32 * 32


def main():
    if SOURCES == "collection" and not os.path.isdir(DATA):
        print(f"skipped: no collection of test files at {DATA} (QV_TESTDATA)")
        return 77
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for number, (source, area, bits) in enumerate(CASES):
            icon = os.path.join(work, f"{number}.ico")
            bitmap = os.path.join(work, f"{number}.bmp")
            command = [DUMP, os.path.join(DATA, source), "--icon", icon, "--bitmap", bitmap]
            if area:
                command += ["--area", str(area[0]), str(area[1])]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            listing = subprocess.run([DUMP, icon], check=True, capture_output=True, text=True)
            label = f"{source} {area or 'editor'}"

            truth = list(Image.open(bitmap).convert("RGB").getdata())
            magick_bmp = os.path.join(work, f"{number}.bmp.png")
            subprocess.run(["convert", bitmap, magick_bmp], check=True)
            results = {
                "bits": f"32x32 bits={bits} bmp" in listing.stdout,
                "ImageMagick reads the bitmap": list(Image.open(magick_bmp).convert("RGB").getdata()) == truth,
                "Pillow": check_icon("Pillow", rgba_pixels(Image.open(icon)), truth),
            }
            extracted = os.path.join(work, f"{number}-icotool")
            os.mkdir(extracted)
            subprocess.run(["icotool", "-x", "-o", extracted, icon], check=True)
            pngs = [os.path.join(extracted, f) for f in os.listdir(extracted)]
            results["icotool"] = len(pngs) == 1 and check_icon(
                "icotool", rgba_pixels(Image.open(pngs[0])), truth)
            magick_ico = os.path.join(work, f"{number}.ico.png")
            subprocess.run(["convert", icon, "PNG32:" + magick_ico], check=True)
            results["ImageMagick"] = check_icon("ImageMagick", rgba_pixels(Image.open(magick_ico)), truth)
            transparent = sum(1 for p in truth if p == (255, 255, 255))

            for check, ok in results.items():
                if not ok:
                    print(f"FAILED {label}: {check}")
            failed += not all(results.values())
            print(f"{label}: {bits} bits, {transparent} transparent pixels, "
                  f"{'ok' if all(results.values()) else 'FAILED'}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


sys.exit(main())
