"""Icon sets that we write, read back by other programs' readers (Pillow, icoutils, ImageMagick):
every entry at its size with the same pixels and alpha, the 256 entry PNG-compressed, the others
32-bit bitmaps whose AND mask is set exactly where alpha is 0; and the fit's values where they
are known: a 1-pixel black and white checkerboard shrinks to the grey 188 it shows.

usage: icon_set_readers.py PICTURE_DUMP
"""
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

DUMP = sys.argv[1]


def logo(width, height):
    """A picture with opaque, partly transparent and transparent parts."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            if (x - width / 2) ** 2 + (y - height / 2) ** 2 < (min(width, height) / 2.5) ** 2:
                pixels[x, y] = (255 * x // width, 255 * y // height, 90, 255)
            elif y < height // 5:
                pixels[x, y] = (20, 200, 40, 255 * x // width)
    return image


def checkerboard(side):
    image = Image.new("RGBA", (side, side))
    image.putdata([(0, 0, 0, 255) if (x + y) % 2 else (255, 255, 255, 255)
                   for y in range(side) for x in range(side)])
    return image


def directory(data):
    """(width, height, size, offset) of each entry."""
    count = struct.unpack_from("<H", data, 4)[0]
    entries = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append((w or 256, h or 256, size, offset))
    return entries


def masks_follow_alpha(data, width, height, offset):
    """A 32-bit bitmap entry whose AND mask bit is set exactly where its alpha is 0."""
    header, bits = struct.unpack_from("<I", data, offset)[0], struct.unpack_from("<H", data, offset + 14)[0]
    if header != 40 or bits != 32:
        return False
    colours = offset + 40
    mask = colours + 4 * width * height
    row_bytes = (width + 31) // 32 * 4
    for y in range(height):
        for x in range(width):
            alpha = data[colours + 4 * (y * width + x) + 3]
            bit = data[mask + y * row_bytes + x // 8] >> (7 - x % 8) & 1
            if bit != (alpha == 0):
                return False
    return True


def check(name, source, work):
    picture = os.path.join(work, name + ".png")
    icon = os.path.join(work, name + ".ico")
    source.save(picture)
    subprocess.run([DUMP, picture, "--icon-set", icon], check=True)
    data = open(icon, "rb").read()
    entries = directory(data)
    longer = max(source.size)
    expected_sizes = [n for n in (16, 24, 32, 48, 64, 128, 256) if n <= longer] or [16]
    problems = []
    if [w for w, _, _, _ in entries] != expected_sizes or any(w != h for w, h, _, _ in entries):
        problems.append(f"sizes {[(w, h) for w, h, _, _ in entries]}, expected {expected_sizes}")

    pillow = Image.open(icon)
    truth = {}
    for width, height, _, offset in entries:
        png = data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n"
        if png != (width == 256):
            problems.append(f"{width}: PNG-compressed is {png}")
        if not png and not masks_follow_alpha(data, width, height, offset):
            problems.append(f"{width}: the AND mask does not follow alpha")
        truth[width] = list(pillow.ico.getimage((width, height)).convert("RGBA").getdata())

    extracted = os.path.join(work, name + "-icotool")
    os.mkdir(extracted)
    subprocess.run(["icotool", "-x", "-o", extracted, icon], check=True)
    for file in os.listdir(extracted):
        image = Image.open(os.path.join(extracted, file)).convert("RGBA")
        if list(image.getdata()) != truth.get(image.size[0]):
            problems.append(f"icotool's {image.size} differs from Pillow's")
    magick = os.path.join(work, name + "-magick-%d.png")
    subprocess.run(["convert", icon, "PNG32:" + magick], check=True)
    for i, (width, _, _, _) in enumerate(entries):
        image = Image.open(magick % i).convert("RGBA")
        if image.size != (width, width) or list(image.getdata()) != truth[width]:
            problems.append(f"ImageMagick's entry {i} differs from Pillow's")
    return problems, truth


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        cases = [("logo", logo(300, 200)), ("tall", logo(37, 90)), ("small", logo(10, 7)),
                 ("checkerboard", checkerboard(64))]
        for name, source in cases:
            problems, truth = check(name, source, work)
            if name == "checkerboard":
                for size in (16, 32):
                    if set(truth[size]) != {(188, 188, 188, 255)}:
                        problems.append(f"checkerboard at {size}: {sorted(set(truth[size]))[:3]}")
            for problem in problems:
                print(f"FAILED {name}: {problem}")
            failed += bool(problems)
            print(f"{name} {source.size}: {sorted(truth)} {'FAILED' if problems else 'ok'}")
    print(f"{4 - failed} passed, {failed} failed")
    return 1 if failed else 0


sys.exit(main())
