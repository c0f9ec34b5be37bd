"""The installed thumbnailer file and program, run as the file managers run them.

usage: run_thumbnailer.py PREFIX THUMBNAILER_FILE WORK_DIR [--sandbox]

Checks the file's keys, then runs its Exec line on icons and a cursor made here, with no display
and no environment: split first and then filled in (GNOME's thumbnail factory, which with
--sandbox also wraps it in bubblewrap exactly as it does: only /usr and the two files to be seen),
and filled in with quoted paths before splitting, writing into an empty file made beforehand and
read back through the descriptor kept open (Xfce's tumbler). Broken files must leave no output.
"""
import configparser
import io
import os
import shlex
import struct
import subprocess
import sys
import tempfile

from PIL import Image

prefix, thumbnailer_file, work = sys.argv[1:4]
sandbox = "--sandbox" in sys.argv[4:]
os.makedirs(work, exist_ok=True)


def key_file_string(value):
    """A string value as GLib's key files read it."""
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def shell_words(text):
    """A command line split as GLib's g_shell_parse_argv splits it: the shell's quoting, without
    its expansions (Python's shlex keeps the backslash of \\$ and \\` in double quotes)."""
    words, word, quote, i, started = [], [], None, 0, False
    while i < len(text):
        c = text[i]
        if quote == "'":
            if c == "'":
                quote = None
            else:
                word.append(c)
        elif quote == '"':
            if c == '"':
                quote = None
            elif c == "\\" and i + 1 < len(text) and text[i + 1] in '$`"\\\n':
                i += 1
                word.append(text[i])
            else:
                word.append(c)
        elif c in " \t\n":
            if started:
                words.append("".join(word))
            word, started = [], False
        elif c in "'\"":
            quote, started = c, True
        elif c == "\\" and i + 1 < len(text):
            i += 1
            word.append(text[i])
            started = True
        else:
            word.append(c)
            started = True
        i += 1
    assert quote is None, text
    if started:
        words.append("".join(word))
    return words


ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
ini.read(thumbnailer_file, encoding="utf-8")
entry = ini["Thumbnailer Entry"]
program = f"{prefix}/bin/quorvell-thumbnailer"
assert key_file_string(entry["TryExec"]) == program, entry["TryExec"]
assert os.access(program, os.X_OK), program
assert entry["MimeType"] == "image/vnd.microsoft.icon;image/x-icon;image/x-win-bitmap;", \
    entry["MimeType"]
exec_line = key_file_string(entry["Exec"])
assert shell_words(exec_line) == [program.replace("%", "%%"), "-s", "%s", "%i", "%o"], exec_line


# Icons and a cursor: entries of 32-bit bitmaps with alpha and of PNG.
def bitmap_entry(image):
    rows = [image.crop((0, y, image.width, y + 1)).tobytes("raw", "BGRA")
            for y in reversed(range(image.height))]
    mask = bytes((image.width + 31) // 32 * 4 * image.height)
    header = struct.pack("<IiiHHIIiiII", 40, image.width, 2 * image.height, 1, 32, 0, 0, 0, 0,
                         0, 0)
    return header + b"".join(rows) + mask


def png_entry(image):
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


def icon_file(entries, kind=1):
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for data in entries:
        out += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(entries)


def blocks(size, block):
    """Blocks of one colour and alpha each, a 1-pixel black and white checkerboard in one."""
    image = Image.new("RGBA", (size, size))
    for y in range(size):
        for x in range(size):
            bx, by = x // block, y // block
            if (bx, by) == (1, 1):
                image.putpixel((x, y), (255, 255, 255, 255) if (x + y) % 2 else (0, 0, 0, 255))
            else:
                image.putpixel((x, y), (40 * bx % 256, 30 * by % 256, 200, (bx + by) % 4 * 85))
    return image


large, small, cursor = blocks(256, 32), blocks(16, 4), blocks(32, 8)
cases = [  # name, file, size, the expected thumbnail's pixel (x, y) as a function
    ("icon with a 256 x 256 PNG entry.ico", icon_file([bitmap_entry(small), png_entry(large)]),
     128, (128, 128),
     lambda x, y: (188, 188, 188, 255) if (x // 16, y // 16) == (1, 1)
     else large.getpixel((2 * x, 2 * y))),
    ("16 x 16 icon's.ico", icon_file([bitmap_entry(small)]), 128, (128, 128),
     lambda x, y: small.getpixel((x // 8, y // 8))),
    ("cursor.cur", icon_file([bitmap_entry(cursor)], 2), 128, (128, 128),
     lambda x, y: cursor.getpixel((x // 4, y // 4))),
]
broken = icon_file([png_entry(large)])
broken_cases = [("truncated.ico", broken[:len(broken) // 2]), ("empty.cur", b""),
                ("not an icon.ico", b"BM" + bytes(100))]


def check_thumbnail(png_bytes, name, dimensions, pixel):
    image = Image.open(io.BytesIO(png_bytes))
    assert image.format == "PNG" and image.mode == "RGBA", (name, image.format, image.mode)
    assert image.size == dimensions, (name, image.size)
    for y in range(image.height):
        for x in range(image.width):
            got, want = image.getpixel((x, y)), pixel(x, y)
            if want[3] == 0:
                assert got[3] == 0, (name, x, y, got)
            else:
                assert got == want, (name, x, y, got, want)


def expand(text, values):
    """The %-codes of an Exec line filled in, read from left to right."""
    out, i = [], 0
    while i < len(text):
        if text[i] == "%" and i + 1 < len(text):
            out.append(values.get(text[i + 1], ""))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def gnome_sandbox(input_path, outdir, sandboxed_input):
    args = ["bwrap", "--ro-bind", "/usr", "/usr", "--ro-bind", "/etc/ld.so.cache",
            "/etc/ld.so.cache"]
    for name in ("bin", "lib64", "lib", "sbin"):
        path = f"/{name}"
        if not os.path.exists(path):
            continue
        if os.path.samefile(path, f"/usr/{name}"):
            args += ["--symlink", f"/usr/{name}", path]
        else:
            args += ["--ro-bind", path, path]
    return args + ["--proc", "/proc", "--dev", "/dev", "--chdir", "/", "--setenv", "GIO_USE_VFS",
                   "local", "--unshare-all", "--die-with-parent", "--bind", outdir, "/tmp",
                   "--ro-bind", input_path, sandboxed_input]


def run_as_gnome(input_path, size):
    """Returns the exit status and the thumbnail's bytes (None when none), checking that the
    output folder holds nothing else."""
    outdir = tempfile.mkdtemp(dir=work)
    extension = os.path.splitext(input_path)[1]
    if sandbox:
        sandboxed_input = f"/tmp/gnome-desktop-file-to-thumbnail{extension}"
        output, seen_output = f"{outdir}/gnome-desktop-thumbnailer.png", \
            "/tmp/gnome-desktop-thumbnailer.png"
        wrapper = gnome_sandbox(input_path, outdir, sandboxed_input)
    else:
        sandboxed_input, output, wrapper = input_path, f"{outdir}/thumbnail.png", []
        seen_output = output
    values = {"s": str(size), "i": sandboxed_input, "o": seen_output, "%": "%"}
    words = [expand(word, values) for word in shell_words(exec_line)]
    status = subprocess.run(wrapper + words, env={}, cwd="/", timeout=10).returncode
    # The sandbox leaves the input's mount point, which the factory removes with the output.
    left = set(os.listdir(outdir)) - {os.path.basename(sandboxed_input)}
    assert left <= {os.path.basename(output)}, left
    return status, open(output, "rb").read() if left else None


def run_as_tumbler(input_path, size):
    """Returns the exit status and what the held descriptor reads."""
    fd, output = tempfile.mkstemp(prefix="tumbler-", suffix=".png", dir=work)
    try:
        command = expand(exec_line, {"s": str(size), "i": shlex.quote(input_path),
                                     "o": shlex.quote(output), "%": "%"})
        status = subprocess.run(shell_words(command), env={}, cwd=os.path.dirname(input_path),
                                timeout=10).returncode
        return status, os.pread(fd, 1 << 24, 0)
    finally:
        os.close(fd)
        os.unlink(output)


for name, data, size, dimensions, pixel in cases:
    path = os.path.join(work, name)
    open(path, "wb").write(data)
    status, png = run_as_gnome(path, size)
    assert status == 0 and png is not None, (name, status)
    check_thumbnail(png, name, dimensions, pixel)
    status, held = run_as_tumbler(path, size)
    assert status == 0 and held == png, (name, status, len(held))

for name, data in broken_cases:
    path = os.path.join(work, name)
    open(path, "wb").write(data)
    status, png = run_as_gnome(path, 128)
    assert status != 0 and png is None, (name, status)
    status, held = run_as_tumbler(path, 128)
    assert status != 0 and held == b"", (name, status)

print(f"thumbnailer file as expected; {len(cases)} thumbnails and {len(broken_cases)} refusals, "
      f"run as GNOME{' (sandboxed)' if sandbox else ''} and tumbler run them")
