#!/usr/bin/env bash
# Checks of the desktop files, the manual page, the install tree, the Debian
# package and the binary's --help and --version. One case per run:
#   check-packaging.sh CASE PACKAGING_DIR MADE_DIR BUILD_DIR BINARY APP_ID VERSION
# PACKAGING_DIR is packaging/ in the sources; MADE_DIR holds the launcher,
# metainfo and manual page as the build made them from their templates.
# Exit 0 passes, 77 skips (a tool the case needs is not installed), else fails.
set -uo pipefail

case_name=$1 pkgdir=$2 made=$3 build=$4 binary=$5 app_id=$6 version=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed (package $2)"; exit 77; }; }
# Every line of the needles must occur in the haystack file.
expect_all() { # file what needles...
    local file=$1 what=$2; shift 2
    local n
    for n in "$@"; do grep -qF -- "$n" "$file" || fail "$what lacks \"$n\""; done
}

desktop=$made/$app_id.desktop
metainfo=$made/$app_id.metainfo.xml

check_desktop() {
    need desktop-file-validate desktop-file-utils
    # Hints (such as two main categories, which is meant) are fine; errors and
    # warnings are not.
    desktop-file-validate "$desktop" > "$work/out" 2>&1 || { cat "$work/out"; fail "desktop-file-validate"; }
    grep -E ': (error|warning):' "$work/out" && fail "desktop-file-validate reports problems"
    local key
    entry() { sed -n "s/^$1=//p" "$desktop"; }
    [[ $(entry Exec) =~ ^orvendal\ .*%F ]] || fail "Exec does not start orvendal with %F: $(entry Exec)"
    [ "$(entry Icon)" = "$app_id" ] || fail "Icon is not $app_id"
    for key in Graphics Development; do
        [[ ";$(entry Categories)" == *";$key;"* ]] || fail "Categories lack $key"
    done
    [[ ";$(entry MimeType)" == *";text/plain;"* ]] || fail "MimeType lacks text/plain"
}

check_metainfo() {
    need appstreamcli appstream
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    # The launcher it names, its icon and its release must be the ones we ship.
    expect_all "$metainfo" "metainfo" \
        "<id>$app_id</id>" \
        "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
        "<icon type=\"stock\">$app_id</icon>" \
        "<release version=\"$version\"" \
        "<binary>orvendal</binary>"
}

check_manpage() {
    need man man-db
    # The same rendering lintian does; any warning from groff fails.
    MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 "$made/orvendal.1" \
        > "$work/page" 2> "$work/warnings"
    [ -s "$work/warnings" ] && { cat "$work/warnings"; fail "man reports warnings"; }
    # Rendered text: hyphens and quotes may come out as other characters, so
    # map them back before looking for the names.
    sed -e 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g; s/\xe2\x80\x9c/"/g; s/\xe2\x80\x9d/"/g' \
        -e 's/.\x08//g' "$work/page" > "$work/text"
    expect_all "$work/text" "manual page" \
        "orvendal [FILE]" "-p FILE" "-pt FILE PRINTER DRIVER PORT" "-Unregister" "--help" "--version" \
        "--export OUT IN" "--export - IN" "--export-dir DIR" "--jobs N" "--allow-cut" \
        "orvendal $version" \
        '$XDG_CONFIG_HOME/Korvane/orvendal.ini' "~/.config/Korvane/orvendal.ini" \
        "[default]" "[Recent File List]" "[Settings]" "PreviewPages" \
        "Ctrl+N" "Ctrl+O" "Ctrl+S" "Ctrl+P" "Ctrl+Z, Alt+Backspace" "Ctrl+X, Shift+Delete" \
        "Ctrl+C, Ctrl+Insert" "Ctrl+V, Shift+Insert" "F1" "F6, Shift+F6" "Right click" "Shift+drag"
    # Each setting of section default heads a paragraph of its own.
    local key
    for key in "x, y" tool grid prot join "helpurl, homeurl"; do
        grep -qE "^ {7}$key( {2,}\S|\$)" "$work/text" || fail "manual page lacks the setting $key"
    done
}

check_manpage_readme() {
    need man man-db
    # Wide lines, so that hardly a word is broken at a line's end.
    MANWIDTH=400 LC_ALL=C.UTF-8 man -E UTF-8 -l -Tutf8 "$made/orvendal.1" > "$work/page" 2>/dev/null \
        || fail "man exits $?"
    python3 "$(dirname "$0")/readme-in-manpage.py" "$pkgdir/../README.md" "$work/page" || fail "the README names more"
}

check_install() {
    # Stage an install under /usr, as the package does, and look at the tree.
    DESTDIR=$work/stage cmake --install "$build" --prefix /usr > "$work/log" 2>&1 \
        || { cat "$work/log"; fail "cmake --install"; }
    local root=$work/stage/usr f size
    for f in bin/orvendal share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
             share/icons/hicolor/scalable/apps/$app_id.svg share/man/man1/orvendal.1.gz \
             share/doc/orvendal/copyright share/doc/orvendal/changelog.Debian.gz; do
        [ -f "$root/$f" ] || fail "not installed: $f"
    done
    [ -x "$root/bin/orvendal" ] || fail "bin/orvendal is not executable"
    for size in 16 32 48 64 128 256; do
        f=$root/share/icons/hicolor/${size}x$size/apps/$app_id.png
        [ -f "$f" ] || fail "no ${size}x$size icon"
        # A PNG's width and height are the big-endian words at bytes 16 and 20.
        [ "$(od -An -tx1 -j1 -N3 "$f" | tr -d ' ')" = 504e47 ] || fail "${size}x$size icon is no PNG"
        [ "$(od -An -tu4 --endian=big -j16 -N8 "$f" | xargs)" = "$size $size" ] \
            || fail "${size}x$size icon has the wrong size"
    done
    # gzip -n: no file name and no time stamp, so builds are reproducible.
    for f in share/man/man1/orvendal.1.gz share/doc/orvendal/changelog.Debian.gz; do
        [ "$(od -An -tx1 -j3 -N5 "$root/$f" | xargs)" = "00 00 00 00 00" ] \
            || fail "$f holds a name or a time stamp"
        gzip -t "$root/$f" || fail "$f is no valid gzip file"
    done
    cmp -s <(gzip -dc "$root/share/man/man1/orvendal.1.gz") "$made/orvendal.1" \
        || fail "the installed manual page is not the source page"
}

check_icons_current() {
    need rsvg-convert librsvg2-bin
    need compare imagemagick
    "$pkgdir/icons/render-icons.sh" "$work/icons" || fail "render-icons.sh"
    local size diff
    for size in 16 32 48 64 128 256; do
        f=${size}x$size/apps/$app_id.png
        diff=$(compare -metric AE "$work/icons/$f" "$pkgdir/icons/hicolor/$f" null: 2>&1)
        [ "$diff" = 0 ] || fail "$f differs from the drawing by $diff pixels: run packaging/icons/render-icons.sh"
    done
}

check_package() {
    need dpkg-shlibdeps dpkg-dev
    need lintian lintian
    cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/log" 2>&1 \
        || { cat "$work/log"; fail "cpack"; }
    local debs=("$work/pkg"/orvendal_*.deb)
    [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single orvendal_*.deb: ${debs[*]}"
    local deb=${debs[0]} arch
    arch=$(dpkg --print-architecture)
    [ "$(basename "$deb")" = "orvendal_$version-1_$arch.deb" ] || fail "file name $(basename "$deb")"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    for d in fonts-dejavu-core qt6-qpa-plugins libqt6widgets6 libqt6core6; do
        [[ ", $depends," == *", $d "* || ", $depends," == *", $d,"* ]] || fail "Depends lacks $d: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "Orvendal developers <dev@orvendal.org>" ] || fail "Maintainer"
    # Nothing the package leaves behind at removal: no maintainer scripts and
    # no configuration files of its own.
    dpkg-deb --ctrl-tarfile "$deb" | tar -t > "$work/control"
    grep -E 'preinst|postinst|prerm|postrm|conffiles' "$work/control" && fail "package has maintainer scripts or conffiles"
    lintian --fail-on error "$deb" > "$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian reports errors"; }
    cat "$work/lintian"
}

check_version() {
    [ -x "$binary" ] || fail "no binary at $binary"
    local out
    out=$("$binary" --version) || fail "--version exits $?"
    [ "$out" = "orvendal $version" ] || fail "--version prints \"$out\""
}

check_help() {
    [ -x "$binary" ] || fail "no binary at $binary"
    "$binary" --help > "$work/help" || fail "--help exits $?"
    expect_all "$work/help" "--help" FILE "-p FILE" "-pt FILE PRINTER DRIVER PORT" -Unregister --help --version \
        "--export OUT IN" "--export - IN" "--export-dir DIR" "--jobs N" "--allow-cut"
}

"check_${case_name//-/_}"
echo PASS
