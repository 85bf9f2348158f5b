#!/usr/bin/env bash
# Renders the hicolor PNG icons from the icon drawing into packaging/icons/hicolor,
# or below the folder given as the first argument. Run it after changing the
# drawing and commit the PNGs; the build itself needs no SVG renderer.
# Needs rsvg-convert (librsvg2-bin). The drawing is on a 32 x 32 pixel grid, so
# 32, 64, 128 and 256 are rendered with crisp edges; 48 is rendered smooth, as
# a scale of 1.5 cannot keep one-pixel strokes crisp; 16 has its own drawing on
# a 16 x 16 grid, as the 32 x 32 one would blur to a smudge.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
id=org.orvendal.Orvendal
# The window icon's drawing, which the main frame shows too.
svg=$root/shell/main_frame/icons/orvendal.svg
small=$here/orvendal-16.svg
out_root=${1:-$here/hicolor}

command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (package librsvg2-bin)" >&2; exit 1; }

render() { # size source
    local out=$out_root/$1x$1/apps/$id.png
    mkdir -p "$(dirname "$out")"
    rsvg-convert -w "$1" -h "$1" -o "$out" "$2"
}

smooth=$(mktemp --suffix=.svg)
trap 'rm -f "$smooth"' EXIT
sed 's/ shape-rendering="crispEdges"//' "$svg" > "$smooth"

render 16 "$small"
for size in 32 64 128 256; do render "$size" "$svg"; done
render 48 "$smooth"
