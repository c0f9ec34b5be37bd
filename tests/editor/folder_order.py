#!/usr/bin/env python3
"""The editor's folders depend on each other in one order: a file includes only files of its own
folder and of the folders before it. Prints each include that breaks the order; exit status 1
when there is one."""
import pathlib
import re
import sys

ORDER = ["core", "canvas", "tools", "toolwindows", "edit", "input", "documents", "shell"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"editor/([^/"]+)/')

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "editor"
folders = sorted(p.name for p in root.iterdir() if p.is_dir())
unknown = [f for f in folders if f not in ORDER]
broken = [f"editor/{f}/: a folder with no place in the order" for f in unknown]
for path in sorted(root.glob("*/*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    own = ORDER.index(path.parent.name) if path.parent.name in ORDER else -1
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if match and match.group(1) in ORDER and ORDER.index(match.group(1)) > own:
            broken.append(f"{path.relative_to(root.parent)}:{number}: includes editor/"
                          f"{match.group(1)}/, which comes after editor/{path.parent.name}/")
print("\n".join(broken) if broken else f"{len(ORDER)} folders in order")
sys.exit(1 if broken else 0)
