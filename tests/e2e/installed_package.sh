#!/usr/bin/env bash
# The Debian package: built from the install rules with its dependencies found by
# dpkg-shlibdeps, holding the programs with their manual pages, desktop entries, icons, metadata
# for software centres, the thumbnailer with its file (also where a GNOME session reads first),
# the copyright and changelog, and the system-wide settings for /usr/bin as a conffile; lintian
# reports no error and no warning. Only as root (as in CI), and only when no Quorvell package is
# installed already (else the rest is reported skipped, status 77), it is installed with dpkg -i,
# an administrator's edit of the settings survives installing it again, the thumbnailer runs in
# GNOME's sandbox, GNOME's thumbnail factory takes it for an icon of PNG entries (which
# gdk-pixbuf's thumbnailer cannot read), Drawvane is started from /usr/bin, dpkg -r removes every
# file but the settings, after which the factory thumbnails icons through gdk-pixbuf as before,
# and dpkg --purge removes the settings too.
# usage: installed_package.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/harness.sh"
e2e_start

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_WORK/package" >"$E2E_WORK/cpack.log" ||
    { cat "$E2E_WORK/cpack.log" >&2; e2e_fail "cpack failed"; }
deb=$(ls "$E2E_WORK"/package/quorvell_*.deb)

files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
settings_file=/etc/xdg/Quorvell/QRVL.INI
expected=("$settings_file" /usr/share/doc/quorvell/copyright /usr/share/doc/quorvell/changelog.gz
    /usr/share/thumbnailers/quorvell.thumbnailer /usr/share/gnome/thumbnailers/quorvell.thumbnailer
    /usr/share/metainfo/org.example.quorvell.Drawvane.metainfo.xml
    /usr/share/metainfo/org.example.quorvell.Morphell.metainfo.xml)
for program in Drawvane Morphell QVsetup quorvell-thumbnailer quorvell; do
    expected+=("/usr/bin/$program" "/usr/share/man/man1/$program.1.gz")
done
expected+=(/usr/share/bash-completion/completions/quorvell)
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
for package in libqt6widgets6 libqt6svg6 libpng16-16 qt6-qpa-plugins qt6-wayland \
    qt6-image-formats-plugins; do
    [[ $depends == *"$package"* ]] || e2e_fail "Depends lacks $package: $depends"
done
conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)
[[ $conffiles == "$settings_file" ]] || e2e_fail "the conffiles are not the settings: $conffiles"
lintian --fail-on error,warning "$deb" >"$E2E_WORK/lintian.log" 2>&1 ||
    { cat "$E2E_WORK/lintian.log" >&2; e2e_fail "lintian reports errors or warnings"; }
echo "package $(basename "$deb"): files, settings, dependencies and lintian's verdict as expected"

if [[ $(id -u) -ne 0 ]]; then
    echo "not root: installing the package skipped"
    exit 77
fi
status() { dpkg-query -W -f='${Status}' quorvell 2>/dev/null || true; }
if [[ $(status) == *" installed" ]]; then
    echo "a Quorvell package is installed on this machine already: installing it skipped"
    exit 77
fi
/usr/bin/python3 -c 'import gi; gi.require_version("GnomeDesktop", "3.0")' 2>/dev/null ||
    e2e_fail "GNOME's thumbnail factory cannot be asked: scripts/setup.sh test installs python3-gi and gir1.2-gnomedesktop-3.0"

# An icon's thumbnail as GNOME's factory makes it in a GNOME session, which reads the
# thumbnailers of /usr/share/gnome first, without the user's own; /usr/local is left out, so
# that a suite installed there by hand cannot stand in for the package.
gnome_thumbnail() {  # ICON OUTPUT: status 1 when the factory makes none
    local home="$E2E_WORK/gnome-home"
    mkdir -p "$home"
    HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        XDG_DATA_DIRS=/usr/share/gnome/:/usr/share/ \
        /usr/bin/python3 "$(dirname "$0")/gnome_thumbnail.py" "$1" "$2"
}
png_icon=$build/fixtures/ico/png-rgba.ico  # PNG entries alone: gdk-pixbuf reads none
plain_icon=$build/fixtures/ico/bmp4.ico

# dpkg waits for another dpkg or apt on the machine to finish, for a minute at most.
run_dpkg() {  # LOG ARGS...: status 1, with dpkg's words, when it fails
    local log=$1
    shift
    for _ in $(seq 60); do
        dpkg "$@" </dev/null >"$log" 2>&1 && return 0
        grep -q 'locked' "$log" || break
        sleep 1
    done
    cat "$log" >&2
    return 1
}
installed=
purge_package() {  # on the way out too, where a failure must not skip the cleanup
    [[ -z $installed ]] && return 0
    installed=
    run_dpkg "$E2E_WORK/purge.log" --purge quorvell
}
trap 'purge_package || true; e2e_cleanup' EXIT
installed=yes
# Never asks: a question about the conffile would fail the test.
run_dpkg "$E2E_WORK/install.log" -i "$deb" || e2e_fail "dpkg -i failed"

# An administrator's edit of the system-wide settings survives installing the package again.
edit="; edited by the administrator"
echo "$edit" >>"$settings_file"
run_dpkg "$E2E_WORK/install.log" -i "$deb" || e2e_fail "dpkg -i failed"
grep -qx "$edit" "$settings_file" || e2e_fail "installing again lost the edit of $settings_file"

# The system's own settings path, as a user of the machine has it.
unset XDG_CONFIG_DIRS
report=$(/usr/bin/QVsetup --check) || e2e_fail "QVsetup --check failed: $report"
# The thumbnailer as GNOME's file manager runs it: in a sandbox that sees only /usr.
/usr/bin/python3 "$(dirname "$0")/run_thumbnailer.py" /usr /usr/share/thumbnailers/quorvell.thumbnailer \
    "$E2E_WORK/thumbnails" --sandbox || e2e_fail "the thumbnailer failed in the sandbox"
# GNOME's factory takes this thumbnailer for icons, whatever order the folders list their files.
gnome_thumbnail "$png_icon" "$E2E_WORK/gnome.png" ||
    e2e_fail "GNOME's thumbnail factory made no thumbnail of an icon of PNG entries"
/usr/bin/quorvell-thumbnailer -s 128 "$png_icon" "$E2E_WORK/direct.png" ||
    e2e_fail "the thumbnailer failed on $png_icon"
/usr/bin/python3 - "$E2E_WORK/gnome.png" "$E2E_WORK/direct.png" <<'PY' ||
import sys
from PIL import Image
gnome, direct = (Image.open(path).convert("RGBA") for path in sys.argv[1:3])
assert gnome.size == direct.size and list(gnome.getdata()) == list(direct.getdata()), \
    "GNOME's thumbnail is not the one quorvell-thumbnailer draws"
PY
    e2e_fail "GNOME's factory did not use quorvell-thumbnailer"
e2e_launch /usr/bin/Drawvane
main=$(e2e_window '^Drawvane$')  # after the 15-second splash
e2e_close_with_keys "$main" ctrl+x "$E2E_PID"

left() {  # the package's files still there
    local file
    while IFS= read -r file; do
        if [[ -e $file || -L $file ]]; then echo "$file"; fi
    done <<<"$files"
}
run_dpkg "$E2E_WORK/remove.log" -r quorvell || e2e_fail "dpkg -r failed"
[[ $(left) == "$settings_file" ]] || e2e_fail "dpkg -r left: $(left)"
[[ $(status) == *" config-files" ]] || e2e_fail "after dpkg -r the package is $(status)"
# Without the package GNOME thumbnails icons as before, through gdk-pixbuf, which cannot read
# PNG entries.
gnome_thumbnail "$plain_icon" "$E2E_WORK/plain.png" ||
    e2e_fail "after dpkg -r GNOME's factory made no thumbnail of a plain icon"
! gnome_thumbnail "$png_icon" "$E2E_WORK/after.png" >/dev/null ||
    e2e_fail "after dpkg -r a thumbnailer still reads PNG entries"
purge_package || e2e_fail "dpkg --purge failed"
[[ -z $(left) ]] || e2e_fail "dpkg --purge left: $(left)"
[[ ! -e /etc/xdg/Quorvell ]] || e2e_fail "dpkg --purge left /etc/xdg/Quorvell"
[[ -z $(status) || $(status) == *" not-installed" ]] || e2e_fail "after dpkg --purge: $(status)"
echo "installed with dpkg -i, the settings kept an edit over a new install, GNOME's factory" \
    "used the thumbnailer, Drawvane ran from /usr/bin, dpkg -r removed all but the settings" \
    "and GNOME thumbnailed icons through gdk-pixbuf again, dpkg --purge removed the settings"
echo "1 passed, 0 failed"
