"""Every platform's icon files that we make of one picture, read back by Pillow: every file and
size there, the pixels of a size the same in every file that holds it, alpha kept, the .icns
types each of its size with an @2x twin's bytes the same, the apple touch icon opaque over white,
the manifest JSON naming the name and its PNG files, the links naming the web files. And an .icns
file that Pillow writes, whose largest PNG entry our walk takes.

usage: app_icons_readers.py PICTURE_DUMP
"""
import io
import json
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

DUMP = sys.argv[1]
NAME = 'Logo "Q" \\ \u00e9'
HICOLOR = (16, 22, 24, 32, 48, 64, 128, 256, 512)
ICNS_TYPES = [(b"icp4", 16), (b"ic11", 32), (b"icp5", 32), (b"ic12", 64), (b"icp6", 64),
              (b"ic07", 128), (b"ic13", 256), (b"ic08", 256), (b"ic14", 512), (b"ic09", 512),
              (b"ic10", 1024)]


def logo(width, height):
    """Opaque, partly transparent and transparent parts; wider than high, so margins are clear."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            if (x - width / 2) ** 2 + (y - height / 2) ** 2 < (height / 2.5) ** 2:
                pixels[x, y] = (255 * x // width, 255 * y // height, 90, 255)
            elif y < height // 5:
                pixels[x, y] = (20, 200, 40, 255 * x // width)
    return image


def rgba(image):
    return list(image.convert("RGBA").getdata())


def blocks(data):
    """The (type, data) blocks of an .icns file."""
    found, at = [], 8
    while at < len(data):
        kind, length = data[at:at + 4], struct.unpack_from(">I", data, at + 4)[0]
        found.append((kind, data[at + 8:at + length]))
        at += length
    return found


def check_set(work):
    problems = []
    source = os.path.join(work, "logo.png")
    logo(300, 200).save(source)
    out = os.path.join(work, "set")
    subprocess.run([DUMP, source, "--app-icons", out, "--name", NAME], check=True)
    made = sorted(os.path.relpath(os.path.join(folder, file), out)
                  for folder, _, files in os.walk(out) for file in files)
    expected = sorted([f"{NAME}.ico", f"{NAME}.icns"]
                      + ["web/" + f for f in ("favicon.ico", "apple-touch-icon.png", "icon-192.png",
                                              "icon-512.png", "manifest.webmanifest", "links.html")]
                      + [f"hicolor/{n}x{n}/apps/{NAME}.png" for n in HICOLOR])
    if made != expected:
        problems.append(f"files {made}")
        return problems

    def read(path):
        return open(os.path.join(out, path), "rb").read()

    # The hicolor PNG files are the pixels every other file must show at their sizes.
    truth = {}
    for n in HICOLOR:
        image = Image.open(os.path.join(out, f"hicolor/{n}x{n}/apps/{NAME}.png"))
        if image.size != (n, n) or image.mode != "RGBA":
            problems.append(f"hicolor {n}: {image.size} {image.mode}")
        truth[n] = rgba(image)
    if len({a for _, _, _, a in truth[256]}) < 3:
        problems.append("the 256 pixels lost their partial alpha")

    for path, sizes in ((f"{NAME}.ico", (16, 24, 32, 48, 64, 128, 256)),
                        ("web/favicon.ico", (16, 32, 48))):
        ico = Image.open(os.path.join(out, path))
        if sorted(ico.info["sizes"]) != [(n, n) for n in sizes]:
            problems.append(f"{path}: sizes {sorted(ico.info['sizes'])}")
        for n in sizes:
            if rgba(ico.ico.getimage((n, n))) != truth[n]:
                problems.append(f"{path}: {n} differs from the PNG of its size")

    icns_data = read(f"{NAME}.icns")
    if icns_data[:4] != b"icns" or struct.unpack_from(">I", icns_data, 4)[0] != len(icns_data):
        problems.append("icns header")
    found = blocks(icns_data)
    if [kind for kind, _ in found] != [kind for kind, _ in ICNS_TYPES]:
        problems.append(f"icns types {[kind for kind, _ in found]}")
    by_side = {}
    for (kind, png), (_, side) in zip(found, ICNS_TYPES):
        if by_side.setdefault(side, png) != png:
            problems.append(f"icns {kind}: not the bytes of its twin")
        if side in truth and png != read(f"hicolor/{side}x{side}/apps/{NAME}.png"):
            problems.append(f"icns {kind}: not the bytes of the hicolor PNG")
    icns = Image.open(os.path.join(out, f"{NAME}.icns"))
    pillow_sizes = sorted(icns.info["sizes"])
    wanted = sorted({(side // 2, side // 2, 2) if kind in (b"ic10", b"ic11", b"ic12", b"ic13", b"ic14")
                     else (side, side, 1) for kind, side in ICNS_TYPES})
    if pillow_sizes != wanted:
        problems.append(f"Pillow's icns sizes {pillow_sizes}")
    for size in pillow_sizes:
        image = icns.icns.getimage(size)
        side = size[0] * size[2]
        if image.size != (side, side):
            problems.append(f"icns {size}: {image.size}")
        elif side in truth and rgba(image) != truth[side]:
            problems.append(f"icns {size}: differs from the PNG of its size")
    if Image.open(os.path.join(out, f"{NAME}.icns")).size != (1024, 1024):
        problems.append("Pillow's picture of the icns is not its 1024 entry")

    touch = Image.open(os.path.join(out, "web/apple-touch-icon.png"))
    pixels = rgba(touch)
    if touch.size != (180, 180) or any(a != 255 for _, _, _, a in pixels):
        problems.append("the apple touch icon is not 180 x 180 and opaque")
    elif pixels[0] != (255, 255, 255, 255) or len(set(pixels)) < 100:
        problems.append("the apple touch icon is not the picture over white")
    for n in (192, 512):
        if Image.open(os.path.join(out, f"web/icon-{n}.png")).size != (n, n):
            problems.append(f"icon-{n}.png")
    if read("web/icon-512.png") != read(f"hicolor/512x512/apps/{NAME}.png"):
        problems.append("icon-512.png is not the bytes of the hicolor PNG")

    manifest = json.loads(read("web/manifest.webmanifest").decode("utf-8"))
    if manifest != {"name": NAME, "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png"}]}:
        problems.append(f"manifest {manifest}")
    links = read("web/links.html").decode("utf-8").splitlines()
    if links != ['<link rel="icon" href="/favicon.ico" sizes="16x16 32x32 48x48">',
                 '<link rel="apple-touch-icon" href="/apple-touch-icon.png">',
                 '<link rel="manifest" href="/manifest.webmanifest">']:
        problems.append(f"links {links}")

    again = os.path.join(work, "again")
    subprocess.run([DUMP, source, "--app-icons", again, "--name", NAME], check=True)
    if any(read(path) != open(os.path.join(again, path), "rb").read() for path in made):
        problems.append("a second run wrote other bytes")

    small = os.path.join(work, "small.png")
    logo(15, 10).save(small)
    refused = subprocess.run([DUMP, small, "--app-icons", os.path.join(work, "none"), "--name", "x"],
                             capture_output=True, text=True)
    if refused.returncode != 1 or refused.stdout != "The picture is smaller than 16 pixels.\n":
        problems.append(f"a small picture: {refused.returncode} {refused.stdout!r}")
    if os.path.exists(os.path.join(work, "none")):
        problems.append("a small picture wrote files")
    return problems


def check_pillow_icns(work):
    """Pillow's .icns (a table of contents, then PNG entries of 32 to 1024, each size its own
    colour): our walk takes its 1024 entry, the very bytes."""
    path = os.path.join(work, "pillow.icns")
    sizes = (32, 64, 128, 256, 512, 1024)
    images = [Image.new("RGBA", (n, n), (n % 256, 255 - n % 256, 7, 200)) for n in sizes]
    images[-1].save(path, append_images=images[:-1])
    png = os.path.join(work, "pillow-largest.png")
    result = subprocess.run([DUMP, path, "--icns-png", png], capture_output=True, text=True)
    if result.returncode != 0 or result.stdout != "1024x1024\n":
        return [f"Pillow's icns: {result.returncode} {result.stdout!r}"]
    entry = dict(blocks(open(path, "rb").read()))[b"ic10"]
    problems = []
    if open(png, "rb").read() != entry:
        problems.append("Pillow's icns: not the bytes of its ic10 entry")
    if rgba(Image.open(io.BytesIO(entry))) != rgba(images[-1]):
        problems.append("Pillow's icns: the 1024 entry is not its picture")
    return problems


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for name, check in (("app icons", check_set), ("Pillow's icns", check_pillow_icns)):
            problems = check(work)
            for problem in problems:
                print(f"FAILED {name}: {problem}")
            failed += bool(problems)
            print(f"{name}: {'FAILED' if problems else 'ok'}")
    return 1 if failed else 0


sys.exit(main())
