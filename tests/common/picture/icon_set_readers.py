"""Icon sets that we write, read back by other programs' readers (Pillow, icoutils, ImageMagick):
every entry at its size with the same pixels and alpha, the 256 entry PNG-compressed, the others
32-bit bitmaps whose AND mask is set exactly where alpha is 0; and the fit's values where they
are known: a 1-pixel black and white checkerboard shrinks to the grey 188 it shows.
Icons and cursors of the fixtures written back whole, untouched and with each entry changed in
turn: every reader reads every entry of the written file as the fixture's pixels, or as it read
the same entry of the file we opened (an entry it misread through a lying directory at least
still read), and cursors keep their hotspots.

usage: icon_set_readers.py PICTURE_DUMP FIXTURES
"""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile

from PIL import IcoImagePlugin, Image

DUMP, FIXTURES = sys.argv[1:3]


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


def over_white(image):
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return list(Image.alpha_composite(white, image.convert("RGBA")).convert("RGB").getdata())


def pillow_entries(path, data):
    """Pillow's picture of each entry in directory order over white; cursors it reads only whole."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return [over_white(Image.open(path))]
    if struct.unpack_from("<H", data, 2)[0] != 1:
        return None
    ico = IcoImagePlugin.IcoFile(open(path, "rb"))  # Image.open would decode the largest
    entries = []
    for _, _, _, offset in directory(data):
        index = next(i for i, e in enumerate(ico.entry) if e["offset"] == offset)
        try:
            entries.append(over_white(ico.frame(index)))
        except Exception:  # a reader that fails on an entry reads it as nothing
            entries.append(None)
    return entries


def icotool_entries(path, work):
    out = os.path.join(work, "icotool")
    os.makedirs(out)
    # What a reader stopped by damage wrote before stopping is what it read.
    subprocess.run(["icotool", "-x", "-o", out, path], capture_output=True)
    found = {}
    for file in os.listdir(out):
        index = int(re.search(r"_(\d+)_\d+x\d+x\d+\.png$", file).group(1))
        found[index - 1] = over_white(Image.open(os.path.join(out, file)))
    return [found.get(i) for i in range(max(found) + 1)] if found else None


def magick_entries(path, work):
    out = os.path.join(work, "magick-%d.png")
    subprocess.run(["convert", path, "PNG32:" + out], capture_output=True)
    count = len(glob.glob(os.path.join(work, "magick-*.png")))
    return [over_white(Image.open(out % i)) for i in range(count)] or None


READERS = {
    "Pillow": lambda path, data, work: pillow_entries(path, data),
    "icotool": lambda path, data, work: icotool_entries(path, work),
    "ImageMagick": lambda path, data, work: magick_entries(path, work),
}


def hotspots(path):
    listing = subprocess.run(["icotool", "-l", path], capture_output=True, text=True).stdout
    return re.findall(r"--hotspot-x=(\d+) --hotspot-y=(\d+)", listing)


def check_written_back(name, work):
    """The fixture written back untouched and with each entry changed in turn."""
    source = os.path.join(FIXTURES, "ico", name)
    data = open(source, "rb").read()
    png_file = data[:8] == b"\x89PNG\r\n\x1a\n"
    count = 1 if png_file else struct.unpack_from("<H", data, 4)[0]
    truth = [over_white(Image.open(source))] if png_file else [
        over_white(Image.open(f"{source}.entry{i}.png")) for i in range(count)]
    opened = {}
    for reader, read in READERS.items():
        folder = os.path.join(work, f"{name}-{reader}-opened".replace("/", "-"))
        os.makedirs(folder)
        opened[reader] = read(source, data, folder)
    problems = []
    for change in [None] + list(range(count)):
        # Under the source's extension: the name decides whether an icon or a cursor is written.
        extension = os.path.splitext(name)[1]
        written = os.path.join(work, f"{name}-{change}{extension}".replace("/", "-"))
        command = [DUMP, source, "--resave", written]
        if change is not None:
            command += ["--change", str(change)]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        written_data = open(written, "rb").read()
        label = f"{name} changing {change}"
        if change is None and written_data != data:
            problems.append(f"{label}: not the same bytes")
        if data[2] == 2 and hotspots(written) != hotspots(source):
            problems.append(f"{label}: hotspots {hotspots(written)}, were {hotspots(source)}")
        for reader, read in READERS.items():
            folder = os.path.join(work, f"{name}-{change}-{reader}".replace("/", "-"))
            os.makedirs(folder)
            entries = read(written, written_data, folder)
            before = opened[reader]
            if entries is None:
                if before is not None:
                    problems.append(f"{label}: {reader} reads nothing")
                continue
            for i in range(count):
                entry = entries[i] if i < len(entries) else None
                was = before[i] if before is not None and i < len(before) else None
                # A reader that trusts a lying directory reads an entry it read wrong from
                # bytes around it; those may change, but the entry must still be read.
                misread = was is not None and was != truth[i]
                if entry != truth[i] and entry != was and not (misread and entry is not None):
                    problems.append(f"{label}: {reader} reads entry {i} worse")
    return problems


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
        for name in ("every-kind.ico", "lying-directory.ico", "hotspots.cur", "whole/png-file.ico"):
            problems = check_written_back(name, work)
            for problem in problems:
                print(f"FAILED {problem}")
            failed += bool(problems)
            print(f"{name} written back: {'FAILED' if problems else 'ok'}")
    print(f"{8 - failed} passed, {failed} failed")
    return 1 if failed else 0


sys.exit(main())
