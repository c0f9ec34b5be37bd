#!/usr/bin/env bash
# End to end, as a person would: start Drawvane with an icon on its command line, wait out the
# splash, Save As under a new name through the file dialog (typed), exit with Ctrl+X. The new
# file must hold the same pixels and transparency (read with Pillow), and the settings file the
# editor's section with both files in the recent list.
# usage: save_as_and_exit.sh DRAWVANE TESTDATA   (run under xvfb-run)
set -euo pipefail
drawvane=$1
data=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM

folder="$work/my icons ü"
mkdir -p "$folder"
source="$folder/smile 'copy'.ico"
target="$folder/saved again.ico"
cp "$data/ico/image-rs/smile.ico" "$source"

wait_for_window() {  # a visible window whose name matches, within $2 tenths of a second
    for _ in $(seq "${2:-400}"); do
        if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}

focus() {  # gives a window the keyboard focus and waits until it has it
    for _ in $(seq 50); do
        xdotool windowfocus "$1" 2>/dev/null || true
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && { sleep 0.3; return 0; }
        sleep 0.1
    done
    echo "window $1 did not take the focus" >&2
    return 1
}

"$drawvane" "$source" &
pid=$!
main=$(wait_for_window '^Drawvane$')  # after the 15-second splash
# A key pressed while the window is still settling can be lost: press again until the dialog
# shows.
dialog=
for _ in 1 2 3; do
    focus "$main"
    xdotool key ctrl+a
    dialog=$(wait_for_window 'Save' 100) && break
done
[[ -n $dialog ]]
focus "$dialog"
# The dialog opens in the document's folder with its name selected: type the new name over it
# (plain ASCII, typed slowly: a busy machine can drop fast synthetic keys).
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "$(basename "$target")"
sleep 0.3
xdotool key Return
for _ in $(seq 100); do [[ -f $target ]] && break; sleep 0.1; done
# Ctrl+X until the main window goes (a key can be lost while the dialog's focus returns), then
# give the process time to end (a sanitizer build checks for leaks on the way out).
for _ in 1 2 3 4 5; do
    focus "$main" || xdotool windowfocus "$main" 2>/dev/null || true
    xdotool key ctrl+x
    for _ in $(seq 30); do
        xdotool search --onlyvisible --name '^Drawvane$' >/dev/null 2>&1 || break 2
        sleep 0.1
    done
done
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "Drawvane did not exit on Ctrl+X; visible windows:" >&2
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $id $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
    echo "  focus: $(xdotool getwindowfocus 2>/dev/null), main: $main" >&2
    import -window root "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null || true
    exit 1
fi

/usr/bin/python3 - "$source" "$target" "$XDG_CONFIG_HOME/Quorvell/QRVL.INI" <<'PY'
import configparser, sys
from PIL import Image
source, target, settings = sys.argv[1:]
a = list(Image.open(source).convert("RGBA").getdata())
b = list(Image.open(target).convert("RGBA").getdata())
assert len(a) == len(b) == 32 * 32, (len(a), len(b))
for i, (p, q) in enumerate(zip(a, b)):
    transparent = p[3] == 0 or p[:3] == (255, 255, 255)
    ok = q[3] == 0 if transparent else (q[3] == 255 and q[:3] == p[:3])
    assert ok, f"pixel {i % 32},{i // 32}: {p} became {q}"
ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
ini.read(settings, encoding="utf-8")
assert ini.has_section("DRVN"), "no section DRVN"
assert ini["DRVN"]["Recent_1"] == source, ini["DRVN"].get("Recent_1")
assert ini["DRVN"]["Recent_2"] == target, ini["DRVN"].get("Recent_2")
assert "Main_WindowTop" in ini["DRVN"]
print("same pixels and transparency; settings hold DRVN with both recent files")
PY
echo "1 passed, 0 failed"
