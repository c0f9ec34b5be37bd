#!/usr/bin/env python3
"""The editor's folders depend on each other in one order: a file includes only files of its own
folder and of the folders before it. An include is read in every form the compiler takes:
"editor/folder/File.h", <editor/folder/File.h>, and a path relative to the file, which must not
climb out of its folder ("../"). A folder inside a folder has no place in the order either.
Prints each include or folder that breaks the order; exit status 1 when there is one."""
import pathlib
import re
import sys

ORDER = ["core", "canvas", "tools", "toolwindows", "edit", "input", "documents", "shell"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def folder_of(editor, target):
    """The editor folder a path names, or None for a path outside the editor."""
    try:
        parts = target.relative_to(editor).parts
    except ValueError:
        return None
    return parts[0] if len(parts) > 1 else None


def check(root):
    editor = root / "editor"
    broken = []
    for path in sorted(editor.iterdir()):
        if path.is_dir() and path.name not in ORDER:
            broken.append(f"editor/{path.name}/: a folder with no place in the order")
    for path in sorted(editor.glob("*/**/*")):
        if path.is_dir():
            broken.append(f"{path.relative_to(root)}/: a folder inside a folder")
    for path in sorted(editor.glob("*/**/*")):
        if not path.is_file() or path.suffix not in SOURCES:
            continue
        own = path.relative_to(editor).parts[0]
        if own not in ORDER:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            where = f"{path.relative_to(root)}:{number}"
            if ".." in pathlib.PurePosixPath(name).parts:
                broken.append(f"{where}: includes {name}, a path out of its folder; "
                              "name it from the source root")
                continue
            # A quoted name is looked for beside the file first, then from the source root.
            beside = path.parent / name
            target = beside if quoted and beside.exists() else root / name
            folder = folder_of(editor, target)
            if folder in ORDER and ORDER.index(folder) > ORDER.index(own):
                broken.append(f"{where}: includes editor/{folder}/, which comes after "
                              f"editor/{own}/")
    return broken


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    broken = check(root)
    print("\n".join(broken) if broken else f"{len(ORDER)} folders in order")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
