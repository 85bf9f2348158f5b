#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building (and, with "test", testing)
# needs, skipping what is already there. `file` is for the package: CPack
# finds the libraries the binary needs with it. Works as root and through sudo.
set -euo pipefail

what=${1:-run}

build_pkgs=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
            libgl-dev libx11-dev libxkbcommon-dev qt6-qpa-plugins fonts-dejavu-core
            qt6-svg-dev file)
test_pkgs=(xvfb xdotool xclip openbox imagemagick x11-utils x11-apps dbus dbus-x11
           at-spi2-core python3 python3-pyatspi cups cups-client cups-bsd
           poppler-utils clang libclang-rt-dev
           desktop-file-utils appstream lintian man-db groff-base librsvg2-bin)

pkgs=("${build_pkgs[@]}")
[ "$what" = test ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
