#!/usr/bin/env bash
# End to end, as a person would: start Drawvane with an icon on its command line, wait out the
# splash, Save As under a new name through the file dialog (typed), exit with Ctrl+X. The new
# file must hold the same pixels and transparency (read with Pillow), and the settings file the
# editor's section with both files in the recent list.
# usage: save_as_and_exit.sh DRAWVANE FIXTURES
set -euo pipefail
drawvane=$1
fixtures=$2
source "$(dirname "$0")/harness.sh"
e2e_start

folder="$E2E_WORK/my icons ü"
mkdir -p "$folder"
source="$folder/smile 'copy'.ico"
target="$folder/saved again.ico"
cp "$fixtures/ico/bmp4.ico" "$source"

e2e_launch "$drawvane" "$source"
pid=$E2E_PID
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
dialog=$(e2e_key_until_window "$main" ctrl+a 'Save')
e2e_focus "$dialog"
# The dialog opens in the document's folder with its name selected: type the new name over it.
xdotool key ctrl+a BackSpace
e2e_type "$(basename "$target")"
xdotool key Return
for _ in $(seq 100); do [[ -f $target ]] && break; sleep 0.1; done
[[ -f $target ]] || e2e_fail "no file $target"
# Ctrl+X until the process ends (a sanitizer build checks for leaks on the way out).
e2e_close_with_keys "$main" ctrl+x "$pid"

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
