#!/usr/bin/env python3
"""folder_order.py over small made-up editor trees: each case's files, and what the check must
report of them (nothing for a tree in order). Usage: folder_order_test.py FOLDER_ORDER_SCRIPT"""
import pathlib
import subprocess
import sys
import tempfile

# Every tree has these, so a case adds only what it is about.
BASE = {
    "editor/core/Editor.h": "#pragma once\n",
    "editor/shell/Commands.h": '#include "editor/core/Editor.h"\n',
}

CASES = [
    ("a tree in order", {
        "editor/canvas/Canvas.h": '#include "editor/core/Editor.h"\n#include <vector>\n',
        "editor/canvas/Canvas.cpp": '#include "Canvas.h"\n#include "editor/canvas/Canvas.h"\n',
    }, []),
    ("an include of a later folder", {
        "editor/core/Enabling.cpp": '#include "editor/shell/Commands.h"\n',
    }, ["editor/core/Enabling.cpp:1: includes editor/shell/, which comes after editor/core/"]),
    ("spaces inside the directive", {
        "editor/core/Enabling.cpp": '  #  include   "editor/shell/Commands.h"\n',
    }, ["editor/core/Enabling.cpp:1: includes editor/shell/"]),
    ("an include in angle brackets", {
        "editor/tools/Pencil.cpp": "#include <editor/shell/Commands.h>\n",
    }, ["editor/tools/Pencil.cpp:1: includes editor/shell/, which comes after editor/tools/"]),
    ("an include of a file of the source root in angle brackets", {
        "editor/tools/Pencil.cpp":
            "#include <common/raster/Bitmap.h>\n#include <editor/core/Editor.h>\n",
    }, []),
    ("a path out of the folder", {
        "editor/core/Enabling.cpp": '#include "../shell/Commands.h"\n',
    }, ["editor/core/Enabling.cpp:1: includes ../shell/Commands.h, a path out of its folder"]),
    ("a path out of the folder even downwards", {
        "editor/shell/Startup.cpp": '#include "../core/Editor.h"\n',
    }, ["editor/shell/Startup.cpp:1: includes ../core/Editor.h, a path out of its folder"]),
    ("a folder inside a folder, and what its files include", {
        "editor/core/more/Extra.h": '#include "editor/shell/Commands.h"\n',
    }, ["editor/core/more/: a folder inside a folder",
        "editor/core/more/Extra.h:1: includes editor/shell/, which comes after editor/core/"]),
    ("a folder the order does not name", {
        "editor/effects/Blur.cpp": '#include "editor/core/Editor.h"\n',
    }, ["editor/effects/: a folder with no place in the order"]),
    ("a file beside, named like a later folder's", {
        "editor/core/shell/Commands.h": "#pragma once\n",
        "editor/core/Enabling.cpp": '#include "shell/Commands.h"\n',
    }, ["editor/core/shell/: a folder inside a folder"]),
]


def run(script, files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in {**BASE, **files}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, script, str(root)], capture_output=True,
                              text=True, check=False)
        return done.returncode, done.stdout.splitlines()


def main():
    script = sys.argv[1]
    failures = []
    for what, files, expected in CASES:
        status, lines = run(script, files)
        if status != (1 if expected else 0):
            failures.append(f"{what}: exit status {status}\n  " + "\n  ".join(lines))
        if expected and len(lines) != len(expected):
            failures.append(f"{what}: {len(lines)} lines for {len(expected)}:\n  " +
                            "\n  ".join(lines))
        for start in expected:
            if not any(line.startswith(start) for line in lines):
                failures.append(f"{what}: no line starting {start!r} in\n  " + "\n  ".join(lines))
    print("\n".join(failures) if failures else f"{len(CASES)} cases")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
