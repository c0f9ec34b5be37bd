#!/usr/bin/env bash
# The suite installed into a prefix with blanks and a non-ASCII letter, as a person would find it:
# the files in their places and nothing outside the prefix, valid desktop entries with the icon
# association and valid metadata for software centres, icons that read back at their sizes, the thumbnailer run through its file, each
# program starting from the installed tree, QVsetup --check content, and Drawvane starting the
# converter from the folders of the system-wide settings file while the user's own file has no
# section QRVL.
# usage: installed_suite.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/harness.sh"
e2e_start

prefix="$E2E_WORK/my programs ü"
# Only this prefix may be searched for system-wide settings, not the machine's own.
export XDG_CONFIG_DIRS="$E2E_WORK/no system settings"
cmake --install "$build" --prefix "$prefix" >"$E2E_WORK/install.log" ||
    { cat "$E2E_WORK/install.log" >&2; e2e_fail "cmake --install failed"; }

expected=(etc/xdg/Quorvell/QRVL.INI share/doc/quorvell/copyright share/doc/quorvell/changelog.gz
    share/thumbnailers/quorvell.thumbnailer share/metainfo/org.example.quorvell.Drawvane.metainfo.xml
    share/metainfo/org.example.quorvell.Morphell.metainfo.xml)
for program in Drawvane Morphell QVsetup quorvell-thumbnailer quorvell; do
    expected+=("bin/$program" "share/man/man1/$program.1.gz")
done
expected+=(share/bash-completion/completions/quorvell)
for name in drawvane morphell qvsetup; do
    expected+=("share/applications/quorvell-$name.desktop")
    for size in 32 48 64 128 256; do
        expected+=("share/icons/hicolor/${size}x$size/apps/quorvell-$name.png")
    done
done
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $actual == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    e2e_fail "installed files differ: $(diff <(echo "$actual") <(printf '%s\n' "${expected[@]}" | sort))"
while IFS= read -r file || [[ -n $file ]]; do
    [[ $file == "$prefix"/* ]] || e2e_fail "installed outside the prefix: $file"
done <"$build/install_manifest.txt"

desktop-file-validate "$prefix"/share/applications/*.desktop ||
    e2e_fail "desktop entries are not valid"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml ||
    e2e_fail "the software centres' metadata is not valid"
/usr/bin/python3 - "$prefix" <<'PY'
import configparser, glob, os, shlex, sys
import xml.etree.ElementTree as ElementTree
from PIL import Image
prefix = sys.argv[1]
for path in glob.glob(f"{prefix}/share/icons/hicolor/*/apps/*.png"):
    size = int(path.split("/")[-3].split("x")[0])
    image = Image.open(path)
    assert image.size == (size, size), (path, image.size)
    alpha = image.convert("RGBA").getchannel("A")
    assert alpha.getextrema() == (0, 255), (path, "needs opaque and transparent pixels")
entries = {}
for path in glob.glob(f"{prefix}/share/applications/*.desktop"):
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini.read(path, encoding="utf-8")
    entries[os.path.basename(path)] = ini["Desktop Entry"]
drawvane = entries["quorvell-drawvane.desktop"]
assert drawvane["MimeType"] == "image/vnd.microsoft.icon;image/x-icon;image/x-win-bitmap;", \
    drawvane["MimeType"]
for name, entry in entries.items():
    # Exec is quoted as the desktop expects: it must come apart into the installed program.
    program = name[len("quorvell-"):-len(".desktop")]
    words = shlex.split(entry["Exec"].replace("\\\\", "\\"))
    assert words[0].lower() == f"{prefix}/bin/{program}".lower(), words
    assert words[1:] == (["%f"] if program == "drawvane" else []), words
    assert entry["Icon"] == f"quorvell-{program}", entry["Icon"]
# Each program's metadata names its installed desktop entry and program, and the types its desktop
# entry opens: the editor's icons and cursors, none for the converter, which takes no file.
for path in glob.glob(f"{prefix}/share/metainfo/*.metainfo.xml"):
    component = ElementTree.parse(path).getroot()
    launchable = component.find("launchable").text
    assert launchable in entries, (path, launchable)
    program = component.find("provides/binary").text
    assert os.path.isfile(f"{prefix}/bin/{program}"), (path, program)
    types = [t.text for t in component.findall("provides/mediatype")]
    assert entries[launchable].get("MimeType", "") == "".join(t + ";" for t in types), \
        (path, types)
    assert bool(types) == (program == "Drawvane"), (path, types)
print("icons, desktop entries, the icon association and the metadata as expected")
PY

# The thumbnailer, run through its file as the file managers run it, with no display.
/usr/bin/python3 "$(dirname "$0")/run_thumbnailer.py" "$prefix" \
    "$prefix/share/thumbnailers/quorvell.thumbnailer" "$E2E_WORK/thumbnails" ||
    e2e_fail "the thumbnailer file or program failed"

# The check finds all three programs from the installed tree, without any settings of the user.
report=$("$prefix/bin/QVsetup" --check) || e2e_fail "QVsetup --check failed: $report"
expected_report=$(printf 'MPpath\tholds Morphell\t%s\nQVsetuppath\tholds QVsetup\t%s\nDVpath\tholds Drawvane\t%s' \
    "$prefix/bin" "$prefix/bin" "$prefix/bin")
[[ $report == "$expected_report" ]] || e2e_fail "QVsetup --check printed: $report"

# QVsetup stays open until the end, so the X server never loses its last client and resets
# while a program is connecting.
e2e_launch "$prefix/bin/QVsetup"
setup_pid=$E2E_PID
setup_window=$(e2e_window '^Quorvell Setup$')
e2e_launch "$prefix/bin/Morphell"
window=$(e2e_window '^Welcome$')
[[ $(xdotool getwindowpid "$window") == "$E2E_PID" ]] || e2e_fail "Morphell shows no splash"
kill "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true

# Drawvane with a settings file that holds only its own section starts the installed converter.
mkdir -p "$XDG_CONFIG_HOME/Quorvell"
printf '[DRVN]\nMain_Grid=1\n' >"$XDG_CONFIG_HOME/Quorvell/QRVL.INI"
e2e_launch "$prefix/bin/Drawvane"
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
started=
for _ in 1 2 3; do
    e2e_focus "$main"
    xdotool key alt+f
    sleep 0.5
    xdotool key Up Up Return  # the last item is Exit; the converter's is the one above it
    for _ in $(seq 50); do
        for id in $(xdotool search --name '^(Welcome|Morphell)$' 2>/dev/null); do
            started=$(xdotool getwindowpid "$id" 2>/dev/null || true)
            [[ -n $started ]] && break 3
        done
        sleep 0.1
    done
    xdotool key Escape
done
[[ -n $started ]] || e2e_fail "Drawvane did not start the converter"
E2E_PIDS+=("$started")
[[ $(readlink "/proc/$started/exe") == "$prefix/bin/Morphell" ]] ||
    e2e_fail "Drawvane started $(readlink "/proc/$started/exe")"
if e2e_find_window '^Shell Error$' 5 >/dev/null; then e2e_fail "Drawvane showed a Shell Error"; fi
e2e_close_with_keys "$setup_window" Escape "$setup_pid"
echo "1 passed, 0 failed"
