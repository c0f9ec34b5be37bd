#!/usr/bin/env python3
"""picture-dump refuses input that is no regular file at once, and a reader gone from its
standard output is a failed write (status 3), never a death by SIGPIPE.
usage: picture_dump_files.py PICTURE-DUMP FIXTURES"""
import os
import subprocess
import sys
import tempfile

dump, fixtures = sys.argv[1], sys.argv[2]
icon = os.path.join(fixtures, "ico", "bmp4.ico")
failures = []


def expect(what, command, status, **kwargs):
    got = subprocess.run(command, timeout=20, stderr=subprocess.DEVNULL, **kwargs).returncode
    if got != status:
        failures.append(f"{what}: status {got}, expected {status}")


with tempfile.TemporaryDirectory() as folder:
    fifo = os.path.join(folder, "pipe.ico")
    os.mkfifo(fifo)
    # No writer ever comes: an open would wait for one.
    expect("a FIFO", [dump, fifo], 1, stdout=subprocess.DEVNULL)
    expect("a device", [dump, "/dev/zero"], 1, stdout=subprocess.DEVNULL)
    expect("a folder", [dump, folder], 1, stdout=subprocess.DEVNULL)
    expect("an icon", [dump, icon], 0, stdout=subprocess.DEVNULL)
    # Standard output a pipe whose reader is gone.
    read_end, write_end = os.pipe()
    os.close(read_end)
    expect("a closed output pipe", [dump, icon], 3, stdout=write_end)
    os.close(write_end)

for failure in failures:
    print("FAILED", failure)
sys.exit(1 if failures else 0)
