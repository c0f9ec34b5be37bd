#!/usr/bin/env bash
# The Debian package: built from the install rules with its dependencies found by
# dpkg-shlibdeps, holding the programs, desktop entries, icons and the system-wide settings for
# /usr/bin. Only as root (as in CI), and only when no Quorvell package is installed already, it
# is installed with dpkg -i, Drawvane is started from /usr/bin, and dpkg -r must remove every
# file again.
# usage: installed_package.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/harness.sh"
e2e_start

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_WORK/package" >"$E2E_WORK/cpack.log" ||
    { cat "$E2E_WORK/cpack.log" >&2; e2e_fail "cpack failed"; }
deb=$(ls "$E2E_WORK"/package/quorvell_*.deb)

files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
expected=(/usr/bin/Drawvane /usr/bin/Morphell /usr/bin/QVsetup /etc/xdg/Quorvell/QRVL.INI)
for name in drawvane morphell qvsetup; do
    expected+=("/usr/share/applications/quorvell-$name.desktop")
    for size in 32 48 64 128 256; do
        expected+=("/usr/share/icons/hicolor/${size}x$size/apps/quorvell-$name.png")
    done
done
[[ $files == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    e2e_fail "package files differ: $(diff <(echo "$files") <(printf '%s\n' "${expected[@]}" | sort))"
settings=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/xdg/Quorvell/QRVL.INI)
for key in MPpath QVsetuppath DVpath; do
    grep -qx "$key=/usr/bin" <<<"$settings" || e2e_fail "the package's settings lack $key=/usr/bin"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libpng16-16 qt6-qpa-plugins; do
    [[ $depends == *"$package"* ]] || e2e_fail "Depends lacks $package: $depends"
done
echo "package $(basename "$deb"): files, settings and dependencies as expected"

if [[ $(id -u) -ne 0 ]]; then
    echo "not root: dpkg -i skipped"
    echo "1 passed, 0 failed"
    exit 0
fi
status() { dpkg-query -W -f='${Status}' quorvell 2>/dev/null || true; }
if [[ $(status) == *" installed" ]]; then
    echo "a Quorvell package is installed on this machine already: dpkg -i skipped"
    echo "1 passed, 0 failed"
    exit 0
fi

installed=
remove_package() {
    if [[ -n $installed ]]; then
        installed=
        dpkg -r quorvell >"$E2E_WORK/remove.log" 2>&1 ||
            { cat "$E2E_WORK/remove.log" >&2; e2e_fail "dpkg -r failed"; }
    fi
}
trap 'remove_package; e2e_cleanup' EXIT
installed=yes
dpkg -i "$deb" >"$E2E_WORK/install.log" 2>&1 ||
    { cat "$E2E_WORK/install.log" >&2; e2e_fail "dpkg -i failed"; }

# The system's own settings path, as a user of the machine has it.
unset XDG_CONFIG_DIRS
report=$(/usr/bin/QVsetup --check) || e2e_fail "QVsetup --check failed: $report"
e2e_launch /usr/bin/Drawvane
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
e2e_close_with_keys "$main" ctrl+x "$E2E_PID"

remove_package
left=()
while IFS= read -r file; do
    [[ -e $file || -L $file ]] && left+=("$file")
done <<<"$files"
[[ ${#left[@]} -eq 0 ]] || e2e_fail "dpkg -r left: ${left[*]}"
[[ ! -e /etc/xdg/Quorvell ]] || e2e_fail "dpkg -r left /etc/xdg/Quorvell"
[[ $(status) != *" installed" ]] || e2e_fail "the package is still installed"
echo "installed with dpkg -i, Drawvane ran from /usr/bin, dpkg -r removed every file"
echo "1 passed, 0 failed"
