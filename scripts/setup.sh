#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test; does nothing when all
# of them are there. Usage: scripts/setup.sh [run|test]
set -euo pipefail

# The last line is loaded at run time: Qt's platform plugins (X and Wayland), the WebP and TIFF
# readers, the SVG renderer and its image plugin.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev libpng-dev zlib1g-dev
    libdeflate-dev pkgconf libxcb1-dev
    qt6-qpa-plugins qt6-wayland qt6-image-formats-plugins libqt6svg6)
test_packages=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb openbox
    xdotool x11-utils xclip imagemagick python3-pil icoutils clang-format desktop-file-utils
    dpkg-dev file lintian bubblewrap hyperfine libgdk-pixbuf2.0-bin appstream python3-gi
    gir1.2-gnomedesktop-3.0 sway wtype grim wl-clipboard)

wanted=("${build_packages[@]}")
if [[ "${1:-run}" == test ]]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
